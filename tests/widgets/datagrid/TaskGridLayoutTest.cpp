// Saving and restoring the arrangement of the grid's columns as a column layout keeps it.

#include "GridFixture.h"
#include "widgets/datagrid/DataGridLayout.h"

namespace orlo {
namespace {

using test::GridTestModel;
using Sort = GroupingProxy::SortColumn;

// Uses the shared shown grid, so each test starts from gridColumns' arrangement with nothing
// grouped or sorted.
class TaskGridLayoutTest : public test::GridFixture {};

TEST_F(TaskGridLayoutTest, captureThenApply_restoresOrderVisibilityWidthGroupingAndSorting)
{
    const DataGridColumnLayout original = captureColumnLayout(grid);
    ASSERT_EQ(original.columns.size(), static_cast<std::size_t>(GridTestModel::ColumnCount));
    // Columns are captured in display position. Since nothing has moved, Note sits at its own
    // index and is recorded hidden, as gridColumns binds it.
    EXPECT_EQ(original.columns[GridTestModel::Note], (DataGridLayoutColumn{"Note", false, 100, -1}));

    grid.moveColumn(GridTestModel::Due, 1);
    grid.setColumnVisible(GridTestModel::Hyperlink, false);
    grid.setColumnVisible(GridTestModel::Note, true);
    grid.setColumnWidth(GridTestModel::Name, 230);
    grid.groupBy(GridTestModel::Category);
    grid.groupBy(GridTestModel::Priority);
    grid.setSortOrder(GridTestModel::Due, DataGridSortOrder::Descending);
    grid.setSortOrder(GridTestModel::Name, DataGridSortOrder::Ascending);
    const DataGridColumnLayout changed = captureColumnLayout(grid);
    // Due is at position 1 now, Name moved to 2: one line each, in priority order.
    EXPECT_EQ(changed.sortLines, (QStringList{"1=2", "2=1"}));
    // Position 1 now holds the moved Due column, recorded by its column name.
    EXPECT_EQ(changed.columns[1], (DataGridLayoutColumn{"DueDate", true, 100, -1}));

    // Applying the untouched layout must also clear grouping and sorting, because that layout
    // records none.
    applyColumnLayout(grid, original);
    EXPECT_EQ(captureColumnLayout(grid), original);
    EXPECT_TRUE(grid.groupColumns().empty());
    EXPECT_TRUE(grid.sorting().empty());

    // Restoring the changed layout rebuilds the grouping in its order and the sorting with Due
    // first.
    applyColumnLayout(grid, changed);
    EXPECT_EQ(captureColumnLayout(grid), changed);
    EXPECT_EQ(grid.groupColumns(), (std::vector<int>{GridTestModel::Category, GridTestModel::Priority}));
    EXPECT_EQ(grid.sorting(), (std::vector<Sort>{{GridTestModel::Due, DataGridSortOrder::Descending},
                                                 {GridTestModel::Name, DataGridSortOrder::Ascending}}));
}

TEST_F(TaskGridLayoutTest, apply_skipsUnknownColumnsAndBadSortLinesAndKeepsGroupSorting)
{
    grid.groupBy(GridTestModel::Category);
    grid.setSortOrder(GridTestModel::Category, DataGridSortOrder::Descending);
    grid.setSortOrder(GridTestModel::Priority, DataGridSortOrder::Ascending);
    DataGridColumnLayout layout = captureColumnLayout(grid);
    // A column name the grid does not have; applying must skip it rather than add it.
    layout.columns.insert(layout.columns.begin(), {"Gone", true, 80, -1});
    // Only " 2 = 2 " is readable, with its spaces tolerated. The others are dropped: a non-numeric
    // position, a missing '=', an unknown position, and an unknown order value.
    layout.sortLines = {"x=1", "3", "99=1", "4=7", " 2 = 2 "};
    // Applying replaces the ungrouped Priority sort with the layout's lines, but leaves the
    // grouped Category's descending order in front.
    applyColumnLayout(grid, layout);
    EXPECT_EQ(grid.findColumn("Gone"), -1);
    // The grouped column kept its order; only the readable line for position 2 was applied.
    const int atTwo = grid.columnAtPosition(2);
    EXPECT_EQ(grid.sorting(), (std::vector<Sort>{{GridTestModel::Category, DataGridSortOrder::Descending},
                                                 {atTwo, DataGridSortOrder::Descending}}));
}

} // namespace
} // namespace orlo
