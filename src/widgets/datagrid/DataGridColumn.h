#pragma once

#include <QString>
#include <Qt>

// How the grid shows one column of the model: the binding that the main window sets once at
// start-up. Captions come from the model's horizontal header.

namespace orlo {

enum class DataGridCellKind {
    Text,
    CheckBox, // Qt::CheckStateRole; the only cell the user edits
    Progress, // Qt::EditRole 0..100 drawn as a bar
    ImageText, // Qt::DecorationRole beside the display text
    Image, // Qt::DecorationRole only
    Hyperlink, // underlined text; a click reports DataGridRole::Hyperlink
};

enum class DataGridSummaryKind { None, Sum, Min, Max, Count, Average };

enum class DataGridSortOrder { None = 0, Ascending = 1, Descending = 2 };

struct DataGridColumn {
    QString name; // stable name that saved layouts refer to
    DataGridCellKind kind = DataGridCellKind::Text;
    bool filterButton = false; // a drop-down filled by the filter handler
    bool groupable = true;
    bool sortable = true;
    bool fixedWidth = false;
    bool visible = true;
    int width = 100;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    DataGridSummaryKind footerSummary = DataGridSummaryKind::None;
    DataGridSummaryKind groupSummary = DataGridSummaryKind::None;
};

} // namespace orlo

#include <vector>

namespace orlo {

using DataGridColumnList = std::vector<DataGridColumn>;

// The binding of a model column; a plain text column for one that has no binding.
inline const DataGridColumn& columnAt(const DataGridColumnList& columns, int column)
{
    static const DataGridColumn unbound;
    return column >= 0 && column < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(column)]
                                                                    : unbound;
}

} // namespace orlo
