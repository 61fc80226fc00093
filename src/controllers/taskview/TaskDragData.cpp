/*
 * Converts task identity texts into drag-and-drop MIME data and back, and sets up a data grid so
 * that its selected rows can be dragged out as that data. Encode and Decode share the
 * one-identity-per-line format. Decode uses CarriesTasks as its format test. EnableTaskRowDrag
 * turns the grid's row numbers into tasks through the task data source and passes their identities
 * to Encode.
 */
#include "controllers/taskview/TaskDragData.h"

#include <QByteArray>
#include <QMimeData>

#include "controllers/taskview/TMTaskDataSource.h"
#include "model/tasks/ITMTask.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo::TaskDragData {

QMimeData* Encode(const std::vector<std::string>& taskIds)
{
    QByteArray bytes;
    for (const std::string& id : taskIds) {
        bytes.append(id.data(), static_cast<qsizetype>(id.size()));
        // Every identity gets its own closing line break, so {"a","b"} becomes "a\nb\n".
        bytes.append('\n');
    }
    auto* data = new QMimeData;
    data->setData(MimeType, bytes);
    return data;
}

std::vector<std::string> Decode(const QMimeData* data)
{
    std::vector<std::string> ids;
    // Null data, or data without this MIME type, gives an empty list.
    if (!CarriesTasks(data))
        return ids;
    // Identity texts never hold a line break; blank lines (a trailing one) are no task.
    for (const QByteArray& line : data->data(MimeType).split('\n')) {
        const QByteArray id = line.trimmed();
        if (!id.isEmpty())
            ids.emplace_back(id.constData(), static_cast<std::size_t>(id.size()));
    }
    return ids;
}

bool CarriesTasks(const QMimeData* data)
{
    return data != nullptr && data->hasFormat(MimeType);
}

void EnableTaskRowDrag(DataGrid& grid, const TTMTaskDataSource& source)
{
    // The source is captured by reference, so it must outlive the grid's drag provider; rows for
    // which the source gives no task are skipped.
    grid.proxy()->setDragDataProvider({MimeType}, [&source](const std::vector<int>& rows) -> QMimeData* {
        std::vector<std::string> ids;
        for (const int row : rows)
            if (const ITMTask* task = source.TaskAt(row))
                ids.push_back(task->GetIDString());
        // When none of the rows is a task, the drag carries no data at all.
        return ids.empty() ? nullptr : Encode(ids);
    });
    grid.view()->setDragEnabled(true);
    // DragOnly keeps the grid from accepting drops itself.
    grid.view()->setDragDropMode(QAbstractItemView::DragOnly);
    grid.view()->setDefaultDropAction(Qt::CopyAction);
}

} // namespace orlo::TaskDragData
