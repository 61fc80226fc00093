#pragma once

#include <QIcon>

namespace orlo {

// The program's own icon (the one the desktop entry installs), in every size it is drawn in.
QIcon ProgramIcon();

} // namespace orlo
