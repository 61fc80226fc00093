// The sort arrows' priority numbers in the header count the header's own sorted columns only:
// a grouped column's order shows on its chip.

#include "GridFixture.h"
#include "widgets/datagrid/DataGridGroupBox.h"
#include "widgets/datagrid/DataGridHeader.h"

namespace orlo::test {
namespace {

class TaskGridHeaderBadgeTest : public GridFixture {
protected:
    void ClickHeader(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        DataGridHeader& header = *grid.header();
        const QPoint at(header.sectionViewportPosition(column) + 10, header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, modifiers, at);
    }
};

TEST_F(TaskGridHeaderBadgeTest, aGroupChipsOrderGivesTheHeaderNoNumber)
{
    grid.groupBy(GridTestModel::Category);
    ClickHeader(GridTestModel::Name);
    QTest::mouseClick(grid.groupBox(), Qt::LeftButton, Qt::NoModifier, grid.groupBox()->itemRect(0).center());
    ASSERT_EQ(grid.proxy()->sorting().size(), 2u) << "the chip click sorts the groups";
    EXPECT_EQ(grid.header()->sortBadge(GridTestModel::Name), "");

    // Two sorted columns in the header are numbered.
    ClickHeader(GridTestModel::Priority, Qt::ShiftModifier);
    EXPECT_EQ(grid.header()->sortBadge(GridTestModel::Name), "1");
    EXPECT_EQ(grid.header()->sortBadge(GridTestModel::Priority), "2");
}

} // namespace
} // namespace orlo::test
