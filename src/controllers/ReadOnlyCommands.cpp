/*
 * Lists the commands that change the database and keeps their actions disabled for as long as a
 * read-only check says so.
 */
#include "controllers/ReadOnlyCommands.h"

#include <QAction>

#include <memory>

namespace orlo {
namespace {

using enum TCommand;

constexpr TCommand Changing[] = {
    NewTask, EditTask, DeleteTask, AddCategory, EditCategory, DeleteCategory, TaskMoveUp, TaskMoveDown,
    PasteFromClipboard, CategoryMoveUp, CategoryMoveDown, SortCategories, PriorityUp, DecreasePriority,
    SaveColumnLayoutAs, DeleteCurrentLayout, SetDueDateForTasks, Bold, Italic, Underline, AlignLeft, AlignRight,
    AlignCenter, Bullets, FontSizeUp, FontSizeDown, PostDataToTask, FilterPresetDelete, FilterPresetSaveAs,
    FilterPresetNew, DuplicateTask, PasteTasks,
};

} // namespace

std::span<const TCommand> ChangingCommands()
{
    return Changing;
}

void GuardChangingCommands(TCommandSet& commands, std::function<bool()> isReadOnly)
{
    // One shared copy of the check serves every connection and is asked again on each change, so
    // its answer may differ over time; the guard only disables and never enables an action.
    auto readOnly = std::make_shared<std::function<bool()>>(std::move(isReadOnly));
    for (TCommand command : Changing) {
        QAction* action = commands.Action(command);
        // Disabling emits changed() once more, now with the action disabled: no loop.
        QObject::connect(action, &QAction::changed, action, [action, readOnly] {
            if (action->isEnabled() && (*readOnly)())
                action->setEnabled(false);
        });
        // The connection reacts only to later changes, so the current state is applied here as
        // well.
        if ((*readOnly)())
            action->setEnabled(false);
    }
}

} // namespace orlo
