#pragma once

#include <QString>

namespace orlo {

// The entry that starts the program when the user logs in: an XDG autostart file. Each
// application root has its own entry (the product name and a short digest of the root), so two
// roots never overwrite each other's, and an entry written for a root given by ORLOTASK_HOME
// starts the program with that root again. Failures are ignored; the result says whether it
// worked.
class TAutoRun {
public:
    struct TTarget {
        QString ProductName;
        QString ExecutablePath;
        QString Root;
        bool RootFromEnvironment = false; // the entry must set ORLOTASK_HOME to Root
    };

    static QString EntryPath(const QString& productName, const QString& root);
    static QByteArray EntryText(const TTarget& target);
    static bool Set(const TTarget& target, bool enabled);
};

} // namespace orlo
