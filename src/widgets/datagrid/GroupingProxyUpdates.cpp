// The grouping proxy's row-level updates: rows the source inserts, removes, moves or changes are
// placed one at a time, with the model signals of exactly what moved, instead of a reset.

#include "widgets/datagrid/GroupingProxy.h"

#include <algorithm>
#include <limits>

#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/GroupingProxyNode.h"

namespace orlo {

using grouping::firstAnswer;
using grouping::keyText;

namespace {

// Marks "no old position to leave out" for slotInLeaf; as the largest std::size_t it cannot equal
// a position in order_.
constexpr std::size_t NoPosition = std::numeric_limits<std::size_t>::max();

// Beyond this many rows in one source change a rebuild costs less than placing each row: a
// placement shifts the position tables (linear in the rows shown) while a rebuild sorts once.
constexpr int MaxPlacedRows = 64;

// Roles that change how a row looks but not whether or where it is shown. A change announced
// with these alone keeps the row in place (the done box ticked under the mouse stays there
// until the model's own notice of the edit places it).
bool presentationOnly(const QList<int>& roles)
{
    // An empty role list means any role may have changed, so the row has to be placed again.
    if (roles.isEmpty())
        return false;
    // Every role must be one of the listed ones; a single other role makes the change one that
    // places the row.
    for (int role : roles) {
        switch (role) {
        case Qt::CheckStateRole:
        case Qt::DecorationRole:
        case Qt::ForegroundRole:
        case Qt::BackgroundRole:
        case Qt::FontRole:
        case Qt::ToolTipRole:
        case DataGridRole::StrikeOut:
        case DataGridRole::Hyperlink:
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

// --- Source signals ----------------------------------------------------------------------------

void GroupingProxy::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles)
{
    // Only top-level source rows are handled. While a reset is under way the coming rebuild covers
    // the change.
    if (resetting_ || !topLeft.isValid() || topLeft.parent().isValid())
        return;
    const bool place = !presentationOnly(roles);
    // Presentation-only changes never rebuild, however wide. Otherwise rows 10..74 (65 rows)
    // rebuild, while rows 10..73 (64 rows) are placed one by one.
    if (place && bottomRight.row() - topLeft.row() >= MaxPlacedRows) {
        rebuild();
        return;
    }
    // Each row is placed before its index is looked up, so dataChanged names its new place. A row
    // the filter now hides gives an invalid index and no signal.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (place)
            placeRow(row);
        const QModelIndex first = indexOfSourceRow(row, topLeft.column());
        if (first.isValid())
            emit dataChanged(first, first.siblingAtColumn(bottomRight.column()), roles);
    }
}

// Inserted rows are checked against the filter and placed one at a time, unless there are more
// than MaxPlacedRows of them.
void GroupingProxy::onSourceRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (resetting_ || parent.isValid())
        return;
    const int count = last - first + 1;
    // Source numbers at or after the insertion move up by the count. For example, inserting 3 rows
    // at 5 turns row 7 into 10, before any table is indexed by the new numbers.
    for (int& row : order_)
        if (row >= first)
            row += count;
    // The new rows start unshown (-1), so positionOfSource_ lines up with the source's rows again.
    positionOfSource_.insert(positionOfSource_.begin() + first, static_cast<std::size_t>(count), -1);
    if (count > MaxPlacedRows) {
        rebuild();
        return;
    }
    for (int row = first; row <= last; ++row)
        placeRow(row);
}

// The rows still exist in the source here, so updateGroupRows can still read group text while they
// leave.
void GroupingProxy::onSourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (resetting_ || parent.isValid())
        return;
    // A removal of 65 or more rows starts a reset here. onSourceRowsRemoved sees resetting_ and
    // ends it.
    if (last - first >= MaxPlacedRows) {
        beginSourceReset(); // the removal's end rebuilds
        return;
    }
    for (int row = last; row >= first; --row) {
        // Each row's position is read again on every pass, because removeRow refreshes the
        // positions after the removed one.
        const int position = positionOfSource_[static_cast<std::size_t>(row)];
        if (position >= 0)
            removeRow(static_cast<std::size_t>(position));
    }
}

// The check on resetting_ is not made first, because a wide removal set it in the
// about-to-be-removed handler and has to close it here.
void GroupingProxy::onSourceRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (resetting_) {
        endSourceReset();
        return;
    }
    const int count = last - first + 1;
    // These entries are already -1, since removeRow cleared them. Erasing them lines the table up
    // with the source again.
    positionOfSource_.erase(positionOfSource_.begin() + first, positionOfSource_.begin() + last + 1);
    // Source numbers after the removed block move down. For example, removing 4..6 (count 3) turns
    // row 9 into 6.
    for (int& row : order_)
        if (row > last)
            row -= count;
}

