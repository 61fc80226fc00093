#pragma once

#include <QString>
#include <Qt>

// How the grid shows one column of the model: the binding that the main window sets once at
// start-up. Captions come from the model's horizontal header.

namespace orlo {

enum class TaskGridCellKind {
    Text,
    CheckBox,  // Qt::CheckStateRole; the only cell the user edits
    Progress,  // Qt::EditRole 0..100 drawn as a bar
    ImageText, // Qt::DecorationRole beside the display text
    Image,     // Qt::DecorationRole only
    Hyperlink, // underlined text; a click reports TaskGridRole::Hyperlink
};

enum class TaskGridSummaryKind { None, Sum, Min, Max, Count, Average };

enum class TaskGridSortOrder { None = 0, Ascending = 1, Descending = 2 };

struct TaskGridColumn {
    QString name; // stable name that saved layouts refer to
    TaskGridCellKind kind = TaskGridCellKind::Text;
    bool filterButton = false; // a drop-down filled by the filter handler
    bool groupable = true;
    bool sortable = true;
    bool fixedWidth = false;
    bool visible = true;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    TaskGridSummaryKind footerSummary = TaskGridSummaryKind::None;
    TaskGridSummaryKind groupSummary = TaskGridSummaryKind::None;
};

} // namespace orlo

#include <vector>

namespace orlo {

using TaskGridColumnList = std::vector<TaskGridColumn>;

// The binding of a model column; a plain text column for one that has no binding.
inline const TaskGridColumn& columnAt(const TaskGridColumnList& columns, int column)
{
    static const TaskGridColumn unbound;
    return column >= 0 && column < static_cast<int>(columns.size())
        ? columns[static_cast<std::size_t>(column)] : unbound;
}

} // namespace orlo
