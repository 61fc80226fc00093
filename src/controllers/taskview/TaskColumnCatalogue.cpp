/*
 * Holds every task column's settings in one constant table and answers lookups on it by column
 * number. TaskColumnCatalogue hands out the whole table in its written order: the twenty grid
 * columns first, then five rows that only the column list or the data source use. TaskColumnInfo
 * goes from a number to its row through an array indexed by number, built once on first use from
 * the same table. A number without a row, whether in the gap at 10 or out of range, gets a
 * default-constructed row.
 */
#include "controllers/taskview/TaskColumnCatalogue.h"

#include <array>

#include "controllers/taskview/TaskColumnList.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "model/filters/TMFilterKeys.h"

namespace orlo {

namespace {

// L, C and R are the grid's cell alignments, always vertically centred; they fill the table's
// Alignment field.
constexpr Qt::Alignment L = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment C = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
// The List names fill ListAlignment, which is stored as a plain byte of TTaskColumn::TAlignment
// (Left 0, Right 1, Center 2) so the column list can copy it unchanged.
constexpr std::uint8_t ListLeft = TTaskColumn::Left;
constexpr std::uint8_t ListRight = TTaskColumn::Right;
constexpr std::uint8_t ListCenter = TTaskColumn::Center;
using K = DataGridCellKind;
using S = DataGridSummaryKind;
using T = TTaskCellText;
using O = TTaskCellOrder;
using I = TTaskCellImage;
using F = TTaskColumnFilter;

// Each row on three lines:
//   number, grid caption, list position, list caption, list alignment,
//   grid name, cell kind, visible, width, groupable, sortable, fixed width, alignment, footer, editable,
//   text, order, image, red when overdue, filter, filter key.
constexpr TTaskColumnInfo Catalogue[] = {
    {TaskColumn::Done, "Done", 1, "Done", ListCenter,
     "TasksDone", K::CheckBox, true, 55, false, true, true, C, S::None, true,
     T::None, O::Flag, I::None, false, F::None, nullptr},
    {TaskColumn::InfoFlags, "Info", 2, "State", ListCenter,
     "TaskState", K::Image, true, 66, false, true, false, C, S::None, false,
     T::None, O::Value, I::InfoFlags, false, F::None, nullptr},
    {TaskColumn::Name, "Name", 3, "Name", ListLeft,
     "TasksName", K::Text, true, 260, true, true, false, L, S::Count, false,
     T::Plain, O::Value, I::None, false, F::None, nullptr},
    {TaskColumn::Priority, "Priority", 4, "Priority", ListCenter,
     "TasksPriority", K::ImageText, true, 90, true, true, false, L, S::None, false,
     T::PriorityName, O::Value, I::Priority, false, F::Priorities, FilterKey::Priority},
    {TaskColumn::DueDateTime, "Due Date&Time", 7, "Due Date&Time", ListCenter,
     "TasksDueDateTime", K::Text, true, 130, true, true, false, C, S::None, false,
     T::DateTime, O::Day, I::None, false, F::Periods, FilterKey::DueDate},
    {TaskColumn::DueDate, "Due Date", 20, "Due Date", ListCenter,
     "TasksDueDate", K::Text, false, 90, true, true, false, C, S::None, false,
     T::Date, O::Day, I::None, false, F::Periods, FilterKey::DueDate},
    {TaskColumn::DaysLeft, "Days Left", 21, "Days Left", ListRight,
     "TasksDaysLeft", K::Text, false, 70, true, true, false, R, S::None, false,
     T::Plain, O::Value, I::None, true, F::None, nullptr},
    {TaskColumn::TimeLeft, "Time Left", 8, "Time Left", ListRight,
     "TaskLeftTime", K::Text, true, 90, true, true, false, R, S::None, false,
     T::TimeLeft, O::TimeLeft, I::None, true, F::None, nullptr},
    {TaskColumn::Status, "Status", 9, "Status", ListCenter,
     "TaskStatus", K::ImageText, true, 100, true, true, false, L, S::None, false,
     T::StatusName, O::Value, I::Status, false, F::Statuses, FilterKey::Status},
    {TaskColumn::Complete, "Complete", 10, "Complete", ListRight,
     "TaskComplete", K::Progress, true, 80, false, true, false, C, S::None, false,
     T::Percent, O::Value, I::None, false, F::None, nullptr},
    {TaskColumn::ReminderTime, "Reminder Time", -1, "", ListLeft,
     "TasksReminderTime", K::Text, false, 130, true, true, false, C, S::None, false,
     T::LocaleDateTime, O::Day, I::None, false, F::None, nullptr},
    {TaskColumn::Note, "Note", 19, "Note", ListLeft,
     "TasksNote", K::Text, false, 200, true, false, false, L, S::None, false,
     T::NotePlainText, O::Value, I::None, false, F::None, nullptr},
    // The grid's category column shows the category by its identity; the list's by its name.
    {TaskColumn::CategoryId, "Category", -1, "", ListLeft,
     "TaskCategory", K::ImageText, true, 120, true, true, false, L, S::None, false,
     T::CategoryName, O::CategoryTree, I::Category, false, F::None, nullptr},
    {TaskColumn::Hyperlink, "Hyperlink", 14, "Hyperlink", ListLeft,
     "TaskHyperlink", K::Hyperlink, true, 120, true, true, false, L, S::None, false,
     T::Plain, O::Value, I::None, false, F::None, nullptr},
    {TaskColumn::DateCreated, "Date Created", 15, "Date Created", ListCenter,
     "TaskDateCreated", K::Text, false, 130, true, true, false, C, S::None, false,
     T::DateTime, O::Day, I::None, false, F::Periods, FilterKey::DateCreated},
    {TaskColumn::DateOpened, "Date Opened", 16, "Date Opened", ListCenter,
     "TaskDateOpened", K::Text, false, 130, true, true, false, C, S::None, false,
     T::DateTime, O::Day, I::None, false, F::Periods, FilterKey::DateOpened},
    {TaskColumn::DateCompleted, "Date Completed", 17, "Date Completed", ListCenter,
     "TaskDateCompleted", K::Text, false, 130, true, true, false, C, S::None, false,
     T::DateTime, O::Day, I::None, false, F::Periods, FilterKey::DateCompleted},
    {TaskColumn::DateModified, "Date Last Modified", 18, "Date Last Modified", ListCenter,
     "TaskDateLastModified", K::Text, true, 130, true, true, false, C, S::None, false,
     T::DateTime, O::Day, I::None, false, F::Periods, FilterKey::DateModified},
    {TaskColumn::EstimatedTime, "Estimated Time", 5, "Estimated Time", ListCenter,
     "TaskEstimatedTime", K::Text, true, 100, true, true, false, C, S::Sum, false,
     T::Duration, O::Value, I::None, false, F::None, nullptr},
    {TaskColumn::ActualTime, "Actual Time", 6, "Actual Time", ListCenter,
     "TaskActualTime", K::Text, false, 100, true, true, false, C, S::Sum, false,
     T::Duration, O::Value, I::None, false, F::None, nullptr},

    // Not in the grid.
    {TaskColumn::RowNumber, "", 0, "ID", ListCenter,
     nullptr, K::Text, false, 0, false, false, false, L, S::None, false,
     T::None, O::Value, I::None, false, F::None, nullptr},
    {TaskColumn::CategoryName, "", 13, "Category", ListLeft,
     nullptr, K::Text, false, 0, false, false, false, L, S::None, false,
     T::CategoryName, O::CategoryTree, I::Category, false, F::None, nullptr},
    {TaskColumn::ReminderSet, "", -1, "", ListLeft,
     nullptr, K::Text, false, 0, false, false, false, L, S::None, false,
     T::None, O::Flag, I::None, false, F::None, nullptr},
    // The resources have no value in the data source yet; the list keeps their visibility.
    {TaskColumn::Resources, "", 11, "Resource(s)", ListLeft,
     nullptr, K::Text, false, 0, false, false, false, L, S::None, false,
     T::None, O::Value, I::None, false, F::None, nullptr},
    {TaskColumn::ResourceDepartments, "", 12, "Resource Department(s)", ListLeft,
     nullptr, K::Text, false, 0, false, false, false, L, S::None, false,
     T::None, O::Value, I::None, false, F::None, nullptr},
};

// This must stay the largest Number in the table, because the lookup array has HighestNumber + 1
// slots (26) and the build loop indexes it by each row's Number without checking the range.
constexpr std::int32_t HighestNumber = TaskColumn::ActualTime;

} // namespace

// The span covers the whole array in table order, so readers that need another order, such as the
// column list, sort it themselves.
std::span<const TTaskColumnInfo> TaskColumnCatalogue()
{
    return Catalogue;
}

// Used for every cell the grid paints, so the lookup is one range check and one array read.
const TTaskColumnInfo& TaskColumnInfo(std::int32_t number)
{
    // The fallback row has Number -1, empty captions, no grid name, ListPosition -1 and no filter
    // key, so callers can read its fields without checking for null.
    static const TTaskColumnInfo none;
    // Asked for every cell the grid paints: one step from number to row.
    static const auto byNumber = [] {
        // Value-initialised to null pointers, so a number that no row carries stays null; slot 10
        // is the only one left empty, since the other 25 numbers from 0 to 25 each appear once.
        std::array<const TTaskColumnInfo*, HighestNumber + 1> rows{};
        // Each row stores its own address under its Number; if two rows shared a number, the later
        // one would win.
        for (const TTaskColumnInfo& row : Catalogue)
            rows[static_cast<std::size_t>(row.Number)] = &row;
        // The lambda runs once, when the static is first initialised, and C++ makes that
        // initialisation happen only once even across threads.
        return rows;
    }();
    // The bounds are checked before indexing: -1 and 26 both return the empty row.
    if (number < 0 || number > HighestNumber)
        return none;
    // Example: number 10 is within range but byNumber[10] is null, so the next line returns the
    // empty row.
    const TTaskColumnInfo* row = byNumber[static_cast<std::size_t>(number)];
    return row ? *row : none;
}

} // namespace orlo
