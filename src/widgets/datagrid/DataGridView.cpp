#include "widgets/TaskGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "widgets/TaskGridRoles.h"
#include "widgets/TaskGroupingProxy.h"

namespace orlo {

TaskGridView::TaskGridView(const TaskGridColumnList& columns, QWidget* parent)
    : QTreeView(parent), m_columns(columns)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setRootIsDecorated(true);
    setSortingEnabled(false); // the grid sorts through its proxy, by several columns
    setExpandsOnDoubleClick(true);
    setMouseTracking(true);
}

TaskGroupingProxy* TaskGridView::proxy() const
{
    return qobject_cast<TaskGroupingProxy*>(model());
}

void TaskGridView::setPreviewColumn(int column)
{
    m_previewColumn = column;
    scheduleDelayedItemsLayout();
}

void TaskGridView::setPreviewVisible(bool visible)
{
    m_previewVisible = visible;
    scheduleDelayedItemsLayout();
}

void TaskGridView::setRowHeight(int height)
{
    m_rowHeight = std::max(0, height);
    scheduleDelayedItemsLayout();
}

void TaskGridView::setPaintingHeld(bool held)
{
    if (held == m_paintingHeld)
        return;
    m_paintingHeld = held;
    if (!held && !m_heldRegion.isEmpty()) {
        viewport()->update(m_heldRegion);
        m_heldRegion = QRegion();
    }
}

bool TaskGridView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (m_paintingHeld) {
            m_heldRegion += static_cast<QPaintEvent*>(event)->region();
            return true;
        }
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        m_hovered = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
        m_hovered = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

int TaskGridView::cellHeight() const
{
    if (m_rowHeight > 0)
        return m_rowHeight;
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    return std::max(fontMetrics().height(), indicator) + 6;
}

int TaskGridView::previewHeight() const
{
    return isPreviewVisible() ? fontMetrics().height() + 4 : 0;
}

void TaskGridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TaskGroupingProxy* grouping = proxy();
    if (grouping && grouping->isGroupRow(index)) {
        drawGroupRow(painter, option, index);
        return;
    }
    QTreeView::drawRow(painter, option, index);
    if (!isPreviewVisible() || !grouping)
        return;
    QString text = index.siblingAtColumn(m_previewColumn).data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The preview spans the row from the first shown column, indented like the cells.
    int left = 0;
    for (int visual = 0; visual < header()->count(); ++visual) {
        int logical = header()->logicalIndex(visual);
        if (!header()->isSectionHidden(logical)) {
            left = header()->sectionViewportPosition(logical);
            break;
        }
    }
    left += indentation() * (grouping->groupLevel(index) + (rootIsDecorated() ? 1 : 0)) + 4;
    const QRect area(left, option.rect.y() + cellHeight(), viewport()->width() - left - 4, previewHeight());
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter->save();
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : option.palette.color(QPalette::Link));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
    painter->restore();
}

bool TaskGridView::toggleCheck(const QModelIndex& row)
{
    TaskGroupingProxy* grouping = proxy();
    if (!grouping || !row.isValid() || grouping->isGroupRow(row))
        return false;
    for (int column = 0; column < grouping->columnCount(); ++column) {
        if (orlo::columnAt(m_columns, column).kind != TaskGridCellKind::CheckBox)
            continue;
        const QModelIndex cell = row.siblingAtColumn(column);
        const bool checked = cell.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return grouping->setData(cell, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    return false;
}

bool TaskGridView::focusSourceRow(int sourceRow, bool select)
{
    TaskGroupingProxy* grouping = proxy();
    const QModelIndex index = grouping ? grouping->indexOfSourceRow(sourceRow) : QModelIndex();
    if (!index.isValid())
        return false;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    auto command = select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                          : QItemSelectionModel::NoUpdate;
    selectionModel()->setCurrentIndex(index, command);
    scrollTo(index);
    return true;
}

void TaskGridView::keyboardSearch(const QString& search)
{
    TaskGroupingProxy* grouping = proxy();
    if (!grouping || !grouping->sourceModel() || m_searchColumn < 0 || search.isEmpty())
        return;
    if (!m_searchClock.isValid() || m_searchClock.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    m_searchClock.start();
    const QString wanted = m_search + search;
    const auto rows = grouping->rowsUnder({});
    if (rows.empty())
        return;
    // Continuing a search, the current row may still match; a new search starts below it.
    const int current = grouping->sourceRow(currentIndex());
    std::size_t start = 0;
    if (auto at = std::find(rows.begin(), rows.end(), current); at != rows.end())
        start = static_cast<std::size_t>(at - rows.begin()) + (m_search.isEmpty() ? 1 : 0);
    const QAbstractItemModel& source = *grouping->sourceModel();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[(start + i) % rows.size()];
        if (source.index(row, m_searchColumn).data(Qt::DisplayRole).toString().startsWith(wanted, Qt::CaseInsensitive)) {
            m_search = wanted;
            focusSourceRow(row);
            return;
        }
    }
}

void TaskGridView::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool searching = !m_search.isEmpty() && m_searchClock.isValid()
        && m_searchClock.elapsed() <= QApplication::keyboardInputInterval();
    if (plain && event->key() == Qt::Key_Space && !searching && currentIndex().isValid()) {
        toggleCheck(currentIndex());
        event->accept();
        return;
    }
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emit rowActivated(currentIndex());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        m_search.clear();
    QTreeView::keyPressEvent(event);
}

void TaskGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (expanderBeyondTreeColumnAt(event->position().toPoint()).isValid())
        return; // as on the tree's own expanders
    if (!indexAt(event->position().toPoint()).isValid()) {
        emit emptyAreaDoubleClicked();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

} // namespace orlo
