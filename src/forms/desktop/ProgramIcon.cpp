#include "forms/desktop/ProgramIcon.h"

namespace orlo {

QIcon ProgramIcon()
{
    // PNG renderings, not the SVG: reading SVG needs an image plugin the program does not
    // otherwise depend on.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/org.orlotask.Orlotask.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace orlo
