#pragma once

#include <cstdint>
#include <vector>

#include "widgets/datagrid/DataGridColumn.h"

// The task grid's columns as the column catalogue gives them: the data source answers the
// grid's model columns in this order; the main window hands the same columns to the grid.

namespace orlo {

// The task column numbers of the grid's columns, in their default order.
std::vector<std::int32_t> TaskGridColumnNumbers();
// The grid's view of them (names, kinds, widths, visibility, filter buttons, footer).
DataGridColumnList TaskGridColumns();

} // namespace orlo
