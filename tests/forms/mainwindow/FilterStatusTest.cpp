// An active column filter shows: its filter button is marked, the status bar says how many
// tasks it lets through, and "Clear filter" there ends it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QToolButton>

#include "TestDoubles.h"
#include "controllers/framework/CommandSet.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "forms/filterbar/FilterStatus.h"
#include "forms/mainwindow/FrmMain.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "settings/TMApplicationPropManager.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridHeader.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo::test {
namespace {

std::vector<std::uint8_t> ThreeTasks()
{
    TTestServices services;
    TTMFacade facade(services.Get());
    auto store = std::make_unique<TMemoryStore>();
    TMemoryStore* bytes = store.get();
    facade.SetStream(std::move(store));
    ITMCategory* category = facade.GetCategoryManager().GetRoot()->GetChild(0);
    for (int priority : {1, 4, 2}) {
        ITMTask* task = facade.GetTaskManager().NewTask();
        task->SetName("Priority " + std::to_string(priority));
        task->SetPriority(static_cast<std::uint8_t>(priority));
        task->SetCategory(category);
    }
    facade.Save();
    return bytes->Bytes;
}

class FilterStatusTest : public ::testing::Test {
protected:
    FilterStatusTest()
    {
        options.SettingsFileName = dir.File("options.ini");
        facade.SetStream(std::make_unique<TMemoryStore>(ThreeTasks()));
        TMainWindowFiles files;
        files.Layout.Placement = dir.File("TFrmMain.dsk");
        files.Layout.Toolbars = dir.File("BarM.dsk");
        files.Layout.Docking = dir.File("_dock.dsk");
        files.Layout.Version = dir.File("ver.dsk");
        files.HelpFolder = dir.File("Help");
        files.TipsFile = dir.File("tips.txt");
        window = std::make_unique<TFrmMain>(facade, options, commands, files);
        window->show();
        QCoreApplication::processEvents();
    }
    TFilterStatus& Status() { return *window->findChild<TFilterStatus*>(); }

    TTempDir dir;
    TTestServices services;
    TTMFacade facade{services.Get()};
    TTMApplicationPropManager options;
    TCommandSet commands;
    std::unique_ptr<TFrmMain> window;
};

TEST_F(FilterStatusTest, aColumnFilterIsMarkedCountedAndCleared)
{
    DataGrid& grid = window->Grid();
    const int priority = window->TaskView().GetTaskDataSource().ColumnOf(TaskColumn::Priority);
    ASSERT_GE(priority, 0);
    EXPECT_FALSE(Status().isVisible());
    EXPECT_FALSE(grid.header()->isFilterMarked(priority));

    window->TaskView().UserFiltering(priority, 4, "Highest");
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.proxy()->rowsUnder({}).size(), 1u);
    EXPECT_TRUE(Status().isVisible());
    EXPECT_EQ(Status().text(), "Filtered: 1 of 3 tasks");
    EXPECT_TRUE(grid.header()->isFilterMarked(priority));

    auto* clear = Status().findChild<QToolButton*>("ClearFilter");
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.proxy()->rowsUnder({}).size(), 3u);
    EXPECT_FALSE(Status().isVisible());
    EXPECT_FALSE(grid.header()->isFilterMarked(priority));
}

} // namespace
} // namespace orlo::test
