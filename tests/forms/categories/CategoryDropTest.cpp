/*
 * Tests dropping task drag data onto the category tree panel. Each test builds categories and
 * tasks in the fixture model and encodes task identity texts with TaskDragData, either directly or
 * through the task grid's model. It then sends enter, move and drop events to the tree's viewport
 * at one point. The events' accepted flags show whether the tree took the drag, and the tasks'
 * category names show whether they moved. The refused cases are empty space, data of another kind
 * and identities that match no task, and a last test checks TaskDragData on its own.
 */
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include "CategoryViewFixture.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskDragData.h"
#include "controllers/taskview/TaskGridSetup.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo::test {
namespace {

class CategoryDropTest : public CategoryViewFixture {
protected:
    // The accepted flags read back from the move and drop events after the view has handled them.
    struct TDrop {
        bool MoveAccepted;
        bool DropAccepted;
    };

    // Drags `data` into the tree's viewport, over `pos`, and drops it there, as Qt delivers a
    // drag from the task grid.
    TDrop DragAndDrop(const QMimeData& data, const QPoint& pos)
    {
        QWidget* viewport = View().viewport();
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent in the order a real drag arrives, enter then move then drop; sendEvent handles each
        // one before the next is built.
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // Unlike the other two events, QDropEvent takes its position as a QPointF.
        QDropEvent drop(QPointF(pos), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        // The view marks each event accepted or ignored while it handles it, so isAccepted read
        // after sendEvent is the view's answer.
        return {move.isAccepted(), drop.isAccepted()};
    }
    // The centre of the category's row rectangle, so the position falls inside that row.
    QPoint CentreOf(const ITMCategory* category) { return View().visualRect(RowOf(category)).center(); }
    std::string CategoryOf(const ITMTask* task) { return task->GetCategory()->GetName(); }
    ITMTaskManager& manager() { return tasks; }
};

TEST_F(CategoryDropTest, twoTasksDroppedOnACategory_moveThere)
{
    ITMCategory* work = AddCategory("Work");
    AddCategory("Home");
    ITMTask* first = AddTask("first", myTasks);
    ITMTask* second = AddTask("second", myTasks);
    ITMTask* third = AddTask("third", myTasks);
    // Only the first two tasks are encoded; the third must keep its category.
    std::unique_ptr<QMimeData> data(TaskDragData::Encode({first->GetIDString(), second->GetIDString()}));

    const TDrop drop = DragAndDrop(*data, CentreOf(work));

    EXPECT_TRUE(drop.MoveAccepted);
    EXPECT_TRUE(drop.DropAccepted);
    EXPECT_EQ(CategoryOf(first), "Work");
    EXPECT_EQ(CategoryOf(second), "Work");
    EXPECT_EQ(CategoryOf(third), "My Tasks");
    // The node dropped on has the focus, and the counts follow the tasks.
    EXPECT_EQ(SelectedName(), "Work");
    // The Total column follows the move: Work now counts both moved tasks and My Tasks only the
    // third.
    EXPECT_EQ(RowOf(work).siblingAtColumn(TCategoryTreeModel::ColumnTotal).data().toInt(), 2);
    EXPECT_EQ(RowOf(myTasks).siblingAtColumn(TCategoryTreeModel::ColumnTotal).data().toInt(), 1);
}

TEST_F(CategoryDropTest, twoTasksDraggedFromTheGrid_moveToTheCategoryDroppedOn)
{
    ITMCategory* work = AddCategory("Work");
    ITMTask* first = AddTask("first", myTasks);
    ITMTask* second = AddTask("second", myTasks);
    ITMTask* third = AddTask("third", myTasks);
    TTMTaskViewController taskView(nullptr, facade);
    DataGrid grid;
    BindTaskGrid(grid, taskView);
    grid.resize(800, 400);
    grid.show();
    // Selects the first and third tasks and leaves the second out, so the drag must carry exactly
    // two tasks.
    taskView.RestoreSelection({first, third}, false);

    // What the grid's view hands to a drag: its selected, draggable cells as MIME data.
    QAbstractItemView& view = *grid.view();
    // Picks indexes the way an item view does before it starts a drag: selected indexes whose
    // flags allow dragging.
    QModelIndexList dragged;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
        if (view.model()->flags(index).testFlag(Qt::ItemIsDragEnabled))
            dragged.append(index);
    ASSERT_FALSE(dragged.isEmpty());
    EXPECT_TRUE(view.dragEnabled());
    EXPECT_EQ(view.model()->supportedDragActions(), Qt::CopyAction);
    std::unique_ptr<QMimeData> data(view.model()->mimeData(dragged));
    ASSERT_NE(data, nullptr);
    // The data must decode to the two selected tasks, one identity each.
    EXPECT_EQ(TaskDragData::Decode(data.get()).size(), 2u);

    const TDrop drop = DragAndDrop(*data, CentreOf(work));

    EXPECT_TRUE(drop.DropAccepted);
    EXPECT_EQ(CategoryOf(first), "Work");
    EXPECT_EQ(CategoryOf(second), "My Tasks");
    EXPECT_EQ(CategoryOf(third), "Work");
    // The drop moves tasks and adds none, even though the grid offers only CopyAction.
    EXPECT_EQ(manager().GetCount(), 3u);
}

TEST_F(CategoryDropTest, dropOnEmptySpace_isRefused)
{
    AddCategory("Work");
    ITMTask* task = AddTask("task", myTasks);
    std::unique_ptr<QMimeData> data(TaskDragData::Encode({task->GetIDString()}));
    // 5 pixels above the viewport's bottom edge, below the few rows the fixture shows; the
    // assertion checks that no index lies there.
    const QPoint belowRows(20, View().viewport()->height() - 5);
    ASSERT_FALSE(View().indexAt(belowRows).isValid());

    const TDrop drop = DragAndDrop(*data, belowRows);

    // The tree refuses at the move event already, not only at the drop.
    EXPECT_FALSE(drop.MoveAccepted);
    EXPECT_FALSE(drop.DropAccepted);
    EXPECT_EQ(CategoryOf(task), "My Tasks");
}

TEST_F(CategoryDropTest, otherDataOrUnknownTasks_changeNothing)
{
    ITMCategory* work = AddCategory("Work");
    ITMTask* task = AddTask("task", myTasks);
    // Plain text that holds a task's identity is not task drag data, so the drop is refused.
    QMimeData text;
    text.setText(QString::fromStdString(task->GetIDString()));
    EXPECT_FALSE(DragAndDrop(text, CentreOf(work)).DropAccepted);

    std::unique_ptr<QMimeData> unknown(TaskDragData::Encode({"{00000000-0000-0000-0000-000000000000}"}));
    // Whether this drop is accepted is not checked; no task may move and none may be added.
    DragAndDrop(*unknown, CentreOf(work));
    EXPECT_EQ(CategoryOf(task), "My Tasks");
    EXPECT_EQ(tasks.GetCount(), 1u);
}

TEST(TaskDragDataTest, identityTextsSurviveTheRoundTrip)
{
    const std::vector<std::string> ids = {"{11111111-2222-3333-4444-555555555555}",
                                          "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"};
    std::unique_ptr<QMimeData> data(TaskDragData::Encode(ids));
    EXPECT_TRUE(TaskDragData::CarriesTasks(data.get()));
    EXPECT_EQ(TaskDragData::Decode(data.get()), ids);
    QMimeData plain;
    plain.setText("x");
    // Decode gives an empty list both for data of another kind and for a null pointer.
    EXPECT_TRUE(TaskDragData::Decode(&plain).empty());
    EXPECT_TRUE(TaskDragData::Decode(nullptr).empty());
}

} // namespace
} // namespace orlo::test