// Only moves within the top level are followed. Qt gives `row` in the numbering from before the
// move.
void GroupingProxy::onSourceRowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination,
                                      int row)
{
    if (resetting_ || parent.isValid() || destination.isValid())
        return;
    const int count = end - start + 1;
    // Where each source row is now; the rows between shift by the size of the moved block.
    auto moved = [&](int source) {
        // Moving down, for example start 2, end 3, row 6: rows 2,3 become 4,5 and rows 4,5 become
        // 2,3. A `row` inside start..end+1 moves nothing.
        if (row > end) {
            if (source >= start && source <= end)
                return source + row - end - 1;
            if (source > end && source < row)
                return source - count;
        } else if (row < start) {
            // Moving up, for example start 5, end 6, row 1: rows 5,6 become 1,2 and rows 1..4
            // become 3..6.
            if (source >= start && source <= end)
                return row + source - start;
            if (source >= row && source < start)
                return source + count;
        }
        return source;
    };
    for (int& source : order_)
        source = moved(source);
    // Many source numbers may have changed, so positionOfSource_ is rebuilt from order_. Its size
    // stays the same across a move.
    std::fill(positionOfSource_.begin(), positionOfSource_.end(), -1);
    for (std::size_t position = 0; position < order_.size(); ++position)
        positionOfSource_[static_cast<std::size_t>(order_[position])] = static_cast<int>(position);
    // The tables are renumbered before the rebuild check, so placeRow below finds every row under
    // its new number.
    if (count > MaxPlacedRows) {
        rebuild();
        return;
    }
    // Rows that only shifted keep their order among themselves; the moved block may now break
    // ties differently, so its rows are placed again.
    for (int source = start; source <= end; ++source)
        placeRow(moved(source));
}

// --- Keys ----------------------------------------------------------------------------------------

DataGridSortKey GroupingProxy::groupKeyOf(int sourceRow, int column) const
{
    // The first valid answer wins: GroupKey, then SortKey, EditRole and DisplayRole. This lets a
    // column group by something other than the value it sorts by.
    return DataGridSortKey::fromVariant(
        firstAnswer(source_->index(sourceRow, column),
                    {DataGridRole::GroupKey, DataGridRole::SortKey, Qt::EditRole, Qt::DisplayRole}));
}

DataGridSortKey GroupingProxy::sortKeyOf(int sourceRow, int column) const
{
    return DataGridSortKey::fromVariant(
        firstAnswer(source_->index(sourceRow, column), {DataGridRole::SortKey, Qt::EditRole, Qt::DisplayRole}));
}

// One key per grouping level, outermost first, in the same order that findOrCreateLeaf descends.
GroupingProxy::Keys GroupingProxy::groupKeysOf(int sourceRow) const
{
    Keys keys;
    keys.reserve(groupColumns_.size());
    for (int column : groupColumns_)
        keys.push_back(groupKeyOf(sourceRow, column));
    return keys;
}

// Keys only for rowKeyColumns_, in the same order that compareInGroup reads them.
GroupingProxy::Keys GroupingProxy::sortKeysOf(int sourceRow) const
{
    Keys keys;
    keys.reserve(rowKeyColumns_.size());
    for (const KeyColumn& column : rowKeyColumns_)
        keys.push_back(sortKeyOf(sourceRow, column.column));
    return keys;
}

