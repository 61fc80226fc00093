/*
 * Builds one QAction per command from a constant table and decides who updates each action at
 * every idle pass. The table must match TCommand one-to-one and in order, which two compile-time
 * checks enforce, so a command's enum value indexes the table, actions_ and own_ alike. The
 * constructor registers every command in its own TActionPropertiesHelper, with a rule that applies
 * Define's rule or else the table default, and binds the action there. BindToController unbinds it
 * from that helper and hands the same action to a controller slot; a later Define binds it back.
 */
#include "controllers/framework/CommandSet.h"

#include <QAction>
#include <QKeySequence>

#include "controllers/framework/ActionPropertiesHelper.h"
#include "controllers/framework/TMBaseCtrl.h"
#include "model/core/TMContract.h"

namespace orlo {
namespace {

using enum TCommand;
using D = TCommandDefault;

// The command list in its order. Commands whose controller binds them are Closed until then;
// those that change the database are marked, so that a read-only database keeps them disabled.
constexpr TCommandInfo Commands[] = {
    {NewTask, "ActionNewTask", "Create Task", "", "Ins", D::Closed, true},
    {EditTask, "ActionEditTask", "Edit Task", "", "F4", D::Closed, true},
    {DeleteTask, "ActionDeleteTask", "Delete Task(s)", "Delete Task(s) (Del)", "", D::Closed, true},
    {Options, "ActionOptions", "Options...", "Options", "", D::Always},
    {Exit, "ActionExit", "Exit", "", "Alt+F4", D::Always},
    {AddCategory, "ActionAddCategory", "New Category", "", "Ctrl+G", D::Closed, true},
    {EditCategory, "ActionEditCategory", "Edit Category", "", "", D::Closed, true},
    {DeleteCategory, "ActionDeleteCategory", "Delete Category", "", "", D::Closed, true},
    {LookAndFeelStandard, "ActionLookAndFeel_Standard", "Standard", "Look and feel - Standard", "", D::Always, false,
     true},
    {LookAndFeelFlat, "ActionLookAndFeel_Flat", "Flat", "Look and feel - Flat", "", D::Always, false, true},
    {LookAndFeelUltraFlat, "ActionLookAndFeel_UltraFlat", "UltraFlat", "Look and feel - UltraFlat", "", D::Always,
     false, true},
    {Print, "ActionPrint", "Print", "", "Ctrl+P", D::Closed},
    {PrintPreview, "ActionPrintPreview", "Print Preview", "", "", D::Closed},
    {ExportToPdf, "ActionExportPdf", "Export to PDF...", "Export the task list to a PDF file", "", D::Closed},
    {About, "ActionAbout", "About", "", "", D::Always},
    {Help, "ActionHelp", "Help", "", "F1", D::Always},
    {WebPage, "ActionWebPage", "Home page...", "", "", D::Always},
    {TaskMoveUp, "ActionTaskMoveUp", "Task Move Up", "", "Ctrl+Up", D::Closed, true},
    {TaskMoveDown, "ActionTaskMoveDown", "Task Move Down", "", "Ctrl+Down", D::Closed, true},
    {TaskListClearSorting, "ActionTaskListClearSorting", "Clear Sorting", "", "", D::Closed},
    {PasteFromClipboard, "ActionPasteFromClipboard", "Paste New Task(s)", "Paste New Task(s) from text of clipboard",
     "", D::Closed, true},
    {ExpandAll, "ActionExpandAll", "Expand All", "", "Ctrl+Alt+E", D::Closed},
    {CollapseAll, "ActionCollapseAll", "Collapse All", "", "Ctrl+Alt+C", D::Closed},
    {AlwaysExpand, "ActionAlwaysExpand", "Always Expand", "", "", D::Open, false, true},
    {CategoryMoveUp, "ActionCategoryMoveUp", "Category Move Up", "", "", D::Closed, true},
    {CategoryMoveDown, "ActionCategoryMoveDown", "Category Move Down", "", "", D::Closed, true},
    {SortCategories, "ActionSortCategories", "Sort Categories", "", "", D::Closed, true},
    {CategoryFilterClear, "ActionCategoryFilterClear", "Show Task For All Categories", "", "", D::Closed},
    {SetFilterByCategory, "ActionSetFilterByCategory", "Set Filter By Category", "", "", D::Closed},
    {PriorityUp, "ActionPriorityUp", "Increase Priority", "", "Ctrl+Shift+Up", D::Closed, true},
    {DecreasePriority, "ActionDecreasePriority", "Decrease Priority", "", "Ctrl+Shift+Down", D::Closed, true},
    {ShowTips, "ActionShowTips", "Tip of The Day", "", "", D::Always},
    {ResetFilter, "ActionResetFilter", "Reset Filter", "", "", D::Closed},
    {MinimizeToTray, "ActionMinimizeToTray", "Minimize To Tray", "", "Esc", D::Closed},
    {SaveColumnLayoutAs, "ActionSaveColumnLayoutAs", "Save Current Column Layout...", "", "", D::Closed, true},
    {DeleteCurrentLayout, "ActionDeleteCurrentLayout", "Delete Column Layout", "", "", D::Closed, true},
    {FindTasks, "ActionFindTasks", "Find Task(s)", "", "Ctrl+F", D::Closed},
    {Columns, "ActionColumns", "Columns...", "Setup Columns", "", D::Closed},
    {SetDueDateForTasks, "ActionSetDueDateForTasks", "Set Due Date for selected tasks", "", "", D::Closed, true},
    {ColumnLayouts, "ActionColumnLayouts", "Layouts", "Column Layouts", "", D::Open},
    {Bold, "ActionBold", "Bold", "", "", D::Closed, true},
    {Italic, "ActionItalic", "Italic", "", "", D::Closed, true},
    {Underline, "ActionUnderline", "Underline", "", "", D::Closed, true},
    {AlignLeft, "ActionAlignLeft", "Align Left", "", "", D::Closed, true},
    {AlignRight, "ActionAlignRight", "Align Right", "", "", D::Closed, true},
    {AlignCenter, "ActionAlignCenter", "Align Center", "", "", D::Closed, true},
    {Bullets, "ActionBullets", "Bullets", "", "", D::Closed, true},
    {FontSizeUp, "ActionFontSizeUp", "Font Size Up", "", "", D::Closed, true},
    {FontSizeDown, "ActionFontSizeDown", "Font Size Down", "", "", D::Closed, true},
    {PostDataToTask, "ActionPostDataToTask", "Apply", "", "", D::Closed, true},
    {PrintNote, "ActionPrintNote", "Print Note", "", "", D::Closed},
    {PreviewNote, "ActionPreviewNote", "Preview Note", "", "", D::Closed},
    {TaskListColumns, "ActionTaskListColumns", "Tasks List Columns", "", "", D::Open},
    {FilterPresetDelete, "ActionFilterPresetDelete", "Delete filter preset", "", "", D::Closed, true},
    {FilterPresetSaveAs, "ActionFilterPresetSaveAs", "Save Filter As", "Save Filter Aa...", "", D::Closed, true},
    {FilterPresetNew, "ActionFilterPresetNew", "New...", "", "", D::Closed, true},
    {FilterClear, "ActionFilterClear", "Clear Filter", "", "Ctrl+F9", D::Closed},
    {FilterCombo, "ActionFilterCombo", "Filter Presets", "", "", D::Closed},
    {DuplicateTask, "ActionTaskView_DuplicateTask", "Duplicate Task", "", "Ctrl+D", D::Closed, true},
    {CopyTasks, "ActionTaskView_CopyTasks", "Copy Tasks", "", "Ctrl+C", D::Closed},
    {PasteTasks, "ActionTaskView_PasteTasks", "Paste Tasks", "", "Ctrl+V", D::Closed, true},
    {Minimize, "ActionMinimize", "Minimize", "", "", D::Always},
    {Restore, "ActionRestore", "Restore", "", "", D::Closed},
    {Undo, "ActionUndo", "Undo", "Undo the last edit", "Ctrl+Z", D::Closed, true},
    {Redo, "ActionRedo", "Redo", "Make the last undone edit again", "Ctrl+Shift+Z", D::Closed, true},
};
// The table has exactly one row per command; adding an enum value without a row, or a row without
// a value, stops the build.
static_assert(std::size(Commands) == static_cast<std::size_t>(TCommand::Count));

// Checked at compile time: row i must carry the command whose value is i, so Info and Action can
// index by the enum directly. For example, Commands[3].Id must be Options, whose value is 3.
constexpr bool InListOrder()
{
    for (std::size_t i = 0; i < std::size(Commands); ++i)
        if (static_cast<std::size_t>(Commands[i].Id) != i)
            return false;
    return true;
}
static_assert(InListOrder(), "the table follows the order of TCommand");

// The command's enum value doubles as its slot number in rules_.
std::int32_t Number(TCommand command)
{
    return static_cast<std::int32_t>(command);
}

} // namespace

std::span<const TCommandInfo> TCommandSet::Catalogue()
{
    return Commands;
}

const TCommandInfo& TCommandSet::Info(TCommand command)
{
    // Count, and any value past it, is refused before indexing the table.
    TMRequire(command < TCommand::Count, "CommandSet", "no such command");
    return Commands[static_cast<std::size_t>(command)];
}

// own_ starts with one empty rule per command, so every command falls back to its table default
// until Define gives it a rule.
TCommandSet::TCommandSet(QObject* parent)
    : QObject(parent), rules_(new TActionPropertiesHelper(this)), own_(std::size(Commands))
{
    for (const TCommandInfo& info : Commands) {
        auto* action = new QAction(QString::fromUtf8(info.Caption), this);
        action->setObjectName(QString::fromUtf8(info.Name));
        // An empty hint falls back to the caption for both tooltip and status tip. Print shows
        // "Print" in both, while ExportToPdf shows its own hint.
        const QString hint = QString::fromUtf8(*info.Hint ? info.Hint : info.Caption);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        // Shortcuts are read as portable key text; an empty one sets no shortcut.
        if (*info.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(info.Shortcut)));
        action->setCheckable(info.Checkable);
        actions_.push_back(action);
        const TCommand command = info.Id;
        // The execute handler looks up own_ when the action triggers, not at registration, so a
        // handler given later through Define takes effect without registering again.
        rules_->RegisterAction(
            Number(command), [this, command](QAction* sender) { ApplyOwnRule(command, *sender); },
            [this, command](QAction*) {
                if (const auto& execute = own_[static_cast<std::size_t>(command)].Execute)
                    execute();
            });
        // Every action starts bound to this set's helper, so idle passes update it through
        // ApplyOwnRule until a controller takes it over.
        rules_->SetAction(Number(command), action);
    }
}

