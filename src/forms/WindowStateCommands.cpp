/*
 * Defines the minimize, restore and minimize-to-tray commands on a command set, with enable rules
 * and actions that call the tray controller. The tray and the options are captured by reference
 * and must outlive the command set.
 */
#include "forms/WindowStateCommands.h"

#include <QAction>

#include "controllers/CommandSet.h"
#include "forms/TrayController.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo {

void DefineWindowStateCommands(TCommandSet& commands, TTrayController& tray, const TTMApplicationPropManager& options)
{
    commands.Define(
        TCommand::Minimize, [&tray] { return !tray.IsMinimizedOrHidden(); }, [&tray] { tray.Minimize(); });
    commands.Define(
        TCommand::Restore, [&tray] { return tray.IsMinimizedOrHidden(); }, [&tray] { tray.Restore(); });
    commands.Define(
        TCommand::MinimizeToTray,
        [&tray, &options](QAction& action) {
            // The action is shown only when minimizing by Esc is turned on, and enabled only then
            // and while the window is not minimized or hidden.
            const bool byEsc = options.GetMinimizeByEsc();
            action.setVisible(byEsc);
            action.setEnabled(byEsc && !tray.IsMinimizedOrHidden());
        },
        [&tray] { tray.Minimize(); });
}

} // namespace orlo
