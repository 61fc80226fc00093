// How the task grid's view draws, places and hit-tests group rows across the whole row. The
// picture is the one the tree view gives a row whose first column spans all columns: the tree's
// branches and expander at the row's indentation, one cell from the first column to the end of
// the last, the focus frame across the row.

#include "widgets/datagrid/DataGridView.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {

namespace {

// The model column that holds a group row's cell, as in a spanned row.
constexpr int GroupCellColumn = 0;

} // namespace

bool DataGridView::isGroupRow(const QModelIndex& index) const
{
    // Without a grouping proxy no row is a group row.
    const GroupingProxy* grouping = proxy();
    return grouping && grouping->isGroupRow(index);
}

int DataGridView::indentationOf(const QModelIndex& index) const
{
    // The level counts ancestors below rootIndex, plus one when the root is decorated. A row with
    // two such ancestors, a decorated root and indentation 20 gets 3 × 20 = 60.
    int level = rootIsDecorated() ? 1 : 0;
    for (QModelIndex parent = index.parent(); parent.isValid() && parent != rootIndex(); parent = parent.parent())
        ++level;
    return level * indentation();
}

int DataGridView::treeColumn() const
{
    // A negative treePosition puts the decoration on the column shown first.
    return treePosition() < 0 ? header()->logicalIndex(0) : treePosition();
}

QRect DataGridView::visualRect(const QModelIndex& index) const
{
    // The first cell of a deep row in a narrow column has a negative width, but a place.
    const QRect rect = QTreeView::visualRect(index);
    // A null rect and any non-group row pass through unchanged.
    if (rect.isNull() || !isGroupRow(index))
        return rect;
    // Each cell of a group row spans the whole header length; only the tree column's cell loses
    // the indentation. With length 500 and indent 40 that is x 40, width 460 left-to-right, or x
    // 0, width 460 right-to-left.
    int x = 0;
    int width = header()->length();
    if (index.column() == treeColumn()) {
        const int indent = indentationOf(index);
        width -= indent;
        if (!isRightToLeft())
            x += indent;
    }
    return {x, rect.y(), width, rect.height()};
}

QModelIndex DataGridView::indexAt(const QPoint& point) const
{
    QModelIndex index = QTreeView::indexAt(point);
    if (index.isValid())
        return isGroupRow(index) ? index.siblingAtColumn(GroupCellColumn) : index;
    // Outside every column (right of the last one) a group row still answers.
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int logical = header()->logicalIndex(visual);
        if (header()->isSectionHidden(logical))
            continue;
        index = QTreeView::indexAt(QPoint(header()->sectionViewportPosition(logical), point.y()));
        break;
    }
    return isGroupRow(index) ? index.siblingAtColumn(GroupCellColumn) : QModelIndex();
}

QRect DataGridView::expanderRect(const QModelIndex& groupRow) const
{
    // There is no expander for a childless row, nor for a top-level row when the root is
    // undecorated.
    if (!model() || !model()->hasChildren(groupRow) || (!rootIsDecorated() && !groupRow.parent().isValid()))
        return {};
    const QRect row = QTreeView::visualRect(groupRow.siblingAtColumn(GroupCellColumn));
    if (row.isNull())
        return {};
    const int column = treeColumn();
    const int position = header()->sectionViewportPosition(column);
    const int indent = indentationOf(groupRow);
    QStyleOption option;
    option.initFrom(this);
    // The expander takes the last indentation step before the tree column's content, mirrored from
    // the section's right edge right-to-left. A section at 100, indent 60 and indentation 20 give
    // x 140.
    option.rect = isRightToLeft()
                      ? QRect(position + header()->sectionSize(column) - indent, row.y(), indentation(), row.height())
                      : QRect(position + indent - indentation(), row.y(), indentation(), row.height());
    return style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &option, this);
}

QModelIndex DataGridView::expanderBeyondTreeColumnAt(const QPoint& point) const
{
    if (header()->logicalIndexAt(point.x()) == treeColumn())
        return {}; // the tree view finds it there itself
    const QModelIndex row = indexAt(point);
    return isGroupRow(row) && expanderRect(row).contains(point) ? row : QModelIndex();
}

bool DataGridView::toggleExpanderBeyondTreeColumn(QMouseEvent* event)
{
    const QModelIndex group = expanderBeyondTreeColumnAt(event->position().toPoint());
    if (!group.isValid())
        return false;
    // Ending a drag-select or drag state on release lets the check below see the view as idle.
    if (event->type() == QEvent::MouseButtonRelease && (state() == DragSelectingState || state() == DraggingState))
        setState(NoState);
    const bool idle = state() == NoState || state() == EditingState;
    // The style picks whether press or release toggles; the other event is still accepted and kept
    // from the tree view.
    const auto expandOn =
        static_cast<QEvent::Type>(style()->styleHint(QStyle::SH_ListViewExpand_SelectMouseType, nullptr, this));
    if (idle && itemsExpandable() && event->type() == expandOn)
        setExpanded(group, !isExpanded(group));
    event->accept();
    return true;
}

void DataGridView::mousePressEvent(QMouseEvent* event)
{
    if (!toggleExpanderBeyondTreeColumn(event))
        QTreeView::mousePressEvent(event);
}

void DataGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!toggleExpanderBeyondTreeColumn(event))
        QTreeView::mouseReleaseEvent(event);
}

void DataGridView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over such an expander never reach the tree view's own handling.
    if (!expanderBeyondTreeColumnAt(event->position().toPoint()).isValid())
        QTreeView::mouseMoveEvent(event);
}

