/*
 * Sets up a task grid shown offscreen and bound to a task view controller over an in-memory store,
 * and gives tests helpers to add tasks, read cells and visible rows, and set focus and selection
 * through the controller. The constructor fixes the clock and sets the store before it reads the
 * default category and builds the controller, and it binds and shows the grid only once the
 * controller exists. Rows and RowOf convert between grid rows and task-manager indices through the
 * grouping proxy's source rows.
 */
#pragma once

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestDoubles.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "controllers/taskview/TaskGridSetup.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "platform/QtClipboard.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"
#include "widgets/datagrid/GroupingProxy.h"

// A task grid shown offscreen over an open in-memory database, driven by the task view
// controller, with the system clipboard as the program has it.

namespace orlo::test {

class TaskViewFixture : public ::testing::Test, protected TFixtureServices<TQtClipboard> {
protected:
    TaskViewFixture()
    {
        clock.Current = At(2024, 3, 10, 12, 0);
        facade.SetStream(std::make_unique<TMemoryStore>());
        // The first child of the category root becomes the default category for AddTask.
        myTasks = facade.GetCategoryManager().GetRoot()->GetChild(0);
        controller = std::make_unique<TTMTaskViewController>(nullptr, facade);
        // With the Fatal mode, any break of the item model rules by the controller's data source
        // stops the test at once.
        tester = std::make_unique<QAbstractItemModelTester>(&controller->GetTaskDataSource(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        BindTaskGrid(grid, *controller);
        grid.resize(1000, 600);
        grid.show();
    }

    // Each call is its own bracket, so the controller gets one notice per added task; a due value
    // of 0 leaves the task without a due date.
    ITMTask* AddTask(const std::string& name, int priority = 2, ITMCategory* category = nullptr, TDateTime due = 0)
    {
        TTMUpdateBracket bracket(facade);
        ITMTask* task = manager.NewTask();
        task->SetName(name);
        task->SetPriority(static_cast<std::uint8_t>(priority));
        task->SetCategory(category ? category : myTasks);
        if (due != 0) {
            task->SetHasDueDate(true);
            task->SetDueDate(due);
        }
        manager.NotifyAdded(task);
        return task;
    }

    // Maps a task column number to the data source's column position, so tests do not depend on
    // the column order.
    int Column(std::int32_t number) const { return controller->GetTaskDataSource().ColumnOf(number); }
    DataGridView& View() { return *grid.view(); }

    // The display text of a task's cell, as the grid shows it.
    QString Cell(ITMTask* task, std::int32_t number, int role = Qt::DisplayRole)
    {
        auto& source = controller->GetTaskDataSource();
        // The manager's index of a task is its source row in the data source.
        return source.index(manager.IndexOf(task->GetIDString()), Column(number)).data(role).toString();
    }
    QVariant CellValue(ITMTask* task, std::int32_t number, int role)
    {
        auto& source = controller->GetTaskDataSource();
        return source.index(manager.IndexOf(task->GetIDString()), Column(number)).data(role);
    }

    // Every row the grid shows, top to bottom: group rows by their text, task rows by name.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        // indexBelow only steps through visible rows, so tasks inside a collapsed group are not
        // listed.
        for (QModelIndex row = View().model()->index(0, 0); row.isValid(); row = View().indexBelow(row)) {
            if (grid.proxy()->isGroupRow(row))
                rows.push_back(row.data().toString().toStdString());
            else
                rows.push_back(controller->GetTaskDataSource().TaskAt(grid.proxy()->sourceRow(row))->GetName());
        }
        return rows;
    }
    // Maps the task's manager index, its source row, to the grid row the proxy shows for it.
    QModelIndex RowOf(ITMTask* task) { return grid.proxy()->indexOfSourceRow(manager.IndexOf(task->GetIDString())); }
    void Focus(ITMTask* task) { controller->SetFocusedTask(task); }
    void Select(const std::vector<ITMTask*>& tasks) { controller->RestoreSelection(tasks, false); }
    std::string FocusedName()
    {
        ITMTask* task = controller->GetFocusedTask();
        // "(none)" stands for no focused task, so tests can compare plain strings.
        return task ? task->GetName() : std::string("(none)");
    }

    TTMFacade facade{services};
    ITMTaskManager& manager = facade.GetTaskManager();
    ITMCategory* myTasks = nullptr;
    DataGrid grid;
    std::unique_ptr<TTMTaskViewController> controller;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace orlo::test
