// The grouping proxy's row-level updates: rows the source inserts, removes, moves or changes are
// placed one at a time, with the model signals of exactly what moved, instead of a reset.

#include "widgets/TaskGroupingProxy.h"

#include <algorithm>
#include <limits>

#include "widgets/TaskGridRoles.h"
#include "widgets/TaskGroupingProxyNode.h"

namespace orlo {

using grouping::firstAnswer;
using grouping::keyText;

namespace {

constexpr std::size_t NoPosition = std::numeric_limits<std::size_t>::max();

// Beyond this many rows in one source change a rebuild costs less than placing each row: a
// placement shifts the position tables (linear in the rows shown) while a rebuild sorts once.
constexpr int MaxPlacedRows = 64;

// Roles that change how a row looks but not whether or where it is shown. A change announced
// with these alone keeps the row in place (the done box ticked under the mouse stays there
// until the model's own notice of the edit places it).
bool presentationOnly(const QList<int>& roles)
{
    if (roles.isEmpty())
        return false;
    for (int role : roles) {
        switch (role) {
        case Qt::CheckStateRole:
        case Qt::DecorationRole:
        case Qt::ForegroundRole:
        case Qt::BackgroundRole:
        case Qt::FontRole:
        case Qt::ToolTipRole:
        case TaskGridRole::StrikeOut:
        case TaskGridRole::Hyperlink:
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

// --- Source signals ----------------------------------------------------------------------------

void TaskGroupingProxy::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                            const QList<int>& roles)
{
    if (m_resetting || !topLeft.isValid() || topLeft.parent().isValid())
        return;
    const bool place = !presentationOnly(roles);
    if (place && bottomRight.row() - topLeft.row() >= MaxPlacedRows) {
        rebuild();
        return;
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (place)
            placeRow(row);
        const QModelIndex first = indexOfSourceRow(row, topLeft.column());
        if (first.isValid())
            emit dataChanged(first, first.siblingAtColumn(bottomRight.column()), roles);
    }
}

void TaskGroupingProxy::onSourceRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (m_resetting || parent.isValid())
        return;
    const int count = last - first + 1;
    for (int& row : m_order)
        if (row >= first)
            row += count;
    m_positionOfSource.insert(m_positionOfSource.begin() + first, static_cast<std::size_t>(count), -1);
    if (count > MaxPlacedRows) {
        rebuild();
        return;
    }
    for (int row = first; row <= last; ++row)
        placeRow(row);
}

void TaskGroupingProxy::onSourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (m_resetting || parent.isValid())
        return;
    if (last - first >= MaxPlacedRows) {
        beginSourceReset(); // the removal's end rebuilds
        return;
    }
    for (int row = last; row >= first; --row) {
        const int position = m_positionOfSource[static_cast<std::size_t>(row)];
        if (position >= 0)
            removeRow(static_cast<std::size_t>(position));
    }
}

void TaskGroupingProxy::onSourceRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (m_resetting) {
        endSourceReset();
        return;
    }
    const int count = last - first + 1;
    m_positionOfSource.erase(m_positionOfSource.begin() + first, m_positionOfSource.begin() + last + 1);
    for (int& row : m_order)
        if (row > last)
            row -= count;
}

void TaskGroupingProxy::onSourceRowsMoved(const QModelIndex& parent, int start, int end,
                                          const QModelIndex& destination, int row)
{
    if (m_resetting || parent.isValid() || destination.isValid())
        return;
    const int count = end - start + 1;
    // Where each source row is now; the rows between shift by the size of the moved block.
    auto moved = [&](int source) {
        if (row > end) {
            if (source >= start && source <= end)
                return source + row - end - 1;
            if (source > end && source < row)
                return source - count;
        } else if (row < start) {
            if (source >= start && source <= end)
                return row + source - start;
            if (source >= row && source < start)
                return source + count;
        }
        return source;
    };
    for (int& source : m_order)
        source = moved(source);
    std::fill(m_positionOfSource.begin(), m_positionOfSource.end(), -1);
    for (std::size_t position = 0; position < m_order.size(); ++position)
        m_positionOfSource[static_cast<std::size_t>(m_order[position])] = static_cast<int>(position);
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

TaskGridSortKey TaskGroupingProxy::groupKeyOf(int sourceRow, int column) const
{
    return TaskGridSortKey::fromVariant(firstAnswer(m_source->index(sourceRow, column),
        {TaskGridRole::GroupKey, TaskGridRole::SortKey, Qt::EditRole, Qt::DisplayRole}));
}

TaskGridSortKey TaskGroupingProxy::sortKeyOf(int sourceRow, int column) const
{
    return TaskGridSortKey::fromVariant(
        firstAnswer(m_source->index(sourceRow, column), {TaskGridRole::SortKey, Qt::EditRole, Qt::DisplayRole}));
}

TaskGroupingProxy::Keys TaskGroupingProxy::groupKeysOf(int sourceRow) const
{
    Keys keys;
    keys.reserve(m_groupColumns.size());
    for (int column : m_groupColumns)
        keys.push_back(groupKeyOf(sourceRow, column));
    return keys;
}

TaskGroupingProxy::Keys TaskGroupingProxy::sortKeysOf(int sourceRow) const
{
    Keys keys;
    keys.reserve(m_rowKeyColumns.size());
    for (const KeyColumn& column : m_rowKeyColumns)
        keys.push_back(sortKeyOf(sourceRow, column.column));
    return keys;
}

int TaskGroupingProxy::compareInGroup(int row, const Keys& keys, int otherRow) const
{
    // The rebuild's order: the sorted columns in turn, then the source order.
    for (std::size_t k = 0; k < m_rowKeyColumns.size(); ++k) {
        const int c = compareSortKeys(sortKeyOf(otherRow, m_rowKeyColumns[k].column), keys[k]);
        if (c != 0)
            return m_rowKeyColumns[k].descending ? -c : c;
    }
    return otherRow < row ? -1 : (otherRow > row ? 1 : 0);
}

QString TaskGroupingProxy::groupText(int column, int sourceRow) const
{
    return m_source->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + QStringLiteral(": ")
        + firstAnswer(m_source->index(sourceRow, column), {TaskGridRole::GroupText, Qt::DisplayRole}).toString();
}

// --- Placement -----------------------------------------------------------------------------------

void TaskGroupingProxy::placeRow(int sourceRow)
{
    if (!m_source || sourceRow < 0 || static_cast<std::size_t>(sourceRow) >= m_positionOfSource.size())
        return;
    const int position = m_positionOfSource[static_cast<std::size_t>(sourceRow)];
    if (m_filter && !m_filter(sourceRow)) {
        if (position >= 0)
            removeRow(static_cast<std::size_t>(position));
        return;
    }
    const Keys sortKeys = sortKeysOf(sourceRow);
    Node* leaf = findOrCreateLeaf(groupKeysOf(sourceRow), sourceRow);
    if (position < 0) {
        insertRow(*leaf, slotInLeaf(*leaf, sortKeys, sourceRow, NoPosition), sourceRow);
        return;
    }
    const auto at = static_cast<std::size_t>(position);
    const std::size_t skip = leafOf(at) == leaf ? at : NoPosition;
    moveRow(at, *leaf, slotInLeaf(*leaf, sortKeys, sourceRow, skip));
}

TaskGroupingProxy::Node* TaskGroupingProxy::findOrCreateLeaf(const Keys& groupKeys, int sourceRow)
{
    Node* node = m_root.get();
    for (std::size_t level = 0; level < groupKeys.size(); ++level) {
        auto& children = node->children;
        const bool descending = m_groupDescending[level];
        const TaskGridSortKey& key = groupKeys[level];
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
        const std::size_t at = found != children.end() ? (*found)->begin : node->end;
        beginInsertRows(indexOfNode(*node), row, row);
        std::unique_ptr<Node> chain;
        Node* leaf = nullptr;
        Node* parent = node;
        for (std::size_t inner = level; inner < groupKeys.size(); ++inner) {
            auto child = std::make_unique<Node>();
            child->parent = parent;
            child->level = static_cast<int>(inner);
            child->column = m_groupColumns[inner];
            child->begin = child->end = at;
            child->key = groupKeys[inner];
            child->text = groupText(child->column, sourceRow);
            child->path = parent->path + QString::number(child->column) + QLatin1Char('=') + keyText(child->key)
                + QChar(0x1e);
            leaf = child.get();
            if (!chain) {
                chain = std::move(child);
            } else {
                parent->children.push_back(std::move(child));
            }
            parent = leaf;
        }
        children.insert(children.begin() + row, std::move(chain));
        for (std::size_t i = static_cast<std::size_t>(row); i < children.size(); ++i)
            children[i]->row = static_cast<int>(i);
        renumberRanges();
        endInsertRows();
        return leaf;
    }
    return node;
}

std::size_t TaskGroupingProxy::slotInLeaf(const Node& leaf, const Keys& sortKeys, int sourceRow, std::size_t skip) const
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
        if (compareInGroup(sourceRow, sortKeys, m_order[at]) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void TaskGroupingProxy::insertRow(Node& leaf, std::size_t slot, int sourceRow)
{
    beginInsertRows(indexOfNode(leaf), static_cast<int>(slot), static_cast<int>(slot));
    const std::size_t at = leaf.begin + slot;
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(at), sourceRow);
    m_leafOfPosition.insert(m_leafOfPosition.begin() + static_cast<std::ptrdiff_t>(at), &leaf);
    leaf.end += 1;
    renumberRanges();
    refreshPositions(at, m_order.size());
    endInsertRows();
    updateGroupRows(&leaf);
}

void TaskGroupingProxy::moveRow(std::size_t position, Node& leaf, std::size_t slot)
{
    Node* from = leafOf(position);
    const std::size_t fromRow = position - from->begin;
    if (from == &leaf) {
        if (slot == fromRow)
            updateGroupRows(from);
        else
            shiftWithinLeaf(leaf, fromRow, slot);
        return;
    }
    beginMoveRows(indexOfNode(*from), static_cast<int>(fromRow), static_cast<int>(fromRow), indexOfNode(leaf),
                  static_cast<int>(slot));
    from->end -= 1;
    leaf.end += 1;
    renumberRanges();
    const std::size_t to = leaf.begin + slot;
    const auto order = m_order.begin();
    const auto at = static_cast<std::ptrdiff_t>(position);
    const auto target = static_cast<std::ptrdiff_t>(to);
    if (to > position)
        std::rotate(order + at, order + at + 1, order + target + 1);
    else if (to < position)
        std::rotate(order + target, order + at, order + at + 1);
    refreshPositions(std::min(position, to), std::max(position, to) + 1);
    endMoveRows();
    if (from->begin != from->end)
        updateGroupRows(from);
    removeEmptyGroups(from);
    updateGroupRows(&leaf);
}

void TaskGroupingProxy::shiftWithinLeaf(Node& leaf, std::size_t fromRow, std::size_t toRow)
{
    // Within one group the rows between the old and the new place each shift by one: the view
    // needs their new values, not a new layout of every row it shows (which a row move would
    // cost). Persistent indexes (the current row, the selection) follow their rows.
    const std::size_t low = std::min(fromRow, toRow);
    const std::size_t high = std::max(fromRow, toRow);
    const auto first = m_order.begin() + static_cast<std::ptrdiff_t>(leaf.begin + low);
    const auto last = m_order.begin() + static_cast<std::ptrdiff_t>(leaf.begin + high) + 1;
    if (toRow > fromRow)
        std::rotate(first, first + 1, last);
    else
        std::rotate(first, last - 1, last);
    refreshPositions(leaf.begin + low, leaf.begin + high + 1);
    QModelIndexList from;
    QModelIndexList to;
    for (const QModelIndex& index : persistentIndexList()) {
        if (index.internalPointer() != &leaf || !leaf.children.empty())
            continue;
        const auto row = static_cast<std::size_t>(index.row());
        if (row < low || row > high)
            continue;
        const std::size_t moved = row == fromRow ? toRow : (toRow > fromRow ? row - 1 : row + 1);
        from << index;
        to << createIndex(static_cast<int>(moved), index.column(), &leaf);
    }
    changePersistentIndexList(from, to);
    const QModelIndex parent = indexOfNode(leaf);
    emit dataChanged(index(static_cast<int>(low), 0, parent), index(static_cast<int>(high), columnCount() - 1, parent));
    updateGroupRows(&leaf);
}

void TaskGroupingProxy::removeRow(std::size_t position)
{
    Node* leaf = leafOf(position);
    // The outermost group that holds this row alone goes with it.
    Node* gone = nullptr;
    for (Node* node = leaf; node != m_root.get() && node->end - node->begin == 1; node = node->parent)
        gone = node;
    if (gone)
        beginRemoveRows(indexOfNode(*gone->parent), gone->row, gone->row);
    else
        beginRemoveRows(indexOfNode(*leaf), static_cast<int>(position - leaf->begin),
                        static_cast<int>(position - leaf->begin));
    m_positionOfSource[static_cast<std::size_t>(m_order[position])] = -1;
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(position));
    m_leafOfPosition.erase(m_leafOfPosition.begin() + static_cast<std::ptrdiff_t>(position));
    leaf->end -= 1;
    std::unique_ptr<Node> detached;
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
    refreshPositions(position, m_order.size());
    endRemoveRows();
    detached.reset(); // no index points into it any more
    updateGroupRows(survivor);
}

void TaskGroupingProxy::removeEmptyGroups(Node* leaf)
{
    if (leaf == m_root.get() || leaf->begin != leaf->end)
        return;
    Node* gone = leaf;
    while (gone->parent != m_root.get() && gone->parent->begin == gone->parent->end)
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

void TaskGroupingProxy::renumberRanges()
{
    // Each innermost node keeps its row count; every range is laid out again in tree order.
    m_leaves.clear();
    const int innermost = static_cast<int>(m_groupColumns.size()) - 1;
    std::size_t at = 0;
    auto walk = [&](auto& self, Node& node) -> void {
        if (node.level == innermost) {
            const std::size_t count = node.end - node.begin;
            node.begin = at;
            node.end = at + count;
            at = node.end;
            m_leaves.push_back(&node);
            return;
        }
        node.begin = at;
        for (auto& child : node.children)
            self(self, *child);
        node.end = at;
    };
    walk(walk, *m_root);
}

void TaskGroupingProxy::refreshPositions(std::size_t from, std::size_t to)
{
    to = std::min(to, m_order.size());
    if (from >= to)
        return;
    auto leaf = std::partition_point(m_leaves.begin(), m_leaves.end(), [&](const Node* node) { return node->end <= from; });
    for (std::size_t position = from; position < to; ++position) {
        m_positionOfSource[static_cast<std::size_t>(m_order[position])] = static_cast<int>(position);
        while ((*leaf)->end <= position)
            ++leaf;
        m_leafOfPosition[position] = *leaf;
    }
}

void TaskGroupingProxy::updateGroupRows(Node* node)
{
    // A group's text comes from its first row, which may now be another. (Its summaries are
    // the summaries' own business: they hear of every row change.)
    const int lastColumn = columnCount() - 1;
    for (; node && node != m_root.get(); node = node->parent) {
        if (node->begin >= node->end)
            continue;
        QString text = groupText(node->column, m_order[node->begin]);
        if (text == node->text)
            continue;
        node->text = std::move(text);
        const QModelIndex index = indexOfNode(*node);
        emit dataChanged(index, index.siblingAtColumn(lastColumn));
    }
}

QModelIndex TaskGroupingProxy::indexOfNode(const Node& node) const
{
    if (&node == m_root.get() || !node.parent)
        return {};
    return createIndex(node.row, 0, node.parent);
}

} // namespace orlo
