#include "widgets/TaskGridFooter.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

#include "widgets/TaskGridSummary.h"
#include "widgets/TaskGridView.h"

namespace orlo {

TaskGridFooter::TaskGridFooter(TaskGridView& view, TaskGridSummaries& summaries, QWidget* parent)
    : QWidget(parent), m_view(view), m_summaries(summaries)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto repaint = [this] { update(); };
    connect(view.header(), &QHeaderView::sectionResized, this, repaint);
    connect(view.header(), &QHeaderView::sectionMoved, this, repaint);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(&summaries, &TaskGridSummaries::changed, this, repaint);
}

QSize TaskGridFooter::sizeHint() const
{
    return {200, fontMetrics().height() + 10};
}

int TaskGridFooter::offset() const
{
    return m_view.mapTo(window(), m_view.viewport()->pos()).x() - mapTo(window(), QPoint()).x();
}

int TaskGridFooter::columnAt(const QPoint& point) const
{
    return m_view.header()->logicalIndexAt(point.x() - offset());
}

void TaskGridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QHeaderView* header = m_view.header();
    const int left = offset();
    painter.setClipRect(QRect(left, 0, m_view.viewport()->width(), height()));
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString text = m_summaries.footerText(column);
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
        const Qt::Alignment alignment = orlo::columnAt(m_view.columns(), column).alignment;
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect textRect = cell.adjusted(4, 0, -4, 0);
        painter.drawText(textRect, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                         fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

void TaskGridFooter::contextMenuEvent(QContextMenuEvent* event)
{
    const int column = columnAt(event->pos());
    if (column >= 0)
        emit menuRequested(column, event->globalPos());
}

} // namespace orlo
