// The main window over a real database held in memory: the grid shows the tasks, the view
// options reach the grid, keys run the task commands, a ticked Done saves at once, and the
// column layout travels with the database from one run to the next.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QTest>

#include "MainWindowFixture.h"
#include "TestDoubles.h"
#include "controllers/framework/CommandSet.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "forms/mainwindow/FrmMain.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "settings/TMApplicationPropManager.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/DataGridView.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo::test {

namespace {

class FrmMainTest : public MainWindowFixture {
protected:
    std::unique_ptr<TFrmMain> Open(std::vector<std::uint8_t> bytes)
    {
        UseDatabase(std::move(bytes));
        auto window = NewWindow();
        window->show();
        return window;
    }
    // Finds a command's action by its exact caption among the command set's children, and returns
    // nullptr when none matches.
    QAction* Action(TFrmMain& window, const QString& text)
    {
        for (QAction* action : window.Commands().findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }
};

} // namespace

TEST_F(FrmMainTest, showsTheLoadedTasks_andAppliesViewOptionsWhenTheyChange)
{
    auto window = Open(DatabaseWith({"one", "two"}));
    ASSERT_TRUE(window->IsLoaded());
    DataGrid& grid = window->Grid();
    EXPECT_EQ(grid.proxy()->rowCount(), 2);
    // Done is set on the model before the options change, so the strike-out seen afterwards comes
    // from the view options being reapplied.
    facade.GetTaskManager().GetTask(0)->SetDone(true);

    // Installing the ViewChanged hook makes each option setter below reapply the view options to
    // the window.
    options.SetViewChanged([&](TTMApplicationPropManager&) { window->ApplyViewOptions(); });
    options.SetCrossOutDone(true);
    options.SetGridRowHeight(40);
    const int name = window->TaskView().GetTaskDataSource().ColumnOf(TaskColumn::Name);
    EXPECT_TRUE(grid.model()->index(0, name).data(DataGridRole::StrikeOut).toBool());
    EXPECT_EQ(grid.view()->cellHeight(), 40);
}

TEST_F(FrmMainTest, tasksMenuKeys_runTheCommands)
{
    auto window = Open(DatabaseWith({"one", "two", "three"}));
    window->activateWindow();
    TTMTaskViewController& tasks = window->TaskView();
    tasks.SetFocusedTaskIndex(0);
    // The first task is focused and selected so that Duplicate has a target; UpdateActions then
    // recomputes which commands are enabled.
    tasks.RestoreSelection({facade.GetTaskManager().GetTask(0)}, false);

    QAction* duplicate = Action(*window, "Duplicate Task");
    ASSERT_NE(duplicate, nullptr);
    tasks.GetActions().UpdateActions();
    ASSERT_TRUE(duplicate->isEnabled());
    duplicate->trigger();
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 4u);

    QAction* create = Action(*window, "Create Task");
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->isEnabled()); // the task dialog is wired by the window

    // The queued answer true accepts the delete confirmation, so the count falls from 4 to 3.
    services.Prompt.Answers = {true};
    tasks.SetFocusedTaskIndex(0);
    tasks.RestoreSelection({facade.GetTaskManager().GetTask(0)}, false);
    tasks.GetActions().UpdateActions();
    Action(*window, "Delete Task(s)")->trigger();
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 3u);
}

TEST_F(FrmMainTest, tickingDone_savesAtOnce)
{
    auto window = Open(DatabaseWith({"one"}));
    DataGrid& grid = window->Grid();
    const int done = window->TaskView().GetTaskDataSource().ColumnOf(TaskColumn::Done);
    const QModelIndex cell = grid.proxy()->index(0, done);
    // Appends is read before the tick; exactly one more append shows the tick was written at once
    // and not when the window closed.
    const int before = stored->Appends;
    // Setting the check state through the proxy stands for clicking the Done checkbox.
    ASSERT_TRUE(grid.proxy()->setData(cell, Qt::Checked, Qt::CheckStateRole));
    QCoreApplication::processEvents();
    EXPECT_EQ(stored->Appends, before + 1);
    EXPECT_EQ(facade.GetHistory().UndoText(), "Tick 'one' done");
    EXPECT_TRUE(facade.GetTaskManager().GetTask(0)->GetDone());
}

// The first run changes the grouping, the column visibility and a column width, then closes and
// saves once; the second run, with its own services, facade, options and commands, reads only the
// saved bytes.
TEST_F(FrmMainTest, columnLayout_isSavedWithTheDatabase_andRestoredNextRun)
{
    std::vector<std::uint8_t> saved;
    {
        auto window = Open(DatabaseWith({"one", "two"}));
        DataGrid& grid = window->Grid();
        // Columns are looked up by name, so the test does not depend on their positions.
        const int status = grid.findColumn("TaskStatus");
        const int actual = grid.findColumn("TaskActualTime");
        grid.groupBy(status);
        grid.setColumnVisible(actual, true);
        grid.setColumnWidth(grid.findColumn("TasksName"), 333);
        window->close();
        EXPECT_EQ(saves, 1);
        saved = stored->Bytes;
    }
    // The first facade's stream is closed before the copied bytes are opened again.
    facade.CloseStream();
    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    other.SetStream(std::make_unique<TMemoryStore>(saved));
    TTMApplicationPropManager otherOptions;
    TCommandSet otherCommands;
    TFrmMain window(other, otherOptions, otherCommands, Files());
    DataGrid& grid = window.Grid();
    EXPECT_EQ(grid.groupColumns(), std::vector<int>{grid.findColumn("TaskStatus")});
    EXPECT_TRUE(grid.isColumnVisible(grid.findColumn("TaskActualTime")));
    EXPECT_EQ(grid.columnWidth(grid.findColumn("TasksName")), 333);
}

} // namespace orlo::test
