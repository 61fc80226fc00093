#pragma once

#include <QModelIndex>

#include <functional>
#include <string>

namespace orlo {

class DataGridView;

// Keeps the task grid still across a rebuild of its rows: the first task row in view is
// remembered with its place in the viewport, and after the rebuild the view is scrolled so
// that the same task stands at the same place again. Only when the focused row would then be
// out of view does the view move, just enough to show it.
class TTaskViewAnchor {
public:
    using TTaskOfRow = std::function<std::string(const QModelIndex& row)>; // empty for a group row
    using TRowOfTask = std::function<QModelIndex(const std::string& taskId)>;

    void Capture(const DataGridView& view, const TTaskOfRow& taskOf);
    void Restore(DataGridView& view, const TRowOfTask& rowOf);
    void Clear() { taskId_.clear(); }

private:
    std::string taskId_;
    int top_ = 0;
    bool focusedInView_ = false;
};

} // namespace orlo
