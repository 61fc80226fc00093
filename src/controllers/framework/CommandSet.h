#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QAction;

namespace orlo {

class TActionPropertiesHelper;
class TTMBaseCtrl;

// Every user command of the program, in the order of the command list.
enum class TCommand : std::int32_t {
    NewTask,
    EditTask,
    DeleteTask,
    Options,
    Exit,
    AddCategory,
    EditCategory,
    DeleteCategory,
    LookAndFeelStandard,
    LookAndFeelFlat,
    LookAndFeelUltraFlat,
    Print,
    PrintPreview,
    ExportToPdf,
    About,
    Help,
    WebPage,
    TaskMoveUp,
    TaskMoveDown,
    TaskListClearSorting,
    PasteFromClipboard,
    ExpandAll,
    CollapseAll,
    AlwaysExpand,
    CategoryMoveUp,
    CategoryMoveDown,
    SortCategories,
    CategoryFilterClear,
    SetFilterByCategory,
    PriorityUp,
    DecreasePriority,
    ShowTips,
    ResetFilter,
    MinimizeToTray,
    SaveColumnLayoutAs,
    DeleteCurrentLayout,
    FindTasks,
    Columns,
    SetDueDateForTasks,
    ColumnLayouts,
    Bold,
    Italic,
    Underline,
    AlignLeft,
    AlignRight,
    AlignCenter,
    Bullets,
    FontSizeUp,
    FontSizeDown,
    PostDataToTask,
    PrintNote,
    PreviewNote,
    TaskListColumns,
    FilterPresetDelete,
    FilterPresetSaveAs,
    FilterPresetNew,
    FilterClear,
    FilterCombo,
    DuplicateTask,
    CopyTasks,
    PasteTasks,
    Minimize,
    Restore,
    Undo,
    Redo,
    Count
};

// Who decides whether a command is enabled until a rule or a controller takes it over.
enum class TCommandDefault : std::uint8_t {
    Always, // enabled whatever the state
    Open, // enabled while a database is open
    Closed, // disabled: its controller binds it (or a later part of the program does)
};

// One row of the command list: the action's object name, caption, hint (the caption when
// empty), shortcut (Qt's portable key text, empty for none), default rule, whether it changes the
// database and whether it is a check item.
struct TCommandInfo {
    TCommand Id;
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Shortcut;
    TCommandDefault Default;
    bool ChangesData = false;
    bool Checkable = false;
};

// The program's command list: one QAction per command, owned here, with the captions, hints
// and shortcuts users see. Menus, toolbars, the tray and context menus all show these actions.
// Each command is updated when the event loop goes idle by exactly one party: its own rule here
// (the default of the table, or one set with Define), or the numbered command slot of the
// controller it is bound to (BindToController), whose rule then decides alone. A controller
// rule that must also require an open database checks it in the controller.
class TCommandSet : public QObject {
    Q_OBJECT
public:
    using TUpdate = std::function<void(QAction& action)>;

    explicit TCommandSet(QObject* parent = nullptr);
    ~TCommandSet() override;

    static std::span<const TCommandInfo> Catalogue();
    static const TCommandInfo& Info(TCommand command);

    QAction* Action(TCommand command) const;

    // Whether a database is open; used by the default rules.
    std::function<bool()> IsOpen;

    // Gives the command its own update rule and handler (either may be empty: no handler
    // leaves the action without effect, no rule keeps the table's default).
    void Define(TCommand command, TUpdate update, std::function<void()> execute);
    // The same with a plain enabled rule.
    void Define(TCommand command, std::function<bool()> enabled, std::function<void()> execute);
    // Hands the command to a controller's numbered slot.
    void BindToController(TCommand command, TTMBaseCtrl& controller, std::int32_t number);

    // Runs every rule now (also done whenever the event loop goes idle).
    void UpdateAll();

private:
    struct TOwnRule {
        TUpdate Update;
        std::function<void()> Execute;
    };
    void ApplyOwnRule(TCommand command, QAction& action) const;

    TActionPropertiesHelper* rules_; // child object
    std::vector<QAction*> actions_; // children, in command order
    std::vector<TOwnRule> own_; // in command order
};

} // namespace orlo
