/*
 * Presents a flat source model as a tree: rows are grouped by the values of chosen columns and
 * sorted within the groups, and the whole tree is rebuilt from the source. rebuildTree filters
 * source rows into order_, reads one key per row and key column, and sorts. buildGroups then
 * splits runs of equal group keys into nested Nodes, each covering a [begin, end) slice of order_.
 * Every index carries its parent Node as internal pointer. A row under a node with children is a
 * group row; otherwise it is the data row at begin + row. Column, layout and reset signals of the
 * source become model resets.
 */
#include "widgets/datagrid/GroupingProxy.h"

#include <QMimeData>

#include <array>
#include <cmath>
#include <limits>

#include <algorithm>

#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/GroupingProxyNode.h"

namespace orlo {

using grouping::firstAnswer;
using grouping::keyText;

// root_ exists from the start, so index and rowCount always have a node to walk.
GroupingProxy::GroupingProxy(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {}

GroupingProxy::~GroupingProxy() = default;

// The old connections are dropped before the new source is attached, all inside one reset, so
// views never see a half-built tree. A null model leaves zero columns.
void GroupingProxy::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    for (auto& connection : connections_)
        disconnect(connection);
    connections_.clear();
    source_ = model;
    if (source_)
        connectSource();
    rebuildTree();
    endResetModel();
}

void GroupingProxy::connectSource()
{
    auto* s = source_.data();
    auto resetBefore = [this] { beginSourceReset(); };
    auto resetAfter = [this] { endSourceReset(); };
    // Column, layout and reset signals all map onto one begin/end pair of this model's reset, row
    // and data signals go to their own handlers, and header changes are forwarded as they come. If
    // the source is destroyed, the proxy detaches itself.
    connections_ = {
        connect(s, &QAbstractItemModel::modelAboutToBeReset, this, resetBefore),
        connect(s, &QAbstractItemModel::modelReset, this, resetAfter),
        connect(s, &QAbstractItemModel::rowsInserted, this, &GroupingProxy::onSourceRowsInserted),
        connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GroupingProxy::onSourceRowsAboutToBeRemoved),
        connect(s, &QAbstractItemModel::rowsRemoved, this, &GroupingProxy::onSourceRowsRemoved),
        connect(s, &QAbstractItemModel::rowsMoved, this, &GroupingProxy::onSourceRowsMoved),
        connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, resetBefore),
        connect(s, &QAbstractItemModel::columnsInserted, this, resetAfter),
        connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, resetBefore),
        connect(s, &QAbstractItemModel::columnsRemoved, this, resetAfter),
        connect(s, &QAbstractItemModel::columnsAboutToBeMoved, this, resetBefore),
        connect(s, &QAbstractItemModel::columnsMoved, this, resetAfter),
        connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, resetBefore),
        connect(s, &QAbstractItemModel::layoutChanged, this, resetAfter),
        connect(s, &QAbstractItemModel::dataChanged, this, &GroupingProxy::onSourceDataChanged),
        connect(s, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged),
        connect(s, &QObject::destroyed, this, [this] { setSourceModel(nullptr); }),
    };
}

// Guards against a second beginResetModel when another about-to signal arrives before the first
// one's end.
void GroupingProxy::beginSourceReset()
{
    if (resetting_)
        return;
    resetting_ = true;
    beginResetModel();
}

// The tree is rebuilt before the reset ends, so views reading the model in endResetModel see the
// new tree; an end without a begin is ignored.
void GroupingProxy::endSourceReset()
{
    if (!resetting_)
        return;
    rebuildTree();
    resetting_ = false;
    endResetModel();
}

// An unchanged grouping returns early and costs no reset.
void GroupingProxy::setGrouping(std::vector<int> columns)
{
    if (columns == grouping_)
        return;
    grouping_ = std::move(columns);
    rebuild();
}

void GroupingProxy::setSorting(std::vector<SortColumn> sorting)
{
    if (sorting == sorting_)
        return;
    sorting_ = std::move(sorting);
    rebuild();
}

// Changes grouping and sorting with a single rebuild, instead of the two that setGrouping followed
// by setSorting would cause.
void GroupingProxy::setArrangement(std::vector<int> grouping, std::vector<SortColumn> sorting)
{
    if (grouping == grouping_ && sorting == sorting_)
        return;
    grouping_ = std::move(grouping);
    sorting_ = std::move(sorting);
    rebuild();
}