TCommandSet::~TCommandSet() = default;

QAction* TCommandSet::Action(TCommand command) const
{
    TMRequire(command < TCommand::Count, "CommandSet", "no such command");
    return actions_[static_cast<std::size_t>(command)];
}

void TCommandSet::Define(TCommand command, TUpdate update, std::function<void()> execute)
{
    // at() throws for Count or beyond instead of indexing past own_.
    TOwnRule& rule = own_.at(static_cast<std::size_t>(command));
    rule.Update = std::move(update);
    rule.Execute = std::move(execute);
    // A command defined here again after a controller had it is ours once more.
    rules_->SetAction(Number(command), Action(command));
}

void TCommandSet::Define(TCommand command, std::function<bool()> enabled, std::function<void()> execute)
{
    TUpdate update;
    // An empty enabled function leaves the update rule empty, so ApplyOwnRule falls back to the
    // table default.
    if (enabled)
        update = [enabled = std::move(enabled)](QAction& action) { action.setEnabled(enabled()); };
    Define(command, std::move(update), std::move(execute));
}

void TCommandSet::BindToController(TCommand command, TTMBaseCtrl& controller, std::int32_t number)
{
    // Unbinding here first leaves the controller's slot as the only party that updates and
    // executes the action. Otherwise both helpers would set its enabled state and both would react
    // to triggered.
    rules_->SetAction(Number(command), nullptr);
    controller.SetAction(number, Action(command));
}

void TCommandSet::UpdateAll()
{
    // Runs only this set's helper; controller slots are run through their own helpers.
    rules_->UpdateActions();
}

void TCommandSet::ApplyOwnRule(TCommand command, QAction& action) const
{
    // A rule given by Define decides alone; the table default applies only when none was given.
    if (const TUpdate& update = own_[static_cast<std::size_t>(command)].Update) {
        update(action);
        return;
    }
    switch (Info(command).Default) {
    case TCommandDefault::Always:
        action.setEnabled(true);
        break;
    case TCommandDefault::Open:
        // An Open command with no IsOpen callback is treated as having no database open, so it
        // stays disabled.
        action.setEnabled(IsOpen && IsOpen());
        break;
    // Closed commands stay disabled here until a controller binds them or Define gives them a
    // rule.
    case TCommandDefault::Closed:
        action.setEnabled(false);
        break;
    }
}

} // namespace orlo
