#pragma once

class QMenu;

// The context menus of the task grid: the header's (sorting, grouping, group-by box, footers,
// alignment, removing and choosing columns, best fit) and the footer's (the summary kind of a
// column). Both are deleted when closed.

namespace orlo {

class DataGrid;

QMenu* createHeaderMenu(DataGrid& grid, int column);
QMenu* createFooterMenu(DataGrid& grid, int column);

} // namespace orlo
