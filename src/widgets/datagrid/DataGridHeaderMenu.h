#pragma once

class QMenu;

// The context menus of the task grid: the header's (sorting, grouping, group-by box, footers,
// alignment, removing and choosing columns, best fit) and the footer's (the summary kind of a
// column). Both are deleted when closed.

namespace orlo {

class TaskGrid;

QMenu* createHeaderMenu(TaskGrid& grid, int column);
QMenu* createFooterMenu(TaskGrid& grid, int column);

} // namespace orlo
