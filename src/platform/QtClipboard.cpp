/*
 * Puts copied tasks on the system clipboard as raw bytes under the private MIME type, optionally
 * with a plain-text version, and reads them back.
 */
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orlo {

void TQtClipboard::SetTaskData(const std::vector<std::uint8_t>& bytes)
{
    // setMimeData hands the object to the clipboard, which owns it from then on.
    auto* mime = new QMimeData;
    mime->setData(TaskMimeType,
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TQtClipboard::SetTasks(const std::vector<std::uint8_t>& bytes, const std::string& plainText)
{
    auto* mime = new QMimeData;
    mime->setData(TaskMimeType,
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // The plain text lets other programs paste something readable; SetTaskData offers only the
    // private format.
    mime->setText(QString::fromStdString(plainText));
    QGuiApplication::clipboard()->setMimeData(mime);
}

std::optional<std::vector<std::uint8_t>> TQtClipboard::GetTaskData() const
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(TaskMimeType))
        return std::nullopt;
    const QByteArray data = mime->data(TaskMimeType);
    // A format that is present but empty gives an empty vector, not nullopt.
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

bool TQtClipboard::HasTaskData() const
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(TaskMimeType);
}

} // namespace orlo
