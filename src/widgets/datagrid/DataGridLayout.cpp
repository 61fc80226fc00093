/*
 * Saves and restores the grid's column arrangement as plain data. Capture walks the columns in
 * display order and writes each active sort as its display position, not its column index. Apply
 * first puts the columns back in the stored order, so the stored positions of the sort lines name
 * the right columns again. It then restores grouping, visibility and width, and finally the
 * sorting, all between beginArrangement and endArrangement.
 */
#include "widgets/datagrid/DataGridLayout.h"

#include <map>

#include "widgets/datagrid/DataGrid.h"

namespace orlo {

DataGridColumnLayout captureColumnLayout(const DataGrid& grid)
{
    DataGridColumnLayout layout;
    for (int position = 0; position < grid.columnCount(); ++position) {
        const int column = grid.columnAtPosition(position);
        layout.columns.push_back({columnAt(grid.columns(), column).name, grid.isColumnVisible(column),
                                  grid.columnWidth(column), grid.groupIndex(column)});
    }
    // Example: a descending sort on the column shown third becomes "2=2".
    for (const auto& sort : grid.sorting())
        if (sort.order != DataGridSortOrder::None)
            layout.sortLines
                << QStringLiteral("%1=%2").arg(grid.columnPosition(sort.column)).arg(static_cast<int>(sort.order));
    return layout;
}

void applyColumnLayout(DataGrid& grid, const DataGridColumnLayout& layout)
{
    grid.beginArrangement();
    for (int position = 0; position < static_cast<int>(layout.columns.size()); ++position) {
        const int column = grid.findColumn(layout.columns[static_cast<std::size_t>(position)].name);
        if (column >= 0 && position < grid.columnCount())
            grid.moveColumn(column, position);
    }
    // Group indexes are applied in their own order, so that the stored nesting comes back.
    std::multimap<int, int> grouping; // group index -> column
    for (const DataGridLayoutColumn& entry : layout.columns) {
        const int column = grid.findColumn(entry.name);
        if (column < 0)
            continue;
        // Each stored column is ungrouped first, so the later groupBy calls rebuild the nesting of
        // these columns from an empty start.
        grid.ungroup(column);
        if (entry.groupIndex >= 0)
            grouping.emplace(entry.groupIndex, column);
        grid.setColumnVisible(column, entry.visible);
        grid.setColumnWidth(column, entry.width);
    }
    for (const auto& [index, column] : grouping)
        grid.groupBy(column);
    grid.clearUngroupedSorting();
    for (const QString& line : layout.sortLines) {
        const QStringList sides = line.split(QLatin1Char('='));
        bool positionOk = false, orderOk = false;
        const int position = sides.size() == 2 ? sides[0].trimmed().toInt(&positionOk) : -1;
        const int order = sides.size() == 2 ? sides[1].trimmed().toInt(&orderOk) : 0;
        // Example: "1=2" sorts the second shown column descending. "1=0", "a=1" and "1=2=3" are
        // skipped, the last because it splits into three parts.
        if (!positionOk || !orderOk || position < 0 || position >= grid.columnCount() || (order != 1 && order != 2))
            continue;
        const int column = grid.columnAtPosition(position);
        // Set in line order, each as the last priority: the stored priority comes back.
        grid.setSortOrder(column, DataGridSortOrder::None);
        grid.setSortOrder(column, static_cast<DataGridSortOrder>(order));
    }
    grid.endArrangement();
}

} // namespace orlo