// The filter is not compared, so every call rebuilds.
void GroupingProxy::setRowFilter(RowFilter filter)
{
    filter_ = std::move(filter);
    rebuild();
}

void GroupingProxy::rebuild()
{
    if (resetting_)
        return; // the source's own reset rebuilds when it ends
    beginResetModel();
    rebuildTree();
    endResetModel();
}

// A grouped column takes the direction of a sort entry for the same column that has an order;
// without one, its groups run ascending. Example: grouping by column 2 with the sort entry {2,
// Descending} lists those groups in descending key order.
DataGridSortOrder GroupingProxy::groupOrder(int column) const
{
    for (const SortColumn& sort : sorting_)
        if (sort.column == column && sort.order != DataGridSortOrder::None)
            return sort.order;
    return DataGridSortOrder::Ascending;
}

void GroupingProxy::rebuildTree()
{
    // Nodes are freed with the old root, so any index or Node pointer taken before the rebuild is
    // stale afterwards.
    root_ = std::make_unique<Node>();
    order_.clear();
    positionOfSource_.clear();
    leafOfPosition_.clear();
    leaves_.clear();
    groupColumns_.clear();
    groupDescending_.clear();
    rowKeyColumns_.clear();
    dataRowFlags_.clear();
    // Without a source the root alone is recorded as a leaf and every table stays empty.
    if (!source_) {
        leaves_.push_back(root_.get());
        return;
    }
    const int rows = source_->rowCount();
    const int columns = source_->columnCount();

    // Every source row starts at -1 in positionOfSource_, so rows the filter rejects read as not
    // shown. order_ lists the accepted rows in ascending source order, and both sorts rely on that
    // for their tie order.
    positionOfSource_.assign(static_cast<std::size_t>(rows), -1);
    order_.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        if (!filter_ || filter_(row))
            order_.push_back(row);

    // Keys are read once per row and column, then compared as plain values.
    struct OrderColumn {
        int column;
        bool descending;
        bool group;
    };
    std::vector<OrderColumn> keyColumns;
    // Group columns come first, in grouping order; out-of-range ones are skipped, so groupColumns_
    // can be shorter than grouping_.
    for (int column : grouping_)
        if (column >= 0 && column < columns)
            keyColumns.push_back({column, groupOrder(column) == DataGridSortOrder::Descending, true});
    const std::size_t groupLevels = keyColumns.size();
    groupColumns_.clear();
    groupDescending_.clear();
    rowKeyColumns_.clear();
    for (const OrderColumn& key : keyColumns) {
        groupColumns_.push_back(key.column);
        groupDescending_.push_back(key.descending);
    }
    // Sort entries for grouped columns are left out because groupOrder already took their
    // direction, as are out-of-range columns and entries with no order. The rest order the rows
    // inside the innermost groups.
    for (const SortColumn& sort : sorting_) {
        bool grouped = std::find(grouping_.begin(), grouping_.end(), sort.column) != grouping_.end();
        if (!grouped && sort.column >= 0 && sort.column < columns && sort.order != DataGridSortOrder::None) {
            keyColumns.push_back({sort.column, sort.order == DataGridSortOrder::Descending, false});
            rowKeyColumns_.push_back({sort.column, sort.order == DataGridSortOrder::Descending});
        }
    }
    // keys[k] is indexed by source row, not position, so it is sized to all source rows though
    // only filtered rows are filled. Group keys try GroupKey first, and sort keys skip it.
    KeyTable keys(keyColumns.size());
    for (std::size_t k = 0; k < keyColumns.size(); ++k) {
        keys[k].resize(static_cast<std::size_t>(rows));
        const int column = keyColumns[k].column;
        for (int row : order_) {
            QModelIndex cell = source_->index(row, column);
            QVariant value =
                keyColumns[k].group
                    ? firstAnswer(cell, {DataGridRole::GroupKey, DataGridRole::SortKey, Qt::EditRole, Qt::DisplayRole})
                    : firstAnswer(cell, {DataGridRole::SortKey, Qt::EditRole, Qt::DisplayRole});
            keys[k][static_cast<std::size_t>(row)] = DataGridSortKey::fromVariant(value);
        }
    }
    // The numeric shortcut is tried first; the general stable sort runs only when it declines.
    if (!keyColumns.empty() &&
        !sortNumerically(keys, keyColumns.size(), [&](std::size_t k) { return keyColumns[k].descending; })) {
        // Stable: rows that compare equal keep the source (model) order.
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            // Keys are compared in turn and the first difference decides, flipped for a descending
            // column. Example: (A, 5) against (A, 3) with the second column descending: A ties,
            // then c > 0, so the row with 5 goes first.
            for (std::size_t k = 0; k < keyColumns.size(); ++k) {
                int c = compareSortKeys(keys[k][static_cast<std::size_t>(a)], keys[k][static_cast<std::size_t>(b)]);
                if (c != 0)
                    return keyColumns[k].descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // Inverts order_ so a source row finds its display position at once; filtered-out rows keep
    // -1.
    for (std::size_t position = 0; position < order_.size(); ++position)
        positionOfSource_[static_cast<std::size_t>(order_[position])] = static_cast<int>(position);

    // Only the group-level keys are needed from here on, so the sort-only columns are dropped.
    keys.resize(groupLevels);
    root_->begin = 0;
    root_->end = order_.size();
    // Every position first points at the root, which stays right without grouping because the root
    // is then the only leaf.
    leafOfPosition_.assign(order_.size(), root_.get());
    buildGroups(*root_, keys);
}

template <class Descending>
bool GroupingProxy::sortNumerically(const KeyTable& keys, std::size_t count, Descending descending)
{
    // When every key is a number or null, the rows sort as plain tuples of doubles: null is
    // -infinity (first), a descending column is negated (which also puts its nulls last, as the
    // general comparison does), and the source row breaks ties, which gives exactly the stable
    // order of the general path at a fraction of its cost.
    constexpr std::size_t MaxKeys = 4;
    // The fixed array holds at most MaxKeys values, so more key columns go to the general path.
    if (count > MaxKeys)
        return false;
    struct Row {
        std::array<double, MaxKeys> key{};
        int row = 0;
    };
    std::vector<Row> rows;
    rows.reserve(order_.size());
    for (int row : order_) {
        Row entry;
        entry.row = row;
        for (std::size_t k = 0; k < count; ++k) {
            const DataGridSortKey& key = keys[k][static_cast<std::size_t>(row)];
            // Returning here leaves order_ untouched, so the general sort still starts from source
            // order.
            if (key.kind == DataGridSortKey::Text ||
                (key.kind == DataGridSortKey::Number && !std::isfinite(key.number)))
                return false;
            const double value =
                key.kind == DataGridSortKey::Null ? -std::numeric_limits<double>::infinity() : key.number;
            // Example: ascending values 3, null, 1 become 3, -inf, 1 and sort as null, 1, 3;
            // descending they become -3, +inf, -1 and sort as 3, 1, null.
            entry.key[k] = descending(k) ? -value : value;
        }
        rows.push_back(entry);
    }
    // std::sort is not stable, but with the source row as the last key no two entries compare
    // equal, so the result is fully determined.
    std::sort(rows.begin(), rows.end(), [count](const Row& a, const Row& b) {
        for (std::size_t k = 0; k < count; ++k)
            if (a.key[k] != b.key[k])
                return a.key[k] < b.key[k];
        return a.row < b.row;
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        order_[i] = rows[i].row;
    return true;
}

void GroupingProxy::buildGroups(Node& node, const KeyTable& groupKeys)
{
    // When the next level reaches the number of group key columns, the node is a leaf: it claims
    // its whole range in leafOfPosition_ and joins leaves_. Without grouping the root itself is
    // that leaf.
    const std::size_t level = static_cast<std::size_t>(node.level + 1);
    if (level >= groupKeys.size()) {
        for (std::size_t position = node.begin; position < node.end; ++position)
            leafOfPosition_[position] = &node;
        leaves_.push_back(&node);
        return;
    }
    const int column = groupColumns_[level];
    const QString caption = source_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const auto& keys = groupKeys[level];
    std::size_t begin = node.begin;
    // order_ was sorted with the group keys first, so each group's rows are contiguous, and each
    // run of keys that compare equal becomes one child. Example: keys A, A, B give children [0,2)
    // and [2,3) with rows 0 and 1.
    while (begin < node.end) {
        const DataGridSortKey& key = keys[static_cast<std::size_t>(order_[begin])];
        std::size_t end = begin + 1;
        while (end < node.end && compareSortKeys(keys[static_cast<std::size_t>(order_[end])], key) == 0)
            ++end;
        auto child = std::make_unique<Node>();
        child->parent = &node;
        child->row = static_cast<int>(node.children.size());
        child->level = static_cast<int>(level);
        child->column = column;
        child->begin = begin;
        child->end = end;
        child->key = key;
        QModelIndex first = source_->index(order_[begin], column);
        // The caption's value comes from the run's first row, asking GroupText before DisplayRole.
        child->text =
            caption + QStringLiteral(": ") + firstAnswer(first, {DataGridRole::GroupText, Qt::DisplayRole}).toString();
        // path chains each ancestor's column=key pair with a separator, so it names the group by
        // its keys rather than by its row; groupPath returns it.
        child->path = node.path + QString::number(column) + QLatin1Char('=') + keyText(key) + QChar(0x1e);
        buildGroups(*child, groupKeys);
        node.children.push_back(std::move(child));
        begin = end;
    }
}

// An index is a group row when its parent node, the internal pointer, has children and its row
// falls among them. Indexes of other models are rejected.
GroupingProxy::Node* GroupingProxy::childGroupNode(const QModelIndex& groupRow) const
{
    if (!groupRow.isValid() || groupRow.model() != this)
        return nullptr;
    auto* parentNode = static_cast<Node*>(groupRow.internalPointer());
    if (parentNode->children.empty() || groupRow.row() >= static_cast<int>(parentNode->children.size()))
        return nullptr;
    return parentNode->children[static_cast<std::size_t>(groupRow.row())].get();
}

bool GroupingProxy::isGroupRow(const QModelIndex& index) const
{
    return childGroupNode(index) != nullptr;
}

// Group rows report their own level; data rows report one more than the leaf that holds them.
int GroupingProxy::groupLevel(const QModelIndex& index) const
{
    if (const Node* node = childGroupNode(index))
        return node->level;
    if (!index.isValid() || index.model() != this)
        return -1;
    return static_cast<Node*>(index.internalPointer())->level + 1;
}

int GroupingProxy::groupColumn(const QModelIndex& groupRow) const
{
    const Node* node = childGroupNode(groupRow);
    return node ? node->column : -1;
}

// For a data row the internal pointer is its leaf and the row is an offset into the leaf's slice.
// Example: begin 40 and row 2 read order_[42].
int GroupingProxy::sourceRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || isGroupRow(index))
        return -1;
    auto* node = static_cast<Node*>(index.internalPointer());
    return order_[node->begin + static_cast<std::size_t>(index.row())];
}

// The reverse of sourceRow: the position comes from positionOfSource_, the leaf from
// leafOfPosition_, and the row is the offset from the leaf's begin. Out-of-range or filtered-out
// rows give an invalid index.
QModelIndex GroupingProxy::indexOfSourceRow(int sourceRow, int column) const
{
    if (sourceRow < 0 || sourceRow >= static_cast<int>(positionOfSource_.size()))
        return {};
    const int position = positionOfSource_[static_cast<std::size_t>(sourceRow)];
    if (position < 0)
        return {};
    const Node* leaf = leafOfPosition_[static_cast<std::size_t>(position)];
    return createIndex(position - static_cast<int>(leaf->begin), column, const_cast<Node*>(leaf));
}

bool GroupingProxy::isSourceRowShown(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < static_cast<int>(positionOfSource_.size()) &&
           positionOfSource_[static_cast<std::size_t>(sourceRow)] >= 0;
}

// An invalid index means the root, so rowsUnder({}) yields every shown source row in display
// order, including rows in collapsed groups. A data row gives an empty span, and a span is only
// good until the next rebuild.
std::span<const int> GroupingProxy::rowsUnder(const QModelIndex& groupRow) const
{
    const Node* node = groupRow.isValid() ? childGroupNode(groupRow) : root_.get();
    if (!node)
        return {};
    return std::span<const int>(order_).subspan(node->begin, node->end - node->begin);
}

QString GroupingProxy::groupPath(const QModelIndex& groupRow) const
{
    const Node* node = childGroupNode(groupRow);
    return node ? node->path : QString();
}

// Walks the tree with an explicit stack and returns every group row at every depth, though not in
// display order.
std::vector<QModelIndex> GroupingProxy::groupRows() const
{
    std::vector<QModelIndex> result;
    std::vector<const Node*> pending{root_.get()};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        for (const auto& child : node->children) {
            result.push_back(createIndex(child->row, 0, const_cast<Node*>(node)));
            pending.push_back(child.get());
        }
    }
    return result;
}

// Rows under a node with children are its child groups; under a leaf they are data rows counted
// from its range. Only column 0 of a group row has children.
QModelIndex GroupingProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    const Node* node = parent.isValid() ? childGroupNode(parent) : root_.get();
    if (!node || (parent.isValid() && parent.column() != 0))
        return {};
    const std::size_t count = node->children.empty() ? node->end - node->begin : node->children.size();
    if (static_cast<std::size_t>(row) >= count)
        return {};
    return createIndex(row, column, const_cast<Node*>(node));
}

