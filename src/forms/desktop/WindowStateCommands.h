#pragma once

namespace orlo {

class TCommandSet;
class TTrayController;
class TTMApplicationPropManager;

// The "Minimize", "Restore" and "Minimize To Tray" commands over the tray controller.
// Minimize is enabled while the window is in sight, Restore while it is minimised or hidden
// (TTrayController::IsMinimizedOrHidden). "Minimize To Tray" (Esc) is visible only with the
// "MinimizeByEsc" option, enabled when that option is on and the window is in sight, and runs
// Minimize. The tray menu shows the Minimize and Restore actions themselves, so it follows the
// same rules. The options must outlive the command set; the tray controller may go first (the
// commands are then disabled).
void DefineWindowStateCommands(TCommandSet& commands, TTrayController& trayController,
                               const TTMApplicationPropManager& options);

} // namespace orlo
