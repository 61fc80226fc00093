/*
 * Carries a model column number as decimal text under one private MIME format. A move drag starts
 * it, and the receiving widget reads the number back and accepts or ignores the event.
 */
#include "widgets/datagrid/DataGridColumnDrag.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

namespace orlo {

void dragTaskGridColumn(QObject* source, int column)
{
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kTaskGridColumnMime), QByteArray::number(column));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

int draggedTaskGridColumn(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(QLatin1String(kTaskGridColumnMime)))
        return -1;
    bool ok = false;
    const int column = mime->data(QLatin1String(kTaskGridColumnMime)).toInt(&ok);
    return ok ? column : -1;
}

int acceptDraggedTaskGridColumn(QDropEvent* event, const QObject* refusedSource)
{
    const int column = draggedTaskGridColumn(event->mimeData());
    // A drop onto the widget that started the drag is refused, as is a drag without a readable
    // column.
    if (column < 0 || (refusedSource && event->source() == refusedSource)) {
        event->ignore();
        return -1;
    }
    event->acceptProposedAction();
    return column;
}

} // namespace orlo
