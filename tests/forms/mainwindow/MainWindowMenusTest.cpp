// The main window's menus, toolbars and command rules as users see them: every place lists its
// entries in the documented order, and commands follow their enabling rules.

#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "MainWindowFixture.h"
#include "TestDoubles.h"
#include "controllers/framework/CommandSet.h"
#include "controllers/framework/IdleActionUpdater.h"
#include "forms/mainwindow/FrmMain.h"
#include "forms/mainwindow/MainBars.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "settings/TMApplicationPropManager.h"
#include "widgets/datagrid/DataGrid.h"

namespace orlo::test {
namespace {

using Entries = std::vector<std::string>;

// The entries of a menu or toolbar as captions without accelerator marks; "|" for a separator.
Entries EntriesOf(const QWidget& container)
{
    Entries entries;
    for (const QAction* action : container.actions())
        entries.push_back(action->isSeparator() ? "|" : action->text().remove('&').toStdString());
    return entries;
}

class MainWindowMenus : public MainWindowFixture {
protected:
    // When asked, the facade gets a database built from an empty byte list; UpdateAll then
    // refreshes every command's enabled state so the checks see the current rules.
    std::unique_ptr<TFrmMain> Open(bool withDatabase)
    {
        if (withDatabase)
            UseDatabase({});
        auto window = NewWindow();
        TIdleActionUpdater::Instance().UpdateAll();
        return window;
    }
    bool Enabled(TCommand command) { return commands.Action(command)->isEnabled(); }
};

TEST_F(MainWindowMenus, everyPlaceListsItsEntriesInOrder)
{
    auto window = Open(true);
    // Menus are listed in menu-bar order, and "|" stands for a separator.
    const std::vector<std::pair<std::string, Entries>> menus = {
        {"File", {"Print Preview", "Print", "Export to PDF...", "|", "Exit"}},
        {"Edit", {"Undo", "Redo"}},
        {"View",
         {"Style Sheets", "Show Notes", "Always Expand", "Expand All", "Collapse All", "|", "Minimize To Tray", "|",
          "Columns...", "Tasks List Columns", "Column Layouts", "Toolbars", "Panels", "|", "Look And Feel"}},
        {"Tasks",
         {"Create Task",
          "Edit Task",
          "Delete Task(s)",
          "Duplicate Task",
          "|",
          "Copy Tasks",
          "Paste Tasks",
          "|",
          "Task Move Up",
          "Task Move Down",
          "Increase Priority",
          "Decrease Priority",
          "|",
          "Task Filter",
          "|",
          "Find Task(s)",
          "|",
          "Paste New Task(s)",
          "|",
          "Set Due Date for selected tasks",
          "Change Category",
          "Change Status"}},
        {"Categories",
         {"New Category", "Edit Category", "Delete Category", "|", "Category Move Up", "Category Move Down",
          "Sort Categories", "|", "Set Filter By Category", "Show Task For All Categories"}},
        {"Tools", {"Options..."}},
        {"Help", {"Help", "Tip of The Day", "About", "|", "Home page..."}},
    };
    const QList<QAction*> bar = window->menuBar()->actions();
    // The menu bar must hold exactly as many menus as are listed here.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size()));
    for (std::size_t i = 0; i < menus.size(); ++i) {
        QMenu* menu = bar[static_cast<qsizetype>(i)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title().remove('&').toStdString(), menus[i].first);
        Entries entries = EntriesOf(*menu);
        // The set-filter command names the focused category in its caption.
        for (std::string& entry : entries)
            if (entry.starts_with("Set Filter By") || entry.starts_with("Set Filter by") ||
                entry.starts_with("Clear Filter by"))
                entry = "Set Filter By Category";
        EXPECT_EQ(entries, menus[i].second) << menus[i].first;
    }

    // Toolbars are found by window title; when two share a title, the last one found is used.
    const std::vector<std::pair<std::string, Entries>> toolbars = {
        {"Main", {"Print", "Print Preview", "|", "Undo", "Redo"}},
        {"Categories", {"New Category", "Edit Category", "Delete Category"}},
        {"Tasks",
         {"Create Task", "Edit Task", "Delete Task(s)", "|", "Find Task(s)", "|", "Task Move Down", "Task Move Up", "|",
          "Decrease Priority", "Increase Priority", "|", "Show Notes"}},
        {"Column Layouts", {"Layouts", "Save Current Column Layout...", "Delete Column Layout"}},
        {"Filter", {"Filter Presets", "Save Filter As", "Clear Filter", "Delete filter preset"}},
    };
    for (const auto& [title, expected] : toolbars) {
        QToolBar* toolbar = nullptr;
        for (QToolBar* candidate : window->findChildren<QToolBar*>())
            if (candidate->windowTitle().toStdString() == title)
                toolbar = candidate;
        ASSERT_NE(toolbar, nullptr) << title;
        EXPECT_EQ(EntriesOf(*toolbar), expected) << title;
    }

    // The order of the Panels submenu matters: the panels test below reaches "Search result" at
    // index 4.
    QMenu* panels = window->Bars().Submenu(TMainWidget::PanelsMenu);
    EXPECT_EQ(EntriesOf(*panels),
              (Entries{"Navigation Bar", "Note", "Categories Bar", "Filters Bar", "Search result", "Undo History"}));
}

TEST_F(MainWindowMenus, undoAndRedoNameTheEditAndTakeItBack)
{
    auto window = Open(true);
    ITMTaskManager& tasks = facade.GetTaskManager();
    // When there are no tasks, "Pay rent" is created under the root's first child category so
    // there is a task to toggle.
    if (tasks.GetCount() == 0)
        tasks.CreateTasksFromText(facade.GetCategoryManager().GetRoot()->GetChild(0)->GetIDString(), "Pay rent");
    const std::string name = tasks.GetTask(0)->GetName();
    const bool done = tasks.GetTask(0)->GetDone();
    // The expected caption depends on the task's starting state; for example, a task "Pay rent"
    // that is not done gives "Tick 'Pay rent' done".
    const std::string edit = done ? "Untick '" + name + "'" : "Tick '" + name + "' done";
    tasks.ToggleDone(0);
    // The update runs after each history change so that the Undo and Redo captions and enabled
    // states are refreshed.
    TIdleActionUpdater::Instance().UpdateAll();
    QAction* undo = commands.Action(TCommand::Undo);
    QAction* redo = commands.Action(TCommand::Redo);
    EXPECT_EQ(undo->text().toStdString(), "Undo " + edit);
    EXPECT_EQ(redo->text().toStdString(), "Redo");
    EXPECT_FALSE(redo->isEnabled());
    undo->trigger();
    TIdleActionUpdater::Instance().UpdateAll();
    EXPECT_EQ(tasks.GetTask(0)->GetDone(), done);
    EXPECT_EQ(redo->text().toStdString(), "Redo " + edit);
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_NE(tasks.GetTask(0)->GetDone(), done);
}

TEST_F(MainWindowMenus, withoutADatabase_onlyTheApplicationCommandsStayEnabled)
{
    // With no database given, the facade never has an open stream.
    auto window = Open(false);
    ASSERT_FALSE(facade.IsOpen());
    using enum TCommand;
    // These application commands need no database and stay enabled.
    for (TCommand command : {Exit, Help, About, ShowTips, LookAndFeelStandard, LookAndFeelFlat, LookAndFeelUltraFlat})
        EXPECT_TRUE(Enabled(command)) << TCommandSet::Info(command).Caption;
    // Each of these commands needs an open database, so each must be disabled.
    for (TCommand command : {NewTask,
                             EditTask,
                             DeleteTask,
                             AddCategory,
                             EditCategory,
                             DeleteCategory,
                             Print,
                             PrintPreview,
                             ExportToPdf,
                             TaskMoveUp,
                             TaskMoveDown,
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
                             SaveColumnLayoutAs,
                             DeleteCurrentLayout,
                             FindTasks,
                             ColumnLayouts,
                             DuplicateTask,
                             CopyTasks,
                             PasteTasks})
        EXPECT_FALSE(Enabled(command)) << TCommandSet::Info(command).Caption;
}

TEST_F(MainWindowMenus, alwaysExpand_disablesExpandAndCollapseAll)
{
    auto window = Open(true);
    EXPECT_TRUE(Enabled(TCommand::ExpandAll));
    // Turning Always Expand on disables Expand All and Collapse All, and turning it off again
    // re-enables them.
    commands.Action(TCommand::AlwaysExpand)->trigger();
    TIdleActionUpdater::Instance().UpdateAll();
    EXPECT_TRUE(window->Grid().alwaysExpand());
    EXPECT_FALSE(Enabled(TCommand::ExpandAll));
    EXPECT_FALSE(Enabled(TCommand::CollapseAll));
    commands.Action(TCommand::AlwaysExpand)->trigger();
    TIdleActionUpdater::Instance().UpdateAll();
    EXPECT_TRUE(Enabled(TCommand::CollapseAll));
}

TEST_F(MainWindowMenus, panelsMenu_showsAndHidesItsPanel)
{
    auto window = Open(true);
    window->show();
    QDockWidget* search = window->Panel("dpSearchResult");
    ASSERT_NE(search, nullptr);
    // Index 4 is "Search result" in the Panels order; the check mark follows the dock's visibility
    // in both directions, so closing the dock clears it.
    QAction* item = window->Bars().Submenu(TMainWidget::PanelsMenu)->actions().at(4);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(search->isVisible());
    search->close();
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MainWindowMenus, layoutAndControlProperties_areRestoredNextRun)
{
    {
        auto window = Open(true);
        window->show();
        window->Panel("dpSearchResult")->show();
        window->Panel("dpNavigationBar")->hide();
        window->Bars().ShowNotes().setChecked(false);
        window->close();
    }
    facade.CloseStream();
    TCommandSet otherCommands;
    // The second window gets a new store and command set but the same facade and options as the
    // first.
    facade.SetStream(std::make_unique<TMemoryStore>());
    TFrmMain again(facade, options, otherCommands, Files());
    again.show();
    EXPECT_TRUE(again.Panel("dpSearchResult")->isVisible());
    EXPECT_FALSE(again.Panel("dpNavigationBar")->isVisible());
    EXPECT_FALSE(again.Bars().ShowNotes().isChecked());
    // With Show Notes unticked, the grid's preview is expected to stay hidden.
    EXPECT_FALSE(again.Grid().isPreviewVisible());
}

} // namespace
} // namespace orlo::test
