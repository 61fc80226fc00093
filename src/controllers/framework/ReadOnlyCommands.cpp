#include "controllers/framework/ReadOnlyCommands.h"

#include <QAction>

#include <memory>
#include <vector>

namespace orlo {

std::span<const TCommand> ChangingCommands()
{
    // Read off the command list, which marks every command that changes the database.
    static const std::vector<TCommand> changing = [] {
        std::vector<TCommand> commands;
        for (const TCommandInfo& info : TCommandSet::Catalogue())
            if (info.ChangesData)
                commands.push_back(info.Id);
        return commands;
    }();
    return changing;
}

void GuardChangingCommands(TCommandSet& commands, std::function<bool()> isReadOnly)
{
    auto readOnly = std::make_shared<std::function<bool()>>(std::move(isReadOnly));
    for (TCommand command : ChangingCommands()) {
        QAction* action = commands.Action(command);
        // Disabling emits changed() once more, now with the action disabled: no loop.
        QObject::connect(action, &QAction::changed, action, [action, readOnly] {
            if (action->isEnabled() && (*readOnly)())
                action->setEnabled(false);
        });
        if ((*readOnly)())
            action->setEnabled(false);
    }
}

} // namespace orlo
