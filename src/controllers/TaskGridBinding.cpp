/*
 * Builds the task grid's column table once and serves it from then on. Each row ties a stable
 * layout name and a caption to a task column number and to the grid's settings for that column:
 * cell kind, default visibility and width, filter button, grouping, sorting, fixed width,
 * alignment and footer summary. The other functions all read the same cached table. So the column
 * numbers, the grid columns and the lookup share one order, and position i means the same column
 * in each.
 */
#include "controllers/TaskGridBinding.h"

#include "controllers/TaskColumnNumbers.h"

namespace orlo {

namespace {

// One literal row of the table. The initialisers below are positional, so their order must match
// these fields and the column comment above the rows.
struct TColumnRow {
    const char* name;
    const char* caption;
    std::int32_t number;
    TaskGridCellKind kind;
    bool visible;
    int width;
    bool filter;
    bool groupable;
    bool sortable;
    bool fixedWidth;
    Qt::Alignment alignment;
    TaskGridSummaryKind footer;
};

// Every alignment also centres vertically; only the horizontal part differs.
constexpr Qt::Alignment L = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment C = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter;
using K = TaskGridCellKind;
using S = TaskGridSummaryKind;

std::vector<TTaskGridColumnBinding> Build()
{
    const TColumnRow rows[] = {
        // name                 caption                 number                     kind          vis    w    filt   group  sort   fixed  align footer
        {"TasksDone", "Done", TaskColumn::Done, K::CheckBox, true, 55, false, false, true, true, C, S::None},
        {"TaskState", "Info", TaskColumn::InfoFlags, K::Image, true, 66, false, false, true, false, C, S::None},
        {"TasksName", "Name", TaskColumn::Name, K::Text, true, 260, false, true, true, false, L, S::Count},
        {"TasksPriority", "Priority", TaskColumn::Priority, K::ImageText, true, 90, true, true, true, false, L, S::None},
        {"TasksDueDateTime", "Due Date&Time", TaskColumn::DueDateTime, K::Text, true, 130, true, true, true, false, C, S::None},
        {"TasksDueDate", "Due Date", TaskColumn::DueDate, K::Text, false, 90, true, true, true, false, C, S::None},
        {"TasksDaysLeft", "Days Left", TaskColumn::DaysLeft, K::Text, false, 70, false, true, true, false, R, S::None},
        {"TaskLeftTime", "Time Left", TaskColumn::TimeLeft, K::Text, true, 90, false, true, true, false, R, S::None},
        {"TaskStatus", "Status", TaskColumn::Status, K::ImageText, true, 100, true, true, true, false, L, S::None},
        {"TaskComplete", "Complete", TaskColumn::Complete, K::Progress, true, 80, false, false, true, false, C, S::None},
        {"TasksReminderTime", "Reminder Time", TaskColumn::ReminderTime, K::Text, false, 130, false, true, true, false, C, S::None},
        {"TasksNote", "Note", TaskColumn::Note, K::Text, false, 200, false, true, false, false, L, S::None},
        {"TaskCategory", "Category", TaskColumn::CategoryId, K::ImageText, true, 120, false, true, true, false, L, S::None},
        {"TaskHyperlink", "Hyperlink", TaskColumn::Hyperlink, K::Hyperlink, true, 120, false, true, true, false, L, S::None},
        {"TaskDateCreated", "Date Created", TaskColumn::DateCreated, K::Text, false, 130, true, true, true, false, C, S::None},
        {"TaskDateOpened", "Date Opened", TaskColumn::DateOpened, K::Text, false, 130, true, true, true, false, C, S::None},
        {"TaskDateCompleted", "Date Completed", TaskColumn::DateCompleted, K::Text, false, 130, true, true, true, false, C, S::None},
        {"TaskDateLastModified", "Date Last Modified", TaskColumn::DateModified, K::Text, true, 130, true, true, true, false, C, S::None},
        {"TaskEstimatedTime", "Estimated Time", TaskColumn::EstimatedTime, K::Text, true, 100, false, true, true, false, C, S::Sum},
        {"TaskActualTime", "Actual Time", TaskColumn::ActualTime, K::Text, false, 100, false, true, true, false, C, S::Sum},
    };
    // The row's name becomes both the binding's Name and the grid column's name, so saved layouts
    // and the grid refer to a column by the same text.
    std::vector<TTaskGridColumnBinding> table;
    for (const TColumnRow& row : rows) {
        TaskGridColumn column;
        column.name = QString::fromLatin1(row.name);
        column.kind = row.kind;
        column.filterButton = row.filter;
        column.groupable = row.groupable;
        column.sortable = row.sortable;
        column.fixedWidth = row.fixedWidth;
        column.visible = row.visible;
        column.width = row.width;
        column.alignment = row.alignment;
        column.footerSummary = row.footer;
        table.push_back({column.name, QString::fromLatin1(row.caption), row.number, column});
    }
    return table;
}

} // namespace

const std::vector<TTaskGridColumnBinding>& TaskGridBinding()
{
    // The table is built on the first call only. The language makes this initialisation happen
    // once even with concurrent callers, and the returned reference stays valid for the rest of
    // the program.
    static const std::vector<TTaskGridColumnBinding> table = Build();
    return table;
}

// The numbers come in table order, so entry i is the task column number behind model column i.
std::vector<std::int32_t> TaskGridColumnNumbers()
{
    std::vector<std::int32_t> numbers;
    for (const auto& binding : TaskGridBinding())
        numbers.push_back(binding.Number);
    return numbers;
}

// These are copies of the grid settings in table order; changing them leaves the cached table as
// it was.
TaskGridColumnList TaskGridColumns()
{
    TaskGridColumnList columns;
    for (const auto& binding : TaskGridBinding())
        columns.push_back(binding.Column);
    return columns;
}

// A linear search that returns the first match. With the twenty rows above, TaskColumn::Done gives
// 0 and TaskColumn::ActualTime gives 19. TaskColumn::RowNumber has no row, so it gives -1.
int TaskGridColumnOf(std::int32_t number)
{
    const auto& table = TaskGridBinding();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Number == number)
            return static_cast<int>(i);
    return -1;
}

} // namespace orlo
