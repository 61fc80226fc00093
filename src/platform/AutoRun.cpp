#include "platform/AutoRun.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace orlo {

QString TAutoRun::EntryPath(const QString& productName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/" + productName +
           ".desktop";
}

bool TAutoRun::Set(const QString& productName, const QString& executablePath, bool enabled)
{
    const QString path = EntryPath(productName);
    QFile::remove(path);
    if (!enabled)
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The path is quoted as desktop entry files require, with its own quotes,
    // backslashes and dollar signs escaped.
    QString quoted = executablePath;
    quoted.replace('\\', "\\\\\\\\").replace('"', "\\\\\"").replace('$', "\\\\$").replace('`', "\\\\`");
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=" + productName.toUtf8() + "\nExec=\"" +
                             quoted.toUtf8() + "\"\nX-GNOME-Autostart-enabled=true\n";
    file.write(entry);
    return file.commit();
}

} // namespace orlo
