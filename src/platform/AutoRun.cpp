#include "platform/AutoRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace orlo {
namespace {

// One argument of an Exec line: quoted as desktop entry files require, with its own quotes,
// backslashes, dollar signs and backticks escaped (and the backslashes once more for the
// file's string escapes).
QString QuotedArgument(QString text)
{
    text.replace('\\', "\\\\\\\\").replace('"', "\\\\\"").replace('$', "\\\\$").replace('`', "\\\\`");
    return '"' + text + '"';
}

} // namespace

QString TAutoRun::EntryPath(const QString& productName, const QString& root)
{
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(QDir::cleanPath(root).toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/" + productName + '-' +
           digest + ".desktop";
}

QByteArray TAutoRun::EntryText(const TTarget& target)
{
    QString exec = QuotedArgument(target.ExecutablePath);
    if (target.RootFromEnvironment)
        exec = "env " + QuotedArgument("ORLOTASK_HOME=" + target.Root) + ' ' + exec;
    return "[Desktop Entry]\nType=Application\nName=" + target.ProductName.toUtf8() + "\nExec=" + exec.toUtf8() +
           "\nX-GNOME-Autostart-enabled=true\n";
}

bool TAutoRun::Set(const TTarget& target, bool enabled)
{
    const QString path = EntryPath(target.ProductName, target.Root);
    QFile::remove(path);
    if (!enabled)
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(EntryText(target));
    return file.commit();
}

} // namespace orlo
