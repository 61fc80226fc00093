/*
 * Builds the task grid's column setup from the task column catalogue. Both functions walk the
 * catalogue in the same order and skip the same rows (those without a grid name), so the i-th
 * column number belongs to the i-th grid column.
 */
#include "controllers/taskview/TaskGridBinding.h"

#include "controllers/taskview/TaskColumnCatalogue.h"

namespace orlo {

std::vector<std::int32_t> TaskGridColumnNumbers()
{
    std::vector<std::int32_t> numbers;
    for (const TTaskColumnInfo& row : TaskColumnCatalogue())
        if (row.GridName)
            numbers.push_back(row.Number);
    return numbers;
}

DataGridColumnList TaskGridColumns()
{
    DataGridColumnList columns;
    for (const TTaskColumnInfo& row : TaskColumnCatalogue()) {
        if (!row.GridName)
            continue;
        DataGridColumn column;
        column.name = QString::fromLatin1(row.GridName);
        column.kind = row.Kind;
        // Any filter kind other than None only turns on the filter button.
        column.filterButton = row.Filter != TTaskColumnFilter::None;
        column.groupable = row.Groupable;
        column.sortable = row.Sortable;
        column.fixedWidth = row.FixedWidth;
        column.visible = row.Visible;
        column.width = row.Width;
        column.alignment = row.Alignment;
        column.footerSummary = row.Footer;
        columns.push_back(column);
    }
    return columns;
}

} // namespace orlo
