#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The arrangement of the task grid's columns as a column layout stores it: every column in
// display order with its name, visibility, width and group index, and the sorting as lines
// "<position>=<1 ascending|2 descending>" in priority order.

namespace orlo {

class DataGrid;

struct DataGridLayoutColumn {
    QString name;
    bool visible = false;
    int width = 0;
    int groupIndex = -1;
    bool operator==(const DataGridLayoutColumn&) const = default;
};

struct DataGridColumnLayout {
    std::vector<DataGridLayoutColumn> columns;
    QStringList sortLines;
    bool operator==(const DataGridColumnLayout&) const = default;
};

DataGridColumnLayout captureColumnLayout(const DataGrid& grid);

// Columns the grid lacks are skipped (their position is still used up); sort lines that are
// not two decimal numbers or name no position of the grid are skipped. The sorting of every
// column that is not grouped is cleared first.
void applyColumnLayout(DataGrid& grid, const DataGridColumnLayout& layout);

} // namespace orlo