void DataGridView::drawGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QHeaderView* head = header();
    const int column = GroupCellColumn;
    // Nothing is drawn when there are no columns or the group cell's column is hidden.
    if (head->count() == 0 || head->isSectionHidden(column))
        return;
    const QModelIndex cell = index.siblingAtColumn(column);
    const bool reverse = isRightToLeft();
    const int y = option.rect.y();
    const int height = option.rect.height();
    // One cell from the first column to the far edge of the last one.
    const int last = head->logicalIndex(head->count() - 1);
    // Left-to-right, the span runs from column 0's left edge to the last visual column's right
    // edge; right-to-left, it starts at the last column. Column 0 at 0 with width 100 and the last
    // at 400 with width 80 give 480.
    int position = columnViewportPosition(column);
    int width = head->sectionSize(column);
    if (!reverse) {
        width = columnViewportPosition(last) + head->sectionSize(last) - position;
    } else {
        width += position - columnViewportPosition(last);
        position = columnViewportPosition(last);
    }

    QStyleOptionViewItem opt = option;
    // The group cell stands alone (OnlyOne) and shows selection across its decoration when rows
    // are selected.
    opt.showDecorationSelected = (selectionBehavior() & SelectRows) || option.showDecorationSelected;
    opt.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    if (selectionModel()->isSelected(cell))
        opt.state |= QStyle::State_Selected;
    const QModelIndex current = currentIndex();
    bool rowHasFocus = false;
    // With allColumnsShowFocus the frame is drawn across the row after the cell; otherwise only
    // the current cell itself gets focus state.
    if (hasFocus() && current.isValid() && current.row() == cell.row() && current.parent() == cell.parent()) {
        if (allColumnsShowFocus())
            rowHasFocus = true;
        else if (current == cell)
            opt.state |= QStyle::State_HasFocus;
    }
    const QModelIndex hovered = hovered_;
    const bool hoverRow = selectionBehavior() == SelectRows && hovered.isValid() && hovered.row() == cell.row() &&
                          hovered.parent() == cell.parent();
    // Only the hovered row asks where the mouse is (a round trip to the display server).
    const auto overExpander = [&] { return expanderRect(cell).contains(viewport()->mapFromGlobal(QCursor::pos())); };
    // Hover is dropped while the pointer is on the expander, unless decorations show selection.
    opt.state.setFlag(QStyle::State_MouseOver,
                      (hoverRow || cell == hovered) && (option.showDecorationSelected || !overExpander()));
    if (option.state & QStyle::State_Enabled) {
        // Enabled rows take the Active or Inactive colour group by the view's activity; an item
        // without ItemIsEnabled drops to Disabled.
        QPalette::ColorGroup group = QPalette::Inactive;
        if (!(cell.flags() & Qt::ItemIsEnabled)) {
            opt.state &= ~QStyle::State_Enabled;
            group = QPalette::Disabled;
        } else if (opt.state & QStyle::State_Active) {
            group = QPalette::Active;
        }
        opt.palette.setCurrentColorGroup(group);
    }
    if (alternatingRowColors() && height > 0)
        opt.features.setFlag(QStyleOptionViewItem::Alternate, ((y + verticalOffset()) / height) & 1);

    if (column == treeColumn()) {
        // The branches' background (selection included), the cell's own background, the branches.
        const int indent = indentationOf(cell);
        const QRect branches(reverse ? position + width - indent : position, y, indent, height);
        // Clipped when the indentation is wider than the whole span, so the branches stay inside
        // the row.
        const bool clip = branches.width() > width;
        if (clip) {
            painter->save();
            painter->setClipRect(QRect(position, y, width, height));
        }
        opt.rect = branches;
        const bool showDecorationSelected = opt.showDecorationSelected;
        // The branch panel follows the style's own decoration-selected hint; the caller's value is
        // put back afterwards.
        opt.showDecorationSelected = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &opt, this);
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
        const QStyle::State state = opt.state;
        // The panel under the cell content is drawn without Selected; the full state is restored
        // before the delegate paints.
        opt.state &= ~QStyle::State_Selected;
        opt.rect.setRect(reverse ? position : indent + position, y, width - indent, height);
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
        opt.state = state;
        opt.showDecorationSelected = showDecorationSelected;
        // Zero indentation leaves no room for branches.
        if (indentation() != 0)
            drawBranches(painter, branches, cell);
        if (clip)
            painter->restore();
    } else {
        const QStyle::State state = opt.state;
        opt.state &= ~QStyle::State_Selected;
        opt.rect.setRect(position, y, width, height);
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
        opt.state = state;
    }
    // The delegate gets opt, whose rect still holds the content part of the span.
    itemDelegateForIndex(cell)->paint(painter, opt, cell);

    if (rowHasFocus) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(option);
        frame.state |= QStyle::State_KeyboardFocusChange;
        const QPalette::ColorGroup group =
            (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        frame.backgroundColor =
            option.palette.color(group, selectionModel()->isSelected(cell) ? QPalette::Highlight : QPalette::Window);
        // Without decoration-selected the frame starts after column 0's indentation. Column 0 at
        // 30 with indent 40 starts it at 70, and it runs to the header's end.
        const int x = option.showDecorationSelected ? 0 : head->sectionPosition(0) + indentationOf(cell);
        frame.rect = style()->visualRect(layoutDirection(), viewport()->rect(),
                                         QRect(x - head->offset(), y, head->length() - x, height));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter);
        // When column 0 is not shown first, a second frame covers the columns visually before it.
        if (!option.showDecorationSelected && head->sectionsMoved() && head->visualIndex(0) != 0) {
            frame.rect = style()->visualRect(layoutDirection(), viewport()->rect(),
                                             QRect(0, y, head->sectionPosition(0), height));
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter);
        }
    }
}

} // namespace orlo
