#pragma once

#include "controllers/taskview/TMTaskDataSource.h"

// The task grid as the main window shows it: the column binding, the note as the preview
// line, incremental search in the names, durations in the footer and group summaries in the
// chosen duration format; and the view options applied to grid and data source.

namespace orlo {

class DataGrid;
class TTMTaskViewController;

// Binds the controller's data source to the grid with the task grid's columns.
void BindTaskGrid(DataGrid& grid, TTMTaskViewController& controller);

struct TTaskGridViewOptions {
    TTaskViewOptions Cells;
    int RowHeight = 0; // 0: the font decides
};

// Row height, note display, strike-out and duration format; then the grid reloads.
void ApplyTaskGridViewOptions(DataGrid& grid, TTMTaskViewController& controller, const TTaskGridViewOptions& options);

} // namespace orlo
