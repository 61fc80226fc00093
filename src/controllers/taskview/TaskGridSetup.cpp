/*
 * Connects the task grid to the task view controller and pushes view options into the grid, the
 * data source and the task manager. BindTaskGrid runs once. ApplyTaskGridViewOptions may run again
 * whenever the options change. Both install the footer and group-summary formatters for the two
 * duration columns.
 */
#include "controllers/taskview/TaskGridSetup.h"

#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "controllers/taskview/TaskDragData.h"
#include "controllers/taskview/TaskGridBinding.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"
#include "widgets/datagrid/DataGrid.h"

namespace orlo {

namespace {

void SetDurationFormatters(DataGrid& grid, const TTMTaskDataSource& source, std::uint8_t format)
{
    // A column that is not in the grid (ColumnOf below zero) gets no formatter. The format is
    // captured by value, so a later call replaces the formatter rather than changing it.
    for (std::int32_t number : {TaskColumn::EstimatedTime, TaskColumn::ActualTime}) {
        const int column = source.ColumnOf(number);
        if (column >= 0)
            grid.setSummaryFormatter(
                column, [format](double value) { return QString::fromStdString(FormatDuration(format, value)); });
    }
}

} // namespace

void BindTaskGrid(DataGrid& grid, TTMTaskViewController& controller)
{
    grid.setColumns(TaskGridColumns());
    controller.SetTaskGridView(&grid);
    const TTMTaskDataSource& source = controller.GetTaskDataSource();
    grid.setPreviewColumn(source.ColumnOf(TaskColumn::Note));
    grid.setSearchColumn(source.ColumnOf(TaskColumn::Name));
    SetDurationFormatters(grid, source, source.GetOptions().RoundEA);
    // Selected rows may be dragged onto a category of the category tree.
    TaskDragData::EnableTaskRowDrag(grid, source);
}

void ApplyTaskGridViewOptions(DataGrid& grid, TTMTaskViewController& controller, const TTaskGridViewOptions& options)
{
    TTMTaskDataSource& source = controller.GetTaskDataSource();
    source.SetOptions(options.Cells);
    // The tasks' own duration texts (exports, the command-line tool) follow the same format.
    controller.GetTaskManager().SetDurationFormat(options.Cells.RoundEA);
    grid.setRowHeight(options.RowHeight);
    SetDurationFormatters(grid, source, options.Cells.RoundEA);
    // The summaries are invalidated so they are recomputed with the new formatters, and then the
    // controller reloads the rows.
    grid.summaries()->invalidate();
    controller.Refresh();
}

} // namespace orlo
