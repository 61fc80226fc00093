#pragma once

#include <QString>

namespace orlo {

// The entry that starts the program when the user logs in: an XDG autostart file named after
// the product. Failures are ignored; the result says whether it worked.
class TAutoRun {
public:
    static QString EntryPath(const QString& productName);
    static bool Set(const QString& productName, const QString& executablePath, bool enabled);
};

} // namespace orlo
