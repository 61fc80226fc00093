#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "widgets/TaskGridColumn.h"

// Which task value each column of the task grid shows, with its caption, cell kind, default
// width and visibility, and whether it carries a filter button. The data source answers the
// grid's model columns in this order; the main window hands the same table to the grid.

namespace orlo {

struct TTaskGridColumnBinding {
    QString Name;        // stable name that saved column layouts refer to
    QString Caption;
    std::int32_t Number; // task column number
    TaskGridColumn Column;
};

// The task grid's columns in their default order.
const std::vector<TTaskGridColumnBinding>& TaskGridBinding();
// The task column numbers of the table, in order.
std::vector<std::int32_t> TaskGridColumnNumbers();
// The grid's view of the table (names, kinds, widths, visibility, filter buttons, footer).
TaskGridColumnList TaskGridColumns();
// The model column of a task column number in the table; -1 when it has none.
int TaskGridColumnOf(std::int32_t number);

} // namespace orlo
