#pragma once

#include <Qt>

// The item roles through which a data source feeds the task grid. The grid shows any flat model
// (one row per task, one column per grid column); what it needs beyond the ordinary display,
// decoration, check-state and foreground roles it reads through these.

namespace orlo::DataGridRole {

enum : int {
    // Identity text of the row (the task's GUID text). Asked of column 0; selection and focus
    // are kept by it across resets.
    Key = Qt::UserRole + 100,
    // Value compared when sorting by the column. Falls back to Qt::EditRole, then DisplayRole.
    // A data source puts its own comparisons here (priority number, category tree position...).
    SortKey,
    // Value whose equality makes a group when grouping by the column, also compared to order
    // the groups (a date column gives the day here). Falls back to SortKey.
    GroupKey,
    // Text shown after "Caption: " in a group row. Falls back to DisplayRole.
    GroupText,
    // Number summed, averaged, compared for the footer and group summaries; null is skipped.
    // Falls back to Qt::EditRole.
    SummaryValue,
    // Boolean: the row is drawn struck out (a done task).
    StrikeOut,
    // Target opened when a hyperlink cell is clicked. Falls back to DisplayRole.
    Hyperlink,
    // Answered by the grid's own proxy: the row is a synthetic group row, and its level.
    IsGroupRow,
    GroupLevel,
};

} // namespace orlo::DataGridRole