// The result is negative when otherRow goes before a row with these keys. The placed row's keys
// come precomputed, while otherRow's are read from the source on each call. Equal keys fall back
// to source order, so the result is 0 only for the row itself.
int GroupingProxy::compareInGroup(int row, const Keys& keys, int otherRow) const
{
    // The rebuild's order: the sorted columns in turn, then the source order.
    for (std::size_t k = 0; k < rowKeyColumns_.size(); ++k) {
        const int c = compareSortKeys(sortKeyOf(otherRow, rowKeyColumns_[k].column), keys[k]);
        if (c != 0)
            return rowKeyColumns_[k].descending ? -c : c;
    }
    return otherRow < row ? -1 : (otherRow > row ? 1 : 0);
}

// A group's caption is the column header, ": ", and the GroupText or display value of the given
// row.
QString GroupingProxy::groupText(int column, int sourceRow) const
{
    return source_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral(": ") +
           firstAnswer(source_->index(sourceRow, column), {DataGridRole::GroupText, Qt::DisplayRole}).toString();
}

// --- Placement -----------------------------------------------------------------------------------

void GroupingProxy::placeRow(int sourceRow)
{
    // Rows outside positionOfSource_ or without a source are ignored. This also covers numbers
    // that a move or insert has not yet made room for.
    if (!source_ || sourceRow < 0 || static_cast<std::size_t>(sourceRow) >= positionOfSource_.size())
        return;
    const int position = positionOfSource_[static_cast<std::size_t>(sourceRow)];
    // An empty filter shows every row. A hidden row is only removed, and a row that was not shown
    // stays absent.
    if (filter_ && !filter_(sourceRow)) {
        if (position >= 0)
            removeRow(static_cast<std::size_t>(position));
        return;
    }
    const Keys sortKeys = sortKeysOf(sourceRow);
    // This may insert new, still-empty groups, with their own signals, before the row itself
    // arrives.
    Node* leaf = findOrCreateLeaf(groupKeysOf(sourceRow), sourceRow);
    if (position < 0) {
        insertRow(*leaf, slotInLeaf(*leaf, sortKeys, sourceRow, NoPosition), sourceRow);
        return;
    }
    const auto at = static_cast<std::size_t>(position);
    // When the row stays in its leaf, its old position is left out of the search. The resulting
    // slot then counts its place among the other rows, which is what moveRow and shiftWithinLeaf
    // expect.
    const std::size_t skip = leafOf(at) == leaf ? at : NoPosition;
    moveRow(at, *leaf, slotInLeaf(*leaf, sortKeys, sourceRow, skip));
}

