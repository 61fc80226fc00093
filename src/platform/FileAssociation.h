#pragma once

#include <QByteArray>
#include <QString>

namespace orlo {

// Opening a database file (".otdb") from a file manager starts this program with the file: a
// desktop entry and a shared-mime-info type in the user's data folder ($XDG_DATA_HOME,
// ~/.local/share by default). Each application root registers files of its own (named with a
// short digest of the root, as the autostart entry is), and a root given by ORLOTASK_HOME is
// passed on to the program again. The caches are refreshed with update-mime-database and
// update-desktop-database when they are installed; every failure is ignored.
class TFileAssociation {
public:
    static constexpr const char* MimeType = "application/x-orlotask-database";

    struct TTarget {
        QString ProductName;
        QString ExecutablePath;
        QString Root;
        bool RootFromEnvironment = false;
    };

    static QString DesktopEntryPath(const QString& root);
    static QString MimePackagePath(const QString& root);
    static QByteArray DesktopEntryText(const TTarget& target);
    static QByteArray MimePackageText();

    // Writes (enabled) or removes (not enabled) both files; true when they are as asked.
    static bool Set(const TTarget& target, bool enabled);
};

} // namespace orlo
