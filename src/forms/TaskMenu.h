#pragma once

class QMainWindow;
class QMenu;

// The "Tasks" menu of the main window: the task commands as actions with their keyboard
// shortcuts, bound to the task view controller's command slots (so that their enabled state
// follows the controller's rules when the event loop goes idle). A full menu bar, toolbars
// and the grid's context menu reuse these actions later.

namespace orlo {

class TTMTaskViewController;

QMenu* CreateTaskMenu(QMainWindow& window, TTMTaskViewController& controller);

} // namespace orlo