// Sibling groups are kept sorted by key, ascending or descending per level. partition_point finds
// the first child that does not go before the key. With no grouping columns the root itself is
// returned.
GroupingProxy::Node* GroupingProxy::findOrCreateLeaf(const Keys& groupKeys, int sourceRow)
{
    Node* node = root_.get();
    for (std::size_t level = 0; level < groupKeys.size(); ++level) {
        auto& children = node->children;
        const bool descending = groupDescending_[level];
        const DataGridSortKey& key = groupKeys[level];
        auto found = std::partition_point(children.begin(), children.end(), [&](const std::unique_ptr<Node>& child) {
            const int c = compareSortKeys(child->key, key);
            return descending ? c > 0 : c < 0;
        });
        if (found != children.end() && compareSortKeys((*found)->key, key) == 0) {
            node = found->get();
            continue;
        }
        // A new group, with its inner groups down to the innermost level, empty until the row
        // arrives.
        const int row = static_cast<int>(found - children.begin());
        // The new groups start where the following sibling's rows start, or at the end of the
        // parent's range when they go last. They stay empty until the row is inserted.
        const std::size_t at = found != children.end() ? (*found)->begin : node->end;
        // Only the outermost new group is announced; the groups inside it arrive as its children.
        beginInsertRows(indexOfNode(*node), row, row);
        std::unique_ptr<Node> chain;
        Node* leaf = nullptr;
        Node* parent = node;
        for (std::size_t inner = level; inner < groupKeys.size(); ++inner) {
            auto child = std::make_unique<Node>();
            child->parent = parent;
            child->level = static_cast<int>(inner);
            child->column = groupColumns_[inner];
            child->begin = child->end = at;
            child->key = groupKeys[inner];
            // The group has no rows yet, so its caption comes from the row being placed.
            child->text = groupText(child->column, sourceRow);
            // The path appends column, '=', the key's text and a separator to the parent's path.
            // Equal keys under different parents therefore give different paths.
            child->path =
                parent->path + QString::number(child->column) + QLatin1Char('=') + keyText(child->key) + QChar(0x1e);
            leaf = child.get();
            // The first new node owns the chain; each deeper node is owned by the node above it.
            // The whole chain enters the tree in one insertion.
            if (!chain) {
                chain = std::move(child);
            } else {
                parent->children.push_back(std::move(child));
            }
            parent = leaf;
        }
        children.insert(children.begin() + row, std::move(chain));
        // Later siblings' rows shift by one, and indexOfNode relies on `row`.
        for (std::size_t i = static_cast<std::size_t>(row); i < children.size(); ++i)
            children[i]->row = static_cast<int>(i);
        // Ranges are laid out again before endInsertRows, so the new nodes have valid ranges when
        // the view asks about them.
        renumberRanges();
        endInsertRows();
        return leaf;
    }
    return node;
}

// A lower-bound search: it returns how many of the leaf's rows go before sourceRow. For example,
// with leaf [10,15) and skip 12, the search covers positions 10, 11, 13 and 14.
std::size_t GroupingProxy::slotInLeaf(const Node& leaf, const Keys& sortKeys, int sourceRow, std::size_t skip) const
{
    // A binary search over the group's rows, the row's own old place left out.
    const std::size_t size = leaf.end - leaf.begin - (skip != NoPosition ? 1 : 0);
    std::size_t low = 0;
    std::size_t high = size;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        std::size_t at = leaf.begin + middle;
        if (skip != NoPosition && at >= skip)
            ++at;
        if (compareInGroup(sourceRow, sortKeys, order_[at]) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void GroupingProxy::insertRow(Node& leaf, std::size_t slot, int sourceRow)
{
    beginInsertRows(indexOfNode(leaf), static_cast<int>(slot), static_cast<int>(slot));
    // Everything after this position shifts by one. renumberRanges moves the later groups' ranges,
    // and refreshPositions rewrites the tables from here to the end.
    const std::size_t at = leaf.begin + slot;
    order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), sourceRow);
    leafOfPosition_.insert(leafOfPosition_.begin() + static_cast<std::ptrdiff_t>(at), &leaf);
    leaf.end += 1;
    renumberRanges();
    refreshPositions(at, order_.size());
    endInsertRows();
    // The row may now be first in its group and change the group's caption.
    updateGroupRows(&leaf);
}

void GroupingProxy::moveRow(std::size_t position, Node& leaf, std::size_t slot)
{
    Node* from = leafOf(position);
    const std::size_t fromRow = position - from->begin;
    // Within one leaf no row move is announced: either only the captions are checked, or the rows
    // between are shifted.
    if (from == &leaf) {
        if (slot == fromRow)
            updateGroupRows(from);
        else
            shiftWithinLeaf(leaf, fromRow, slot);
        return;
    }
    beginMoveRows(indexOfNode(*from), static_cast<int>(fromRow), static_cast<int>(fromRow), indexOfNode(leaf),
                  static_cast<int>(slot));
    // Counts change first and ranges are laid out again, so `to` below is measured in the new
    // ranges. leafOfPosition_ is not rotated; refreshPositions rewrites it from leaves_. For
    // example, with leaves [0,3) and [3,6), moving position 1 to slot 0 gives leaves [0,2) and
    // [2,7), and to = 2.
    from->end -= 1;
    leaf.end += 1;
    renumberRanges();
    const std::size_t to = leaf.begin + slot;
    const auto order = order_.begin();
    const auto at = static_cast<std::ptrdiff_t>(position);
    const auto target = static_cast<std::ptrdiff_t>(to);
    if (to > position)
        std::rotate(order + at, order + at + 1, order + target + 1);
    else if (to < position)
        std::rotate(order + target, order + at, order + at + 1);
    refreshPositions(std::min(position, to), std::max(position, to) + 1);
    endMoveRows();
    // The old group's caption is updated before removeEmptyGroups, which may destroy that node.
    if (from->begin != from->end)
        updateGroupRows(from);
    removeEmptyGroups(from);
    updateGroupRows(&leaf);
}

