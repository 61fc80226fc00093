// Cells that the grid cuts off tell their full text in a tooltip; the Info column's image
// names its flags.

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QTest>
#include <QHeaderView>
#include <QToolTip>

#include "TaskViewFixture.h"
#include "model/tasks/TMTaskTypes.h"

namespace orlo::test {
namespace {

class GridToolTipTest : public TaskViewFixture {
protected:
    // Returns the tooltip shown over the middle of the task's first text line in that column, or
    // an empty text when none appears.
    QString ToolTipAt(ITMTask* task, int column)
    {
        // Waits until the old tooltip is really gone, so that a leftover text cannot pass for the
        // new one.
        QToolTip::hideText(); // hidden a moment later, not at once
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QRect cell = View().visualRect(RowOf(task).siblingAtColumn(column));
        const QPoint at(cell.center().x(), cell.top() + View().cellHeight() / 2);
        // Sends the ToolTip help event that hovering would produce, so no real pointer or hover
        // delay is needed.
        QHelpEvent event(QEvent::ToolTip, at, View().viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(View().viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(GridToolTipTest, aCutOffCellShowsItsFullTextAndAFittingOneNone)
{
    const std::string longName = "Ring the plumber about the leaking tap in the upstairs bathroom before Friday";
    ITMTask* cut = AddTask(longName);
    ITMTask* fits = AddTask("Tea");
    const int name = Column(TaskColumn::Name);
    // At 120 pixels the long name is cut off while "Tea" fits.
    View().header()->resizeSection(name, 120);
    EXPECT_EQ(ToolTipAt(cut, name).toStdString(), longName);
    EXPECT_EQ(ToolTipAt(fits, name), "");
}

TEST_F(GridToolTipTest, theInfoImageNamesItsFlags)
{
    ITMTask* task = AddTask("With a note and a link");
    {
        TTMUpdateBracket bracket(facade);
        task->SetNote({"a note"});
        task->SetURL("https://example.org");
        manager.NotifyChanged(task);
    }
    const int info = Column(TaskColumn::InfoFlags);
    ASSERT_GE(info, 0);
    // Shows the section first so that the cell has an area to point at.
    View().header()->showSection(info);
    EXPECT_EQ(ToolTipAt(task, info), "Note, Hyperlink");
}

} // namespace
} // namespace orlo::test
