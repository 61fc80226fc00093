#pragma once

#include <cstdint>
#include <span>

#include "widgets/datagrid/DataGridColumn.h"

// What each task column is, in one table: its place and caption in the options' column list,
// how the task grid shows it by default, how its cells are written, sorted, grouped and
// decorated, and which filter condition its drop-down sets. The column list, the grid binding,
// the data source and the column filters all read this table; the value of a task field itself
// is code and stays in the data source.

namespace orlo {

// How a cell's display text is made.
enum class TTaskCellText : std::uint8_t {
    None, // no text: check box, images, flags
    Plain, // the value as text
    NotePlainText, // the note's plain text, whichever form the value holds
    PriorityName,
    StatusName,
    CategoryName, // the name of the task's category (the value may be its identity)
    Percent,
    TimeLeft, // days, hours and minutes
    Duration, // in the chosen duration format
    Date, // the date alone
    DateTime, // short date and short time
    LocaleDateTime, // the locale's own date-time form
};

// What sorts and groups the rows by a column, besides the raw value.
enum class TTaskCellOrder : std::uint8_t {
    Value, // sorted by the value, grouped by it
    Flag, // a Boolean sorted as 0 and 1
    TimeLeft, // sorted by the time left even where the cell is empty
    Day, // a date: sorted by the value, grouped by the day
    CategoryTree, // sorted by the category's place in the tree, grouped by its path
};

enum class TTaskCellImage : std::uint8_t { None, Priority, Status, Category, InfoFlags };

// The drop-down of a column's filter button: what it offers and what the choice sets.
enum class TTaskColumnFilter : std::uint8_t {
    None, // no filter button
    Priorities, // the priorities not chosen yet, accumulated in an array condition
    Statuses, // the same for the statuses
    Periods, // the relative periods, one at a time in a date condition
};

struct TTaskColumnInfo {
    std::int32_t Number = -1; // task column number
    const char* Caption = ""; // the grid's header

    // The options' column list.
    int ListPosition = -1; // -1: not listed
    const char* ListCaption = "";
    std::uint8_t ListAlignment = 0; // TTaskColumn::TAlignment

    // The task grid's column by default; no grid column without a name.
    const char* GridName = nullptr;
    DataGridCellKind Kind = DataGridCellKind::Text;
    bool Visible = false;
    int Width = 100;
    bool Groupable = false;
    bool Sortable = false;
    bool FixedWidth = false;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    DataGridSummaryKind Footer = DataGridSummaryKind::None;
    bool Editable = false; // the done check box, the one cell the user edits

    // Cells.
    TTaskCellText Text = TTaskCellText::None;
    TTaskCellOrder Order = TTaskCellOrder::Value;
    TTaskCellImage Image = TTaskCellImage::None;
    bool RedWhenOverdue = false;

    // Column filter.
    TTaskColumnFilter Filter = TTaskColumnFilter::None;
    const char* FilterKey = nullptr; // the working filter's field
};

// Every task column, the grid's columns first in the grid's default order.
std::span<const TTaskColumnInfo> TaskColumnCatalogue();

// The row of a task column number; an empty row (no text, no image, not in the list or the
// grid) for a number without one.
const TTaskColumnInfo& TaskColumnInfo(std::int32_t number);

} // namespace orlo