void GroupingProxy::shiftWithinLeaf(Node& leaf, std::size_t fromRow, std::size_t toRow)
{
    // Within one group the rows between the old and the new place each shift by one: the view
    // needs their new values, not a new layout of every row it shows (which a row move would
    // cost). Persistent indexes (the current row, the selection) follow their rows.
    const std::size_t low = std::min(fromRow, toRow);
    const std::size_t high = std::max(fromRow, toRow);
    const auto first = order_.begin() + static_cast<std::ptrdiff_t>(leaf.begin + low);
    const auto last = order_.begin() + static_cast<std::ptrdiff_t>(leaf.begin + high) + 1;
    if (toRow > fromRow)
        std::rotate(first, first + 1, last);
    else
        std::rotate(first, last - 1, last);
    // Only the positions between the two places changed.
    refreshPositions(leaf.begin + low, leaf.begin + high + 1);
    QModelIndexList from;
    QModelIndexList to;
    for (const QModelIndex& index : persistentIndexList()) {
        // Only data rows of this leaf are remapped. When the leaf has children, indexes pointing
        // at it are group rows.
        if (index.internalPointer() != &leaf || !leaf.children.empty())
            continue;
        const auto row = static_cast<std::size_t>(index.row());
        if (row < low || row > high)
            continue;
        // For example, moving row 1 to row 4 sends the index at 1 to 4, and the indexes at 2, 3
        // and 4 to 1, 2 and 3.
        const std::size_t moved = row == fromRow ? toRow : (toRow > fromRow ? row - 1 : row + 1);
        from << index;
        to << createIndex(static_cast<int>(moved), index.column(), &leaf);
    }
    changePersistentIndexList(from, to);
    const QModelIndex parent = indexOfNode(leaf);
    emit dataChanged(index(static_cast<int>(low), 0, parent), index(static_cast<int>(high), columnCount() - 1, parent));
    updateGroupRows(&leaf);
}

void GroupingProxy::removeRow(std::size_t position)
{
    Node* leaf = leafOf(position);
    // The outermost group that holds this row alone goes with it.
    Node* gone = nullptr;
    // For example, if the leaf holds only this row and its parent has three rows, only the leaf
    // goes. If the parent also holds only this row, the parent goes, in one removal signal.
    for (Node* node = leaf; node != root_.get() && node->end - node->begin == 1; node = node->parent)
        gone = node;
    if (gone)
        beginRemoveRows(indexOfNode(*gone->parent), gone->row, gone->row);
    else
        beginRemoveRows(indexOfNode(*leaf), static_cast<int>(position - leaf->begin),
                        static_cast<int>(position - leaf->begin));
    positionOfSource_[static_cast<std::size_t>(order_[position])] = -1;
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(position));
    leafOfPosition_.erase(leafOfPosition_.begin() + static_cast<std::ptrdiff_t>(position));
    // The leaf shrinks even when it is being detached, so renumberRanges sees consistent counts.
    leaf->end -= 1;
    std::unique_ptr<Node> detached;
    // The caption update afterwards starts from the nearest node that remains in the tree.
    Node* survivor = leaf;
    if (gone) {
        survivor = gone->parent;
        auto& siblings = survivor->children;
        detached = std::move(siblings[static_cast<std::size_t>(gone->row)]);
        siblings.erase(siblings.begin() + gone->row);
        for (std::size_t i = static_cast<std::size_t>(gone->row); i < siblings.size(); ++i)
            siblings[i]->row = static_cast<int>(i);
    }
    renumberRanges();
    refreshPositions(position, order_.size());
    endRemoveRows();
    detached.reset(); // no index points into it any more
    updateGroupRows(survivor);
}

