#include "widgets/TaskGridGroupBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QPainter>
#include <QStyleOption>

#include "widgets/TaskGridColumnDrag.h"

namespace orlo {

namespace {

constexpr int kMargin = 6;
constexpr int kGap = 10;

} // namespace

TaskGridGroupBox::TaskGridGroupBox(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
}

void TaskGridGroupBox::setItems(std::vector<Item> items)
{
    m_items = std::move(items);
    update();
}

QSize TaskGridGroupBox::sizeHint() const
{
    return {200, fontMetrics().height() + 6 + 2 * kMargin};
}

QRect TaskGridGroupBox::itemRect(int position) const
{
    int x = kMargin;
    const int h = fontMetrics().height() + 6;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        const int w = fontMetrics().horizontalAdvance(m_items[static_cast<std::size_t>(i)].caption) + 24;
        if (i == position)
            return {x, kMargin, w, h};
        x += w + kGap;
    }
    return {};
}

int TaskGridGroupBox::itemAt(const QPoint& point) const
{
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (itemRect(i).contains(point))
            return i;
    return -1;
}

int TaskGridGroupBox::dropPosition(const QPoint& point) const
{
    int position = 0;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        if (itemRect(i).center().x() < point.x())
            position = i + 1;
    return position;
}

void TaskGridGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_items.empty()) {
        painter.setPen(palette().color(QPalette::Dark).darker(150));
        painter.drawText(rect().adjusted(kMargin, 0, -kMargin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         tr("Drag a column header here to group by that column"));
        return;
    }
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        const Item& item = m_items[static_cast<std::size_t>(i)];
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = itemRect(i);
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(option.rect.adjusted(6, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, item.caption);
        // The group's order, as the header shows it.
        const QPointF centre(option.rect.right() - 8, option.rect.center().y());
        const double tip = item.descending ? 2.5 : -2.5;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::ButtonText));
        painter.drawPolygon(QPolygonF{centre + QPointF(-4, -tip), centre + QPointF(4, -tip), centre + QPointF(0, tip)});
        painter.restore();
        if (i > 0) {
            const QRect previous = itemRect(i - 1);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(previous.right() + 1, previous.center().y(), option.rect.left() - 1, previous.center().y());
        }
    }
}

void TaskGridGroupBox::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    m_pressed = event->button() == Qt::LeftButton ? itemAt(m_pressPos) : -1;
}

void TaskGridGroupBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed < 0 || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    const int column = m_items[static_cast<std::size_t>(m_pressed)].column;
    m_pressed = -1;
    dragTaskGridColumn(this, column);
}

void TaskGridGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed >= 0 && itemAt(event->position().toPoint()) == m_pressed)
        emit itemClicked(m_items[static_cast<std::size_t>(m_pressed)].column);
    m_pressed = -1;
}

void TaskGridGroupBox::contextMenuEvent(QContextMenuEvent* event)
{
    const int item = itemAt(event->pos());
    if (item >= 0)
        emit itemMenuRequested(m_items[static_cast<std::size_t>(item)].column, event->globalPos());
}

void TaskGridGroupBox::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDraggedTaskGridColumn(event);
}

void TaskGridGroupBox::dragMoveEvent(QDragMoveEvent* event)
{
    acceptDraggedTaskGridColumn(event);
}

void TaskGridGroupBox::dropEvent(QDropEvent* event)
{
    const int column = acceptDraggedTaskGridColumn(event);
    if (column >= 0)
        emit groupRequested(column, dropPosition(event->position().toPoint()));
}

} // namespace orlo
