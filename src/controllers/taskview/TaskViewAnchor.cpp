/*
 * Implements the scroll anchor. Capture must run before the grid's rows are rebuilt and Restore
 * after it. The callers supply the mapping from row to task identity for Capture and from task
 * identity to row for Restore.
 */
#include "controllers/taskview/TaskViewAnchor.h"

#include <QScrollBar>

#include "widgets/datagrid/DataGridView.h"

namespace orlo {

void TTaskViewAnchor::Capture(const DataGridView& view, const TTaskOfRow& taskOf)
{
    taskId_.clear();
    const int height = view.viewport()->height();
    const QRect focused = view.currentIndex().isValid() ? view.visualRect(view.currentIndex()) : QRect();
    // Restore follows the focused row only if that row was wholly visible here.
    focusedInView_ = focused.isValid() && focused.top() >= 0 && focused.bottom() <= height;
    // Walks down from the top-left row until a row starts below the viewport; group rows, which
    // have an empty identity, are passed over.
    for (QModelIndex row = view.indexAt(QPoint(1, 1)); row.isValid(); row = view.indexBelow(row)) {
        const QRect rect = view.visualRect(row);
        if (rect.top() >= height)
            break;
        if (std::string id = taskOf(row); !id.empty()) {
            taskId_ = std::move(id);
            top_ = rect.top();
            return;
        }
    }
}

void TTaskViewAnchor::Restore(DataGridView& view, const TRowOfTask& rowOf)
{
    if (!taskId_.empty()) {
        const QModelIndex row = rowOf(taskId_);
        const QRect rect = row.isValid() ? view.visualRect(row) : QRect();
        if (rect.isValid() && rect.top() != top_) {
            QScrollBar& bar = *view.verticalScrollBar();
            const int shift = rect.top() - top_;
            const bool perPixel = view.verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
            // Per-item scrolling counts in rows, so an anchor that moved from y 20 to y 80 with
            // 20-pixel rows scrolls by 3.
            bar.setValue(bar.value() + (perPixel ? shift : shift / std::max(1, rect.height())));
        }
    }
    // Cleared so that a Restore without a new Capture leaves the scroll position alone.
    taskId_.clear();
    // The focused row may have moved out of view (its own edit moved it): follow it, no further.
    const QModelIndex focused = view.currentIndex();
    if (focusedInView_ && focused.isValid()) {
        const QRect rect = view.visualRect(focused);
        if (rect.isValid() && (rect.top() < 0 || rect.bottom() > view.viewport()->height()))
            view.scrollTo(focused, QAbstractItemView::EnsureVisible);
    }
}

} // namespace orlo
