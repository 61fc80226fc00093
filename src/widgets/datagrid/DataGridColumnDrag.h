#pragma once

class QDropEvent;
class QMimeData;
class QObject;

// A grid column dragged between the column header and the group-by box: both start such a drag
// and both take one, so the format lives here once.

namespace orlo {

inline constexpr const char* kTaskGridColumnMime = "application/x-orlotask-grid-column";

// Drags the model column out of the source widget (a move); returns once it is dropped.
void dragTaskGridColumn(QObject* source, int column);

// The column a drag carries; -1 when it carries none.
int draggedTaskGridColumn(const QMimeData* mime);

// Accepts a drag or drop event that carries a column and does not come from refusedSource,
// ignores any other; returns the column, -1 when ignored.
int acceptDraggedTaskGridColumn(QDropEvent* event, const QObject* refusedSource = nullptr);

} // namespace orlo
