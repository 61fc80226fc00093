/*
 * Implements the grid's tree view on top of a GroupingProxy model. Row drawing hands group rows to
 * drawGroupRow and adds a one-line preview under each data row. The keyboard gets incremental
 * search over every shown source row, plus Space and Enter shortcuts. A painting hold collects
 * paint regions and replays them when it ends. Most actions fetch the proxy first and do nothing
 * without one, and settings that change a row's size schedule a delayed layout so rows are
 * measured again.
 */
#include "widgets/datagrid/DataGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {

DataGridView::DataGridView(const DataGridColumnList& columns, QWidget* parent) : QTreeView(parent), columns_(columns)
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

// Null when the view's model is not a GroupingProxy; most methods below check for that before
// acting.
GroupingProxy* DataGridView::proxy() const
{
    return qobject_cast<GroupingProxy*>(model());
}

void DataGridView::setPreviewColumn(int column)
{
    previewColumn_ = column;
    // The preview line sits below the cells, so rows are laid out again on the next pass rather
    // than at once.
    scheduleDelayedItemsLayout();
}

void DataGridView::setPreviewVisible(bool visible)
{
    previewVisible_ = visible;
    scheduleDelayedItemsLayout();
}

void DataGridView::setRowHeight(int height)
{
    // Negative heights clamp to 0, which makes cellHeight derive the height from the font.
    rowHeight_ = std::max(0, height);
    scheduleDelayedItemsLayout();
}

void DataGridView::setPaintingHeld(bool held)
{
    if (held == paintingHeld_)
        return;
    paintingHeld_ = held;
    // Repaints exactly the accumulated region rather than the whole viewport, then empties it for
    // the next hold.
    if (!held && !heldRegion_.isEmpty()) {
        viewport()->update(heldRegion_);
        heldRegion_ = QRegion();
    }
}

bool DataGridView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (paintingHeld_) {
            // Swallowing the event keeps the base view from drawing, while the region is kept for
            // the end of the hold.
            heldRegion_ += static_cast<QPaintEvent*>(event)->region();
            return true;
        }
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // hovered_ is persistent, so it follows its row through model changes between hover
        // events.
        hovered_ = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
        hovered_ = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QTreeView::viewportEvent(event);
}

int DataGridView::cellHeight() const
{
    if (rowHeight_ > 0)
        return rowHeight_;
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // Example: a 16-pixel font and a 13-pixel indicator give max(16, 13) + 6 = 22.
    return std::max(fontMetrics().height(), indicator) + 6;
}

int DataGridView::previewHeight() const
{
    return isPreviewVisible() ? fontMetrics().height() + 4 : 0;
}

void DataGridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    GroupingProxy* grouping = proxy();
    if (grouping && grouping->isGroupRow(index)) {
        drawGroupRow(painter, option, index);
        return;
    }
    QTreeView::drawRow(painter, option, index);
    // The preview is drawn only for data rows and only with a proxy; line breaks become spaces so
    // the text stays on one line.
    if (!isPreviewVisible() || !grouping)
        return;
    QString text = index.siblingAtColumn(previewColumn_).data(Qt::DisplayRole).toString();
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
    // The indent is one indentation step per group level, plus one step when the root is
    // decorated, plus a 4-pixel gap. Example: indentation 20, a level-2 data row, a decorated root
    // and the first shown column at 0 give left 20 * 3 + 4 = 64.
    left += indentation() * (grouping->groupLevel(index) + (rootIsDecorated() ? 1 : 0)) + 4;
    const QRect area(left, option.rect.y() + cellHeight(), viewport()->width() - left - 4, previewHeight());
    // Selected rows use the highlighted text colour so the preview stays readable on the
    // selection.
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter->save();
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Link));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
    painter->restore();
}

bool DataGridView::toggleCheck(const QModelIndex& row)
{
    GroupingProxy* grouping = proxy();
    if (!grouping || !row.isValid() || grouping->isGroupRow(row))
        return false;
    // Only the first CheckBox column is flipped because the loop returns there; a row without one
    // yields false.
    for (int column = 0; column < grouping->columnCount(); ++column) {
        if (orlo::columnAt(columns_, column).kind != DataGridCellKind::CheckBox)
            continue;
        const QModelIndex cell = row.siblingAtColumn(column);
        const bool checked = cell.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return grouping->setData(cell, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    return false;
}

bool DataGridView::focusSourceRow(int sourceRow, bool select)
{
    GroupingProxy* grouping = proxy();
    const QModelIndex index = grouping ? grouping->indexOfSourceRow(sourceRow) : QModelIndex();
    if (!index.isValid())
        return false;
    // Every ancestor group is expanded, innermost first, so the row can be scrolled into view.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
    // With select false only the current index moves and the selection is left as it is.
    auto command =
        select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate;
    selectionModel()->setCurrentIndex(index, command);
    scrollTo(index);
    return true;
}

void DataGridView::keyboardSearch(const QString& search)
{
    GroupingProxy* grouping = proxy();
    if (!grouping || !grouping->sourceModel() || searchColumn_ < 0 || search.isEmpty())
        return;
    // Keystrokes further apart than the keyboard input interval start a new search. Example:
    // typing 'ab' quickly and then 'c' searches for 'abc' from the current row; a pause before 'c'
    // searches for 'c' from the row below.
    if (!searchClock_.isValid() || searchClock_.elapsed() > QApplication::keyboardInputInterval())
        search_.clear();
    searchClock_.start();
    const QString wanted = search_ + search;
    const auto rows = grouping->rowsUnder({});
    if (rows.empty())
        return;
    // Continuing a search, the current row may still match; a new search starts below it.
    const int current = grouping->sourceRow(currentIndex());
    // A current group row maps to -1 and is not found, so the search then starts at the first
    // shown row.
    std::size_t start = 0;
    if (auto at = std::find(rows.begin(), rows.end(), current); at != rows.end())
        start = static_cast<std::size_t>(at - rows.begin()) + (search_.isEmpty() ? 1 : 0);
    const QAbstractItemModel& source = *grouping->sourceModel();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The modulo wraps past the last row back to the first, so each shown row is tried once.
        const int row = rows[(start + i) % rows.size()];
        if (source.index(row, searchColumn_).data(Qt::DisplayRole).toString().startsWith(wanted, Qt::CaseInsensitive)) {
            search_ = wanted;
            focusSourceRow(row);
            return;
        }
    }
}

void DataGridView::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is masked out so keypad Enter counts as plain Enter.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool searching =
        !search_.isEmpty() && searchClock_.isValid() && searchClock_.elapsed() <= QApplication::keyboardInputInterval();
    // While a search is in progress, Space goes to the base class so it can extend the search text
    // instead of ticking a check box.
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
    // Escape ends the search at once but is still passed on to the base view.
    if (event->key() == Qt::Key_Escape)
        search_.clear();
    QTreeView::keyPressEvent(event);
}

void DataGridView::mouseDoubleClickEvent(QMouseEvent* event)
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