// The internal pointer is already the parent node, so the parent index is that node's own row
// within its parent; children of the root have none.
QModelIndex GroupingProxy::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    auto* node = static_cast<Node*>(child.internalPointer());
    if (node == root_.get() || !node->parent)
        return {};
    return createIndex(node->row, 0, node->parent);
}

int GroupingProxy::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Node* node = parent.isValid() ? childGroupNode(parent) : root_.get();
    if (!node)
        return 0;
    return static_cast<int>(node->children.empty() ? node->end - node->begin : node->children.size());
}

int GroupingProxy::columnCount(const QModelIndex&) const
{
    return source_ ? source_->columnCount() : 0;
}

// Group rows answer only display, tooltip and the two grouping roles. Data rows forward every
// other role to their source cell.
QVariant GroupingProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !source_)
        return {};
    if (const Node* node = childGroupNode(index)) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return node->text;
        case DataGridRole::IsGroupRow:
            return true;
        case DataGridRole::GroupLevel:
            return node->level;
        default:
            return {};
        }
    }
    if (role == DataGridRole::IsGroupRow)
        return false;
    if (role == DataGridRole::GroupLevel)
        return static_cast<int>(static_cast<Node*>(index.internalPointer())->level + 1);
    return source_->index(sourceRow(index), index.column()).data(role);
}