// Called after a move has emptied a group. It climbs to the outermost ancestor below the root that
// the move also emptied, and removes it with a single signal.
void GroupingProxy::removeEmptyGroups(Node* leaf)
{
    if (leaf == root_.get() || leaf->begin != leaf->end)
        return;
    Node* gone = leaf;
    while (gone->parent != root_.get() && gone->parent->begin == gone->parent->end)
        gone = gone->parent;
    Node& parent = *gone->parent;
    const int row = gone->row;
    beginRemoveRows(indexOfNode(parent), row, row);
    std::unique_ptr<Node> detached = std::move(parent.children[static_cast<std::size_t>(row)]);
    parent.children.erase(parent.children.begin() + row);
    for (std::size_t i = static_cast<std::size_t>(row); i < parent.children.size(); ++i)
        parent.children[i]->row = static_cast<int>(i);
    renumberRanges();
    endRemoveRows();
    detached.reset();
    updateGroupRows(&parent);
}

void GroupingProxy::renumberRanges()
{
    // Each innermost node keeps its row count; every range is laid out again in tree order.
    leaves_.clear();
    // With no grouping this is -1, the root's level, so the root itself is the only leaf.
    const int innermost = static_cast<int>(groupColumns_.size()) - 1;
    std::size_t at = 0;
    auto walk = [&](auto& self, Node& node) -> void {
        // For example, leaves holding 2, 0 and 3 rows get [0,2), [2,2) and [2,5). Outer nodes span
        // their children.
        if (node.level == innermost) {
            const std::size_t count = node.end - node.begin;
            node.begin = at;
            node.end = at + count;
            at = node.end;
            leaves_.push_back(&node);
            return;
        }
        node.begin = at;
        for (auto& child : node.children)
            self(self, *child);
        node.end = at;
    };
    walk(walk, *root_);
}

// Ranges and leaves_ must already be up to date. The first leaf ending after `from` is found by
// binary search, and the while loop steps past empty leaves.
void GroupingProxy::refreshPositions(std::size_t from, std::size_t to)
{
    to = std::min(to, order_.size());
    if (from >= to)
        return;
    auto leaf =
        std::partition_point(leaves_.begin(), leaves_.end(), [&](const Node* node) { return node->end <= from; });
    for (std::size_t position = from; position < to; ++position) {
        positionOfSource_[static_cast<std::size_t>(order_[position])] = static_cast<int>(position);
        while ((*leaf)->end <= position)
            ++leaf;
        leafOfPosition_[position] = *leaf;
    }
}

void GroupingProxy::updateGroupRows(Node* node)
{
    // A group's text comes from its first row, which may now be another. (Its summaries are
    // the summaries' own business: they hear of every row change.)
    const int lastColumn = columnCount() - 1;
    // The walk goes up to the outermost group, because an outer group's first row can change along
    // with an inner one's. dataChanged is emitted only when a caption really differs.
    for (; node && node != root_.get(); node = node->parent) {
        if (node->begin >= node->end)
            continue;
        QString text = groupText(node->column, order_[node->begin]);
        if (text == node->text)
            continue;
        node->text = std::move(text);
        const QModelIndex index = indexOfNode(*node);
        emit dataChanged(index, index.siblingAtColumn(lastColumn));
    }
}

// A group row's internal pointer is its parent node, and its row is its place among the siblings.
// The root maps to the invalid top-level index.
QModelIndex GroupingProxy::indexOfNode(const Node& node) const
{
    if (&node == root_.get() || !node.parent)
        return {};
    return createIndex(node.row, 0, node.parent);
}

} // namespace orlo
