#pragma once

#include <QString>

#include <string>
#include <vector>

class QMimeData;

namespace orlo {
class DataGrid;
class TTMTaskDataSource;
} // namespace orlo

// Task rows dragged out of the task grid travel as the tasks' identity texts under a private
// MIME type, one per line, so that a drop target (the category tree) needs nothing but the
// data to act on the tasks.

namespace orlo::TaskDragData {

inline const QString MimeType = QStringLiteral("application/x-orlotask-task-ids");

// New MIME data carrying the identity texts; the caller owns it.
QMimeData* Encode(const std::vector<std::string>& taskIds);
// The identity texts of the data; empty when it carries none of ours.
std::vector<std::string> Decode(const QMimeData* data);
bool CarriesTasks(const QMimeData* data);

// Lets the grid's selected task rows be dragged out, carrying their identity texts. The grid
// itself removes nothing whatever the drop target does.
void EnableTaskRowDrag(DataGrid& grid, const TTMTaskDataSource& source);

} // namespace orlo::TaskDragData
