// The column catalogue as its readers see it: the options' default column list, the grid's
// default columns and their captions, and filter buttons that write conditions the filter
// knows.

#include "TaskViewFixture.h"

#include <set>

#include "controllers/taskview/TaskColumnCatalogue.h"
#include "controllers/taskview/TaskColumnList.h"
#include "controllers/taskview/TaskGridBinding.h"
#include "model/filters/ITMFilter.h"

namespace orlo::test {

using TaskColumnCatalogueGridTest = TaskViewFixture;

// Pins the options' default list: 22 columns in display order, each with a number, caption and
// alignment, and all visible. The numbers follow no sequence, so a column's position and its
// number must not be confused.
TEST(TaskColumnCatalogueTest, defaultColumnList_hasTheTwentyTwoColumnsInOrder)
{
    struct Entry {
        std::int32_t number;
        const char* caption;
        std::uint8_t alignment;
    };
    constexpr auto L = TTaskColumn::Left, R = TTaskColumn::Right, C = TTaskColumn::Center;
    const Entry expected[] = {
        {0, "ID", C},
        {5, "Done", C},
        {21, "State", C},
        {1, "Name", L},
        {3, "Priority", C},
        {24, "Estimated Time", C},
        {25, "Actual Time", C},
        {4, "Due Date&Time", C},
        {12, "Time Left", R},
        {13, "Status", C},
        {11, "Complete", R},
        {19, "Resource(s)", L},
        {20, "Resource Department(s)", L},
        {6, "Category", L},
        {14, "Hyperlink", L},
        {15, "Date Created", C},
        {16, "Date Opened", C},
        {17, "Date Completed", C},
        {18, "Date Last Modified", C},
        {2, "Note", L},
        {22, "Due Date", C},
        {23, "Days Left", R},
    };
    const TTaskColumnList list;
    // Asserting the count first keeps the loop from reading past the end of expected.
    ASSERT_EQ(list.Count(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < list.Count(); ++i) {
        const TTaskColumn& column = *list.GetColumn(i);
        const Entry& entry = expected[i];
        EXPECT_EQ(column.ColumnId, entry.number) << i;
        EXPECT_EQ(column.Caption, entry.caption) << i;
        EXPECT_EQ(column.Alignment, entry.alignment) << i;
        EXPECT_TRUE(column.Visible) << i;
    }
}

// The grid uses its own 20 columns rather than the 22 of the options list. Some of them are hidden
// by default, and filter buttons appear only on the priority, status and date columns.
TEST_F(TaskColumnCatalogueGridTest, gridColumns_comeInTheirDefaultOrderWithTheirCaptions)
{
    struct Entry {
        std::int32_t number;
        const char* caption;
        bool visible;
        bool filterButton;
    };
    const Entry expected[] = {
        {TaskColumn::Done, "Done", true, false},
        {TaskColumn::InfoFlags, "Info", true, false},
        {TaskColumn::Name, "Name", true, false},
        {TaskColumn::Priority, "Priority", true, true},
        {TaskColumn::DueDateTime, "Due Date&Time", true, true},
        {TaskColumn::DueDate, "Due Date", false, true},
        {TaskColumn::DaysLeft, "Days Left", false, false},
        {TaskColumn::TimeLeft, "Time Left", true, false},
        {TaskColumn::Status, "Status", true, true},
        {TaskColumn::Complete, "Complete", true, false},
        {TaskColumn::ReminderTime, "Reminder Time", false, false},
        {TaskColumn::Note, "Note", false, false},
        {TaskColumn::CategoryId, "Category", true, false},
        {TaskColumn::Hyperlink, "Hyperlink", true, false},
        {TaskColumn::DateCreated, "Date Created", false, true},
        {TaskColumn::DateOpened, "Date Opened", false, true},
        {TaskColumn::DateCompleted, "Date Completed", false, true},
        {TaskColumn::DateModified, "Date Last Modified", true, true},
        {TaskColumn::EstimatedTime, "Estimated Time", true, false},
        {TaskColumn::ActualTime, "Actual Time", false, false},
    };
    const DataGridColumnList columns = TaskGridColumns();
    const TTMTaskDataSource& source = controller->GetTaskDataSource();
    ASSERT_EQ(columns.size(), std::size(expected));
    ASSERT_EQ(source.columnCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < source.columnCount(); ++i) {
        const Entry& entry = expected[i];
        const DataGridColumn& column = columns[static_cast<std::size_t>(i)];
        // ColumnNumber maps a grid position back to its catalogue number, and the header at that
        // position must show the matching caption.
        EXPECT_EQ(source.ColumnNumber(i), entry.number) << i;
        EXPECT_EQ(source.headerData(i, Qt::Horizontal).toString().toStdString(), entry.caption) << i;
        EXPECT_EQ(column.visible, entry.visible) << i;
        EXPECT_EQ(column.filterButton, entry.filterButton) << i;
    }
    // Names are what saved layouts refer to: one column each.
    std::set<QString> names;
    // insert(...).second is false for a repeated name, and the message then names the offending
    // column.
    for (const DataGridColumn& column : columns)
        EXPECT_TRUE(names.insert(column.name).second) << column.name.toStdString();
}

TEST_F(TaskColumnCatalogueGridTest, everyFilterButton_writesAFieldTheFilterKnows)
{
    // Walks the whole catalogue. A filter kind and a filter key must come together, and a column
    // with a button needs a grid name and a key that the filter structure can find.
    for (const TTaskColumnInfo& column : TaskColumnCatalogue()) {
        const bool hasButton = column.Filter != TTaskColumnFilter::None;
        EXPECT_EQ(hasButton, column.FilterKey != nullptr) << column.Number;
        if (hasButton) {
            EXPECT_NE(column.GridName, nullptr) << column.Number;
            EXPECT_NE(facade.GetFilterStruct().Find(column.FilterKey), nullptr) << column.FilterKey;
        }
        // TaskColumnInfo must return the catalogue row itself, so this address comparison also
        // proves that no two rows share a number.
        EXPECT_EQ(&TaskColumnInfo(column.Number), &column) << "one row per number: " << column.Number;
    }
    // Number 10 has a row but no cell text, and an unknown number such as 99 still yields a row,
    // one without a grid name, instead of failing.
    EXPECT_EQ(TaskColumnInfo(10).Text, TTaskCellText::None);
    EXPECT_EQ(TaskColumnInfo(99).GridName, nullptr);
}

} // namespace orlo::test
