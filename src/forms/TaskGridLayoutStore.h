#pragma once

// The task grid's column arrangement kept in the database's column-layout store: the current
// layout of the task view, so that it travels with the database and survives every run.

namespace orlo {

class TaskGrid;
class TSTColumnListList;

// Arranges the grid as the current task-view layout says; nothing when there is none.
void RestoreTaskGridLayout(TaskGrid& grid, TSTColumnListList& layouts);
// Writes the grid's arrangement into the current task-view layout, creating "Default" as the
// current layout when the store has none.
void StoreTaskGridLayout(const TaskGrid& grid, TSTColumnListList& layouts);

} // namespace orlo
