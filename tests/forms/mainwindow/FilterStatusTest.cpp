// An active column filter shows: its filter button is marked, the status bar says how many
// tasks it lets through, and "Clear filter" there ends it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "forms/filterbar/FilterStatus.h"
#include "forms/mainwindow/FrmMain.h"
#include "model/tasks/ITMTask.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridHeader.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo::test {
namespace {

// Three tasks of priorities 1, 4 and 2, named for their priority.
std::vector<std::uint8_t> ThreeTasks()
{
    // Priorities are indexed by the task's position, so each task's name matches its priority.
    const std::uint8_t priorities[] = {1, 4, 2};
    return DatabaseWith({"Priority 1", "Priority 4", "Priority 2"},
                        [&priorities](ITMTask& task, std::size_t index) { task.SetPriority(priorities[index]); });
}

// The constructor loads the three tasks and shows the window, then processes events so that widget
// visibility has settled before any check.
class FilterStatusTest : public MainWindowFixture {
protected:
    FilterStatusTest()
    {
        UseDatabase(ThreeTasks());
        window = NewWindow();
        window->show();
        QCoreApplication::processEvents();
    }
    // Finds the filter-status widget among the window's children.
    TFilterStatus& Status() { return *window->findChild<TFilterStatus*>(); }

    std::unique_ptr<TFrmMain> window;
};

TEST_F(FilterStatusTest, aColumnFilterIsMarkedCountedAndCleared)
{
    DataGrid& grid = window->Grid();
    // The Priority column number is looked up from the data source, and a result below 0 means the
    // column was not found.
    const int priority = window->TaskView().GetTaskDataSource().ColumnOf(TaskColumn::Priority);
    ASSERT_GE(priority, 0);
    EXPECT_FALSE(Status().isVisible());
    EXPECT_FALSE(grid.header()->isFilterMarked(priority));

    // Filtering on priority 4 leaves only "Priority 4", which gives "1 of 3"; processing events
    // lets the status bar and the header mark update.
    window->TaskView().UserFiltering(priority, 4, "Highest");
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.proxy()->rowsUnder({}).size(), 1u);
    EXPECT_TRUE(Status().isVisible());
    EXPECT_EQ(Status().text(), "Filtered: 1 of 3 tasks");
    EXPECT_TRUE(grid.header()->isFilterMarked(priority));

    auto* clear = Status().findChild<QToolButton*>("ClearFilter");
    ASSERT_NE(clear, nullptr);
    // Clicking the ClearFilter button brings back all three rows and hides both the status and the
    // header mark.
    QTest::mouseClick(clear, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.proxy()->rowsUnder({}).size(), 3u);
    EXPECT_FALSE(Status().isVisible());
    EXPECT_FALSE(grid.header()->isFilterMarked(priority));
}

} // namespace
} // namespace orlo::test