// Writes go straight to the source; group rows and foreign indexes are refused with false.
bool GroupingProxy::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = sourceRow(index);
    if (row < 0 || !source_)
        return false;
    return source_->setData(source_->index(row, index.column()), value, role);
}

QVariant GroupingProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!source_ || orientation != Qt::Horizontal)
        return {};
    return source_->headerData(section, orientation, role);
}

// Data-row flags are cached per column, taken from the first data row asked in that column and
// reused for every data row. The cache is cleared only by a rebuild or a new drag provider.
Qt::ItemFlags GroupingProxy::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !source_)
        return Qt::NoItemFlags;
    if (isGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto column = static_cast<std::size_t>(index.column());
    if (column >= dataRowFlags_.size())
        dataRowFlags_.resize(column + 1);
    if (!dataRowFlags_[column]) {
        const Qt::ItemFlags drag = dragData_ ? Qt::ItemIsDragEnabled : Qt::NoItemFlags;
        dataRowFlags_[column] =
            source_->flags(source_->index(sourceRow(index), index.column())) | Qt::ItemNeverHasChildren | drag;
    }
    return *dataRowFlags_[column];
}

// The cached flags include the drag flag, so the cache is emptied to pick up the new provider.
void GroupingProxy::setDragDataProvider(QStringList types, DragDataProvider provider)
{
    dragTypes_ = std::move(types);
    dragData_ = std::move(provider);
    dataRowFlags_.clear();
}

QStringList GroupingProxy::mimeTypes() const
{
    return dragTypes_;
}

QMimeData* GroupingProxy::mimeData(const QModelIndexList& indexes) const
{
    if (!dragData_)
        return nullptr;
    // A view hands over one index per selected cell: each row counts once, group rows not at all.
    std::vector<int> rows;
    // taken counts each source row once; indexes past the source's current row count are ignored.
    std::vector<bool> taken(source_ ? static_cast<std::size_t>(source_->rowCount()) : 0);
    for (const QModelIndex& index : indexes) {
        const int row = sourceRow(index);
        if (row >= 0 && static_cast<std::size_t>(row) < taken.size() && !taken[static_cast<std::size_t>(row)]) {
            taken[static_cast<std::size_t>(row)] = true;
            rows.push_back(row);
        }
    }
    // With no data rows selected there is no mime data at all.
    return rows.empty() ? nullptr : dragData_(rows);
}

Qt::DropActions GroupingProxy::supportedDragActions() const
{
    // The rows stay where they are: a drop target acts on the tasks, the grid removes nothing.
    return dragData_ ? Qt::CopyAction : Qt::IgnoreAction;
}

} // namespace orlo
