/*
 * Paints each visible column's non-empty summary in a sunken frame under that column of the grid
 * view, and turns a right-click into a menu request for the column below it. Section positions and
 * sizes are read from the view's header at paint time. The footer therefore repaints whenever a
 * section is resized or moved, the view scrolls horizontally or the summaries change. Header
 * coordinates are shifted by the distance between the view's viewport and this widget, so the
 * footer need not start exactly where the viewport does.
 */
#include "widgets/datagrid/DataGridFooter.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

#include "widgets/datagrid/DataGridSummary.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo {

DataGridFooter::DataGridFooter(DataGridView& view, DataGridSummaries& summaries, QWidget* parent)
    : QWidget(parent), view_(view), summaries_(summaries)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto repaint = [this] { update(); };
    connect(view.header(), &QHeaderView::sectionResized, this, repaint);
    connect(view.header(), &QHeaderView::sectionMoved, this, repaint);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(&summaries, &DataGridSummaries::changed, this, repaint);
}

QSize DataGridFooter::sizeHint() const
{
    // One text line plus room for the cell inset of 2 pixels above and below and some padding.
    return {200, fontMetrics().height() + 10};
}

int DataGridFooter::offset() const
{
    // Example: the viewport at x 20 in the window and the footer at x 5 give 15, which is added to
    // the header's viewport positions.
    return view_.mapTo(window(), view_.viewport()->pos()).x() - mapTo(window(), QPoint()).x();
}

int DataGridFooter::columnAt(const QPoint& point) const
{
    return view_.header()->logicalIndexAt(point.x() - offset());
}

void DataGridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QHeaderView* header = view_.header();
    const int left = offset();
    // Clipping to the viewport's width keeps sections scrolled past its edges from painting
    // outside that span.
    painter.setClipRect(QRect(left, 0, view_.viewport()->width(), height()));
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString text = summaries_.footerText(column);
        if (text.isEmpty())
            continue;
        const QRect cell(left + header->sectionViewportPosition(column) + 1, 2, header->sectionSize(column) - 2,
                         height() - 4);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = cell;
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        const Qt::Alignment alignment = orlo::columnAt(view_.columns(), column).alignment;
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect textRect = cell.adjusted(4, 0, -4, 0);
        painter.drawText(textRect, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                         fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

void DataGridFooter::contextMenuEvent(QContextMenuEvent* event)
{
    const int column = columnAt(event->pos());
    if (column >= 0)
        emit menuRequested(column, event->globalPos());
}

} // namespace orlo
