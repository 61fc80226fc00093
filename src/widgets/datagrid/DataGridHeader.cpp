/*
 * Extends the horizontal header with custom-painted filter buttons and sort arrows, filter-button
 * clicks, and sort clicks carrying the keyboard modifiers. Dragging a groupable section more than
 * 4 pixels above or below the header hands its column to dragTaskGridColumn. paintSection reads
 * the sorting and grouping from a GroupingProxy model when there is one, and the filter mark from
 * isColumnFiltered. The press, move and release handlers share pressSection_, pressPos_ and
 * suppressClick_. A press arms them, a move out of the header starts the drag and suppresses the
 * sort click the synthetic release may trigger, and a real release clears them.
 */
#include "widgets/datagrid/DataGridHeader.h"

#include <algorithm>

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include "widgets/datagrid/DataGridColumnDrag.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {

namespace {

// Width of the filter button at a section's right end; the sort arrows start left of it.
constexpr int kButtonWidth = 14;

} // namespace

DataGridHeader::DataGridHeader(const DataGridColumnList& columns, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), columns_(columns)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false); // drawn by paintSection, with the sorting priority
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(true);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter); // room for the arrows on the right
    connect(this, &QHeaderView::sectionClicked, this, [this](int column) {
        // The click that ends a drag out of the header must not sort.
        if (!suppressClick_)
            emit sortClicked(column, QGuiApplication::keyboardModifiers());
    });
}

QRect DataGridHeader::filterButtonRect(int logicalIndex) const
{
    if (!columnAt(columns_, logicalIndex).filterButton || isSectionHidden(logicalIndex))
        return {};
    // A section at 100 with width 120 in a 24-pixel header puts the button at x 204, y 2, sized 14
    // by 20.
    const int right = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex);
    return QRect(right - kButtonWidth - 2, 2, kButtonWidth, height() - 4);
}

void DataGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The style leaves a clip behind that would hide what is drawn over the section.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::ButtonText);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    // Right edge for the sort arrows, moved left past the filter button when there is one.
    int right = rect.right() - 3;
    if (columnAt(columns_, logicalIndex).filterButton) {
        // The filter button: a small drop-down arrow at the right end of the section; on a
        // highlighted square while the column's filter holds a choice.
        const QPointF centre(rect.right() - kButtonWidth / 2.0 - 1, rect.center().y() + 1);
        if (isFilterMarked(logicalIndex)) {
            painter->setBrush(palette().color(QPalette::Highlight));
            painter->drawRoundedRect(
                QRectF(rect.right() - kButtonWidth - 1, rect.top() + 3, kButtonWidth, rect.height() - 6), 2, 2);
            painter->setBrush(palette().color(QPalette::HighlightedText));
        }
        painter->drawPolygon(QPolygonF{centre + QPointF(-4, -2), centre + QPointF(4, -2), centre + QPointF(0, 2.5)});
        painter->setBrush(ink);
        right = rect.right() - kButtonWidth - 3;
    }
    const auto* grouping = qobject_cast<const GroupingProxy*>(model());
    // Without a GroupingProxy model the list is empty and no arrows are drawn.
    const auto& sorting = grouping ? grouping->sorting() : std::vector<GroupingProxy::SortColumn>{};
    for (std::size_t priority = 0; priority < sorting.size(); ++priority) {
        if (sorting[priority].column != logicalIndex || sorting[priority].order == DataGridSortOrder::None)
            continue;
        const QPointF centre(right - 4, rect.center().y());
        if (sorting[priority].order == DataGridSortOrder::Ascending)
            painter->drawPolygon(
                QPolygonF{centre + QPointF(-4, 2.5), centre + QPointF(4, 2.5), centre + QPointF(0, -2.5)});
        else
            painter->drawPolygon(
                QPolygonF{centre + QPointF(-4, -2.5), centre + QPointF(4, -2.5), centre + QPointF(0, 2.5)});
        if (const QString badge = sortBadge(logicalIndex); !badge.isEmpty()) {
            painter->setPen(ink);
            QFont small = font();
            small.setPointSizeF(small.pointSizeF() * 0.75);
            painter->setFont(small);
            // The badge sits right-aligned in a 12-pixel box just left of the arrow, in 75% of the
            // header font.
            painter->drawText(QRect(right - 22, rect.top(), 12, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                              badge);
        }
    }
    painter->restore();
}

QString DataGridHeader::sortBadge(int logicalIndex) const
{
    const auto* grouping = qobject_cast<const GroupingProxy*>(model());
    if (!grouping)
        return {};
    std::vector<int> sorted;
    // Grouped columns and entries with order None are left out of the numbering.
    for (const GroupingProxy::SortColumn& sort : grouping->sorting())
        if (sort.order != DataGridSortOrder::None && std::find(grouping->grouping().begin(), grouping->grouping().end(),
                                                               sort.column) == grouping->grouping().end())
            sorted.push_back(sort.column);
    const auto at = std::find(sorted.begin(), sorted.end(), logicalIndex);
    if (sorted.size() < 2 || at == sorted.end())
        return {};
    // The place is one-based: sorted columns 3, 7, 1 give column 7 the badge "2". A single sorted
    // column gets none.
    return QString::number(at - sorted.begin() + 1);
}

void DataGridHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int section = logicalIndexAt(pos);
    // A left press on the filter button is consumed here and never reaches the base header, so it
    // neither sorts nor starts a move.
    if (event->button() == Qt::LeftButton && section >= 0 && filterButtonRect(section).contains(pos)) {
        emit filterButtonClicked(section);
        event->accept();
        return;
    }
    // Each ordinary press rearms the drag-out state; only a left press records a section.
    suppressClick_ = false;
    pressSection_ = event->button() == Qt::LeftButton ? section : -1;
    pressPos_ = pos;
    QHeaderView::mousePressEvent(event);
}

void DataGridHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Leaving the header by more than 4 pixels vertically counts as dragging out.
    const bool draggedOut = pos.y() > height() + 4 || pos.y() < -4;
    if (pressSection_ >= 0 && (event->buttons() & Qt::LeftButton) && draggedOut &&
        columnAt(columns_, pressSection_).groupable) {
        const int column = pressSection_;
        pressSection_ = -1;
        suppressClick_ = true;
        // Let the header finish its own press as if released where it began: no move, no sort.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pressPos_), event->globalPosition(), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // suppressClick_ is already set, so any sectionClicked from this release does not sort.
        QHeaderView::mouseReleaseEvent(&release);
        dragTaskGridColumn(this, column);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void DataGridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    pressSection_ = -1;
    QHeaderView::mouseReleaseEvent(event);
    // Cleared only after the base release, whose sectionClicked has already run by this line.
    suppressClick_ = false;
}

// A drag that began here is a header dragged out and back in: not a column to ungroup.
void DataGridHeader::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDraggedTaskGridColumn(event, this);
}

void DataGridHeader::dragMoveEvent(QDragMoveEvent* event)
{
    acceptDraggedTaskGridColumn(event, this);
}

void DataGridHeader::dropEvent(QDropEvent* event)
{
    const int column = acceptDraggedTaskGridColumn(event, this);
    // Only a column the helper accepts is reported.
    if (column >= 0)
        emit columnDroppedFromGroupBox(column);
}

} // namespace orlo
