#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The arrangement of the task grid's columns as a column layout stores it: every column in
// display order with its name, visibility, width and group index, and the sorting as lines
// "<position>=<1 ascending|2 descending>" in priority order.

namespace orlo {

class TaskGrid;

struct TaskGridLayoutColumn {
    QString name;
    bool visible = false;
    int width = 0;
    int groupIndex = -1;
    bool operator==(const TaskGridLayoutColumn&) const = default;
};

struct TaskGridColumnLayout {
    std::vector<TaskGridLayoutColumn> columns;
    QStringList sortLines;
    bool operator==(const TaskGridColumnLayout&) const = default;
};

TaskGridColumnLayout captureColumnLayout(const TaskGrid& grid);

// Columns the grid lacks are skipped (their position is still used up); sort lines that are
// not two decimal numbers or name no position of the grid are skipped. The sorting of every
// column that is not grouped is cleared first.
void applyColumnLayout(TaskGrid& grid, const TaskGridColumnLayout& layout);

} // namespace orlo
