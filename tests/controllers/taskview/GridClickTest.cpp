// Ticking Done with the mouse in a grouped, sorted grid of many tasks: a second click at the
// same spot must reach the same task, because an edit does not move the view under the
// pointer; and the box is where the click finds it at every grouping depth.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "TaskViewFixture.h"

namespace orlo::test {
namespace {

// What the user did just before the two clicks.
enum class TBefore { Nothing, DuplicateTask, DeleteAnsweredNo };

class GridClickTest : public TaskViewFixture, public ::testing::WithParamInterface<std::tuple<int, TBefore>> {
protected:
    void SetUp() override
    {
        ITMCategory* work = facade.GetCategoryManager().AddCategory(myTasks, "Work", 2);
        TTMUpdateBracket bracket(facade);
        for (int i = 0; i < 400; ++i) {
            ITMTask* task = manager.NewTask();
            task->SetName("Task #" + std::to_string(1000 + (i * 7919) % 400));
            task->SetPriority(static_cast<std::uint8_t>(i % 3 + 1));
            task->SetCategory(i % 2 ? work : myTasks);
            manager.NotifyAdded(task);
        }
    }

    void Arrange(int depth)
    {
        grid.groupBy(Column(TaskColumn::CategoryName));
        if (depth > 1)
            grid.groupBy(Column(TaskColumn::Priority));
        grid.setSortOrder(Column(TaskColumn::Name), DataGridSortOrder::Ascending);
        grid.expandAll();
        QCoreApplication::processEvents();
        View().verticalScrollBar()->setValue(View().verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
    }

    // The middle of the Done cell of the data row nearest the middle of the view.
    QPoint DoneCellNearTheMiddle()
    {
        const int done = Column(TaskColumn::Done);
        QModelIndex row = View().indexAt(QPoint(5, View().viewport()->height() / 2));
        while (row.isValid() && grid.proxy()->isGroupRow(row))
            row = View().indexBelow(row);
        const int x = View().header()->sectionViewportPosition(done) + View().header()->sectionSize(done) / 2;
        const QRect rowRect = View().visualRect(row.siblingAtColumn(done));
        return {x, rowRect.top() + View().cellHeight() / 2};
    }

    ITMTask* TaskAt(QPoint point)
    {
        const QModelIndex row = View().indexAt(point);
        return row.isValid() && !grid.proxy()->isGroupRow(row)
                   ? controller->GetTaskDataSource().TaskAt(grid.proxy()->sourceRow(row))
                   : nullptr;
    }

    void Click(QPoint point)
    {
        QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCoreApplication::processEvents(); // the edit arrives queued
    }

    std::vector<std::string> DoneTasks()
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < manager.GetCount(); ++i)
            if (manager.GetTask(i)->GetDone())
                names.push_back(manager.GetTask(i)->GetName());
        return names;
    }
};

TEST_P(GridClickTest, twoClicksAtTheSameSpotTickAndClearTheSameTask)
{
    const auto [depth, before] = GetParam();
    Arrange(depth);
    if (before != TBefore::Nothing) {
        // On a row a little above the middle, by mouse and keys as the user does.
        QPoint other = DoneCellNearTheMiddle();
        other.ry() -= 3 * View().cellHeight();
        other.setX(View().header()->sectionViewportPosition(Column(TaskColumn::Name)) + 10);
        while (!TaskAt(other))
            other.ry() -= View().cellHeight();
        QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, other);
        ASSERT_EQ(controller->GetFocusedTask(), TaskAt(other));
        const int scrollBefore = View().verticalScrollBar()->value();
        if (before == TBefore::DuplicateTask) {
            controller->DuplicateTask();
        } else {
            prompt.Answers = {false};
            controller->DeleteTasks();
            EXPECT_EQ(manager.GetCount(), 400u);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(View().verticalScrollBar()->value(), scrollBefore) << "the view must stay where it was";
    }
    const QPoint spot = DoneCellNearTheMiddle();
    ITMTask* target = TaskAt(spot);
    ASSERT_NE(target, nullptr);
    const int scroll = View().verticalScrollBar()->value();

    Click(spot);
    EXPECT_EQ(DoneTasks(), std::vector<std::string>{target->GetName()});
    EXPECT_EQ(View().verticalScrollBar()->value(), scroll) << "the view must not move under the pointer";
    EXPECT_EQ(TaskAt(spot), target);
    EXPECT_EQ(controller->GetFocusedTask(), target);

    Click(spot);
    EXPECT_TRUE(DoneTasks().empty()) << DoneTasks().front();
    EXPECT_EQ(View().verticalScrollBar()->value(), scroll);
}

INSTANTIATE_TEST_SUITE_P(DepthAndAction, GridClickTest,
                         ::testing::Combine(::testing::Values(1, 2),
                                            ::testing::Values(TBefore::Nothing, TBefore::DuplicateTask,
                                                              TBefore::DeleteAnsweredNo)));

} // namespace
} // namespace orlo::test
