/*
 * Registers the program as the opener of database files for the current application root by
 * writing a desktop entry and a shared-mime-info package under the user's data folder. Both file
 * names carry a digest of the cleaned root, so different roots do not clash. Set compares the
 * wanted texts with what is on disk, writes or removes the two files, then starts the desktop's
 * cache tools in the background.
 */
#include "platform/FileAssociation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace orlo {
namespace {

QString DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString RootDigest(const QString& root)
{
    // The first 12 hex characters of a SHA-256 of the cleaned path; cleanPath makes "/a/b/" and
    // "/a/b" share a digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(QDir::cleanPath(root).toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
}

// One argument of an Exec line, quoted as desktop entries require (see the autostart entry).
QString QuotedArgument(QString text)
{
    // Each backslash becomes four, and each quote, dollar sign and backtick gets two backslashes:
    // one level for the quoting rule, one for the file's string escapes. Example: a\b becomes
    // "a\\\\b".
    text.replace('\\', "\\\\\\\\").replace('"', "\\\\\"").replace('$', "\\\\$").replace('`', "\\\\`");
    return '"' + text + '"';
}

bool WriteFile(const QString& path, const QByteArray& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
    // old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

bool RemoveFile(const QString& path)
{
    // A file that is already gone counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// The desktop's caches learn of the change; the tools may be missing and may fail.
void RefreshCaches()
{
    const QString data = DataHome();
    const QString mime = QStandardPaths::findExecutable("update-mime-database");
    // Each tool is started detached and not waited for; its result is not checked.
    if (!mime.isEmpty() && QDir(data + "/mime").exists())
        QProcess::startDetached(mime, {data + "/mime"});
    const QString desktop = QStandardPaths::findExecutable("update-desktop-database");
    if (!desktop.isEmpty() && QDir(data + "/applications").exists())
        QProcess::startDetached(desktop, {data + "/applications"});
}

} // namespace

QString TFileAssociation::DesktopEntryPath(const QString& root)
{
    return DataHome() + "/applications/orlotask-" + RootDigest(root) + ".desktop";
}

QString TFileAssociation::MimePackagePath(const QString& root)
{
    return DataHome() + "/mime/packages/orlotask-" + RootDigest(root) + ".xml";
}

QByteArray TFileAssociation::DesktopEntryText(const TTarget& target)
{
    QString exec = QuotedArgument(target.ExecutablePath);
    if (target.RootFromEnvironment)
        exec = "env " + QuotedArgument("ORLOTASK_HOME=" + target.Root) + ' ' + exec;
    // Hidden from menus: it exists to open files, the program's own entry starts it.
    return "[Desktop Entry]\nType=Application\nName=" + target.ProductName.toUtf8() + "\nExec=" + exec.toUtf8() +
           " %f\nMimeType=" + QByteArray(MimeType) + ";\nNoDisplay=true\nTerminal=false\n";
}

QByteArray TFileAssociation::MimePackageText()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           QByteArray(MimeType) +
           "\">\n"
           "    <comment>Orlotask database</comment>\n"
           "    <generic-icon name=\"x-office-document\"/>\n"
           "    <glob pattern=\"*.otdb\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool TFileAssociation::Set(const TTarget& target, bool enabled)
{
    const QString entry = DesktopEntryPath(target.Root);
    const QString mime = MimePackagePath(target.Root);
    bool done = false;
    if (enabled) {
        // Unchanged files are left alone: no cache refresh at every start.
        const auto same = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll() == text;
        };
        const QByteArray entryText = DesktopEntryText(target);
        const QByteArray mimeText = MimePackageText();
        if (same(entry, entryText) && same(mime, mimeText))
            return true;
        // The MIME package is written first; if that fails, && skips the desktop entry.
        done = WriteFile(mime, mimeText) && WriteFile(entry, entryText);
    } else {
        if (!QFileInfo::exists(entry) && !QFileInfo::exists(mime))
            return true;
        // If the desktop entry cannot be removed, the MIME package is left in place.
        done = RemoveFile(entry) && RemoveFile(mime);
    }
    // The caches are refreshed even after a failure, so a half-done change is still seen.
    RefreshCaches();
    return done;
}

} // namespace orlo
