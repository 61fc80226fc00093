#include "forms/desktop/WindowStateCommands.h"

#include <QAction>
#include <QPointer>

#include "controllers/framework/CommandSet.h"
#include "forms/desktop/TrayController.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo {

void DefineWindowStateCommands(TCommandSet& commands, TTrayController& trayController,
                               const TTMApplicationPropManager& options)
{
    // The command list outlives the main window and its tray: once the tray is gone the three
    // commands are disabled and do nothing.
    const QPointer<TTrayController> tray(&trayController);
    commands.Define(
        TCommand::Minimize, [tray] { return tray && !tray->IsMinimizedOrHidden(); },
        [tray] {
            if (tray)
                tray->Minimize();
        });
    commands.Define(
        TCommand::Restore, [tray] { return tray && tray->IsMinimizedOrHidden(); },
        [tray] {
            if (tray)
                tray->Restore();
        });
    commands.Define(
        TCommand::MinimizeToTray,
        [tray, &options](QAction& action) {
            const bool byEsc = options.GetMinimizeByEsc();
            action.setVisible(byEsc);
            action.setEnabled(byEsc && tray && !tray->IsMinimizedOrHidden());
        },
        [tray] {
            if (tray)
                tray->Minimize();
        });
}

} // namespace orlo
