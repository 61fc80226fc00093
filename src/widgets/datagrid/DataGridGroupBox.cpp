/*
 * Draws the grouping columns as header-style chips laid out left to right and joined by lines,
 * each with a triangle for its order; with no items it shows a hint text instead. Chip geometry is
 * recomputed from the items and the font on each query, so the hit-testing in itemAt and
 * dropPosition matches what paintEvent draws. A left press on a chip arms it. Moving past the drag
 * distance hands its column to dragTaskGridColumn, while a release on the same chip emits
 * itemClicked. A drop the column-drag helper accepts emits groupRequested with the insertion
 * position under the pointer.
 */
#include "widgets/datagrid/DataGridGroupBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QPainter>
#include <QStyleOption>

#include "widgets/datagrid/DataGridColumnDrag.h"

namespace orlo {

namespace {

// kMargin is the space left of the first chip and above every chip; kGap is the horizontal space
// between neighbouring chips, where the joining line is drawn.
constexpr int kMargin = 6;
constexpr int kGap = 10;

} // namespace

DataGridGroupBox::DataGridGroupBox(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
}

void DataGridGroupBox::setItems(std::vector<Item> items)
{
    items_ = std::move(items);
    // Repaint, since chip geometry and captions come from items_.
    update();
}

QSize DataGridGroupBox::sizeHint() const
{
    return {200, fontMetrics().height() + 6 + 2 * kMargin};
}

QRect DataGridGroupBox::itemRect(int position) const
{
    int x = kMargin;
    const int h = fontMetrics().height() + 6;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        // A chip is its caption plus 24 pixels for padding and the order triangle. A 60-pixel
        // caption gives 84, so the next chip starts at 6 + 84 + 10 = 100.
        const int w = fontMetrics().horizontalAdvance(items_[static_cast<std::size_t>(i)].caption) + 24;
        if (i == position)
            return {x, kMargin, w, h};
        x += w + kGap;
    }
    // Out-of-range positions, negatives included, yield an empty rect.
    return {};
}

int DataGridGroupBox::itemAt(const QPoint& point) const
{
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
        if (itemRect(i).contains(point))
            return i;
    return -1;
}

int DataGridGroupBox::dropPosition(const QPoint& point) const
{
    int position = 0;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
        if (itemRect(i).center().x() < point.x())
            position = i + 1;
    return position;
}

void DataGridGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (items_.empty()) {
        painter.setPen(palette().color(QPalette::Dark).darker(150));
        painter.drawText(rect().adjusted(kMargin, 0, -kMargin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         tr("Drag a column header here to group by that column"));
        return;
    }
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = itemRect(i);
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(option.rect.adjusted(6, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, item.caption);
        // The group's order, as the header shows it.
        const QPointF centre(option.rect.right() - 8, option.rect.center().y());
        // The base sits at -tip and the point at +tip, so descending points down and ascending
        // points up.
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
            painter.drawLine(previous.right() + 1, previous.center().y(), option.rect.left() - 1,
                             previous.center().y());
        }
    }
}

void DataGridGroupBox::mousePressEvent(QMouseEvent* event)
{
    pressPos_ = event->position().toPoint();
    // Only a left press arms a chip; -1 disarms both the drag and the click.
    pressed_ = event->button() == Qt::LeftButton ? itemAt(pressPos_) : -1;
}

void DataGridGroupBox::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    const int column = items_[static_cast<std::size_t>(pressed_)].column;
    // Disarmed first, so the following release does not count as a click.
    pressed_ = -1;
    dragTaskGridColumn(this, column);
}

void DataGridGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressed_ >= 0 && itemAt(event->position().toPoint()) == pressed_)
        emit itemClicked(items_[static_cast<std::size_t>(pressed_)].column);
    pressed_ = -1;
}

void DataGridGroupBox::contextMenuEvent(QContextMenuEvent* event)
{
    const int item = itemAt(event->pos());
    if (item >= 0)
        emit itemMenuRequested(items_[static_cast<std::size_t>(item)].column, event->globalPos());
}

void DataGridGroupBox::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDraggedTaskGridColumn(event);
}

void DataGridGroupBox::dragMoveEvent(QDragMoveEvent* event)
{
    acceptDraggedTaskGridColumn(event);
}

void DataGridGroupBox::dropEvent(QDropEvent* event)
{
    const int column = acceptDraggedTaskGridColumn(event);
    // A drop the helper refuses returns a negative column and emits nothing.
    if (column >= 0)
        emit groupRequested(column, dropPosition(event->position().toPoint()));
}

} // namespace orlo
