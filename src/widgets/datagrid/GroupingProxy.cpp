#include "widgets/TaskGroupingProxy.h"

#include <QMimeData>

#include <array>
#include <cmath>
#include <limits>

#include <algorithm>

#include "widgets/TaskGridRoles.h"
#include "widgets/TaskGroupingProxyNode.h"

namespace orlo {

using grouping::firstAnswer;
using grouping::keyText;


TaskGroupingProxy::TaskGroupingProxy(QObject* parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>())
{
}

TaskGroupingProxy::~TaskGroupingProxy() = default;

void TaskGroupingProxy::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    for (auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_source = model;
    if (m_source)
        connectSource();
    rebuildTree();
    endResetModel();
}

void TaskGroupingProxy::connectSource()
{
    auto* s = m_source.data();
    auto resetBefore = [this] { beginSourceReset(); };
    auto resetAfter = [this] { endSourceReset(); };
    m_connections = {
        connect(s, &QAbstractItemModel::modelAboutToBeReset, this, resetBefore),
        connect(s, &QAbstractItemModel::modelReset, this, resetAfter),
        connect(s, &QAbstractItemModel::rowsInserted, this, &TaskGroupingProxy::onSourceRowsInserted),
        connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TaskGroupingProxy::onSourceRowsAboutToBeRemoved),
        connect(s, &QAbstractItemModel::rowsRemoved, this, &TaskGroupingProxy::onSourceRowsRemoved),
        connect(s, &QAbstractItemModel::rowsMoved, this, &TaskGroupingProxy::onSourceRowsMoved),
        connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, resetBefore),
        connect(s, &QAbstractItemModel::columnsInserted, this, resetAfter),
        connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, resetBefore),
        connect(s, &QAbstractItemModel::columnsRemoved, this, resetAfter),
        connect(s, &QAbstractItemModel::columnsAboutToBeMoved, this, resetBefore),
        connect(s, &QAbstractItemModel::columnsMoved, this, resetAfter),
        connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, resetBefore),
        connect(s, &QAbstractItemModel::layoutChanged, this, resetAfter),
        connect(s, &QAbstractItemModel::dataChanged, this, &TaskGroupingProxy::onSourceDataChanged),
        connect(s, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged),
        connect(s, &QObject::destroyed, this, [this] { setSourceModel(nullptr); }),
    };
}

void TaskGroupingProxy::beginSourceReset()
{
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void TaskGroupingProxy::endSourceReset()
{
    if (!m_resetting)
        return;
    rebuildTree();
    m_resetting = false;
    endResetModel();
}

void TaskGroupingProxy::setGrouping(std::vector<int> columns)
{
    if (columns == m_grouping)
        return;
    m_grouping = std::move(columns);
    rebuild();
}

void TaskGroupingProxy::setSorting(std::vector<SortColumn> sorting)
{
    if (sorting == m_sorting)
        return;
    m_sorting = std::move(sorting);
    rebuild();
}

void TaskGroupingProxy::setArrangement(std::vector<int> grouping, std::vector<SortColumn> sorting)
{
    if (grouping == m_grouping && sorting == m_sorting)
        return;
    m_grouping = std::move(grouping);
    m_sorting = std::move(sorting);
    rebuild();
}

void TaskGroupingProxy::setRowFilter(RowFilter filter)
{
    m_filter = std::move(filter);
    rebuild();
}

void TaskGroupingProxy::rebuild()
{
    if (m_resetting)
        return; // the source's own reset rebuilds when it ends
    beginResetModel();
    rebuildTree();
    endResetModel();
}

TaskGridSortOrder TaskGroupingProxy::groupOrder(int column) const
{
    for (const SortColumn& sort : m_sorting)
        if (sort.column == column && sort.order != TaskGridSortOrder::None)
            return sort.order;
    return TaskGridSortOrder::Ascending;
}

void TaskGroupingProxy::rebuildTree()
{
    m_root = std::make_unique<Node>();
    m_order.clear();
    m_positionOfSource.clear();
    m_leafOfPosition.clear();
    m_leaves.clear();
    m_groupColumns.clear();
    m_groupDescending.clear();
    m_rowKeyColumns.clear();
    m_dataRowFlags.clear();
    if (!m_source) {
        m_leaves.push_back(m_root.get());
        return;
    }
    const int rows = m_source->rowCount();
    const int columns = m_source->columnCount();

    m_positionOfSource.assign(static_cast<std::size_t>(rows), -1);
    m_order.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        if (!m_filter || m_filter(row))
            m_order.push_back(row);

    // Keys are read once per row and column, then compared as plain values.
    struct OrderColumn {
        int column;
        bool descending;
        bool group;
    };
    std::vector<OrderColumn> keyColumns;
    for (int column : m_grouping)
        if (column >= 0 && column < columns)
            keyColumns.push_back({column, groupOrder(column) == TaskGridSortOrder::Descending, true});
    const std::size_t groupLevels = keyColumns.size();
    m_groupColumns.clear();
    m_groupDescending.clear();
    m_rowKeyColumns.clear();
    for (const OrderColumn& key : keyColumns) {
        m_groupColumns.push_back(key.column);
        m_groupDescending.push_back(key.descending);
    }
    for (const SortColumn& sort : m_sorting) {
        bool grouped = std::find(m_grouping.begin(), m_grouping.end(), sort.column) != m_grouping.end();
        if (!grouped && sort.column >= 0 && sort.column < columns && sort.order != TaskGridSortOrder::None) {
            keyColumns.push_back({sort.column, sort.order == TaskGridSortOrder::Descending, false});
            m_rowKeyColumns.push_back({sort.column, sort.order == TaskGridSortOrder::Descending});
        }
    }
    KeyTable keys(keyColumns.size());
    for (std::size_t k = 0; k < keyColumns.size(); ++k) {
        keys[k].resize(static_cast<std::size_t>(rows));
        const int column = keyColumns[k].column;
        for (int row : m_order) {
            QModelIndex cell = m_source->index(row, column);
            QVariant value = keyColumns[k].group
                ? firstAnswer(cell, {TaskGridRole::GroupKey, TaskGridRole::SortKey, Qt::EditRole, Qt::DisplayRole})
                : firstAnswer(cell, {TaskGridRole::SortKey, Qt::EditRole, Qt::DisplayRole});
            keys[k][static_cast<std::size_t>(row)] = TaskGridSortKey::fromVariant(value);
        }
    }
    if (!keyColumns.empty() && !sortNumerically(keys, keyColumns.size(), [&](std::size_t k) {
            return keyColumns[k].descending;
        })) {
        // Stable: rows that compare equal keep the source (model) order.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            for (std::size_t k = 0; k < keyColumns.size(); ++k) {
                int c = compareSortKeys(keys[k][static_cast<std::size_t>(a)], keys[k][static_cast<std::size_t>(b)]);
                if (c != 0)
                    return keyColumns[k].descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    for (std::size_t position = 0; position < m_order.size(); ++position)
        m_positionOfSource[static_cast<std::size_t>(m_order[position])] = static_cast<int>(position);

    keys.resize(groupLevels);
    m_root->begin = 0;
    m_root->end = m_order.size();
    m_leafOfPosition.assign(m_order.size(), m_root.get());
    buildGroups(*m_root, keys);
}

template <class Descending>
bool TaskGroupingProxy::sortNumerically(const KeyTable& keys, std::size_t count, Descending descending)
{
    // When every key is a number or null, the rows sort as plain tuples of doubles: null is
    // -infinity (first), a descending column is negated (which also puts its nulls last, as the
    // general comparison does), and the source row breaks ties, which gives exactly the stable
    // order of the general path at a fraction of its cost.
    constexpr std::size_t MaxKeys = 4;
    if (count > MaxKeys)
        return false;
    struct Row {
        std::array<double, MaxKeys> key{};
        int row = 0;
    };
    std::vector<Row> rows;
    rows.reserve(m_order.size());
    for (int row : m_order) {
        Row entry;
        entry.row = row;
        for (std::size_t k = 0; k < count; ++k) {
            const TaskGridSortKey& key = keys[k][static_cast<std::size_t>(row)];
            if (key.kind == TaskGridSortKey::Text || (key.kind == TaskGridSortKey::Number && !std::isfinite(key.number)))
                return false;
            const double value = key.kind == TaskGridSortKey::Null ? -std::numeric_limits<double>::infinity() : key.number;
            entry.key[k] = descending(k) ? -value : value;
        }
        rows.push_back(entry);
    }
    std::sort(rows.begin(), rows.end(), [count](const Row& a, const Row& b) {
        for (std::size_t k = 0; k < count; ++k)
            if (a.key[k] != b.key[k])
                return a.key[k] < b.key[k];
        return a.row < b.row;
    });
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_order[i] = rows[i].row;
    return true;
}

void TaskGroupingProxy::buildGroups(Node& node, const KeyTable& groupKeys)
{
    const std::size_t level = static_cast<std::size_t>(node.level + 1);
    if (level >= groupKeys.size()) {
        for (std::size_t position = node.begin; position < node.end; ++position)
            m_leafOfPosition[position] = &node;
        m_leaves.push_back(&node);
        return;
    }
    const int column = m_groupColumns[level];
    const QString caption = m_source->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const auto& keys = groupKeys[level];
    std::size_t begin = node.begin;
    while (begin < node.end) {
        const TaskGridSortKey& key = keys[static_cast<std::size_t>(m_order[begin])];
        std::size_t end = begin + 1;
        while (end < node.end && compareSortKeys(keys[static_cast<std::size_t>(m_order[end])], key) == 0)
            ++end;
        auto child = std::make_unique<Node>();
        child->parent = &node;
        child->row = static_cast<int>(node.children.size());
        child->level = static_cast<int>(level);
        child->column = column;
        child->begin = begin;
        child->end = end;
        child->key = key;
        QModelIndex first = m_source->index(m_order[begin], column);
        child->text = caption + QStringLiteral(": ")
            + firstAnswer(first, {TaskGridRole::GroupText, Qt::DisplayRole}).toString();
        child->path = node.path + QString::number(column) + QLatin1Char('=') + keyText(key) + QChar(0x1e);
        buildGroups(*child, groupKeys);
        node.children.push_back(std::move(child));
        begin = end;
    }
}

TaskGroupingProxy::Node* TaskGroupingProxy::childGroupNode(const QModelIndex& groupRow) const
{
    if (!groupRow.isValid() || groupRow.model() != this)
        return nullptr;
    auto* parentNode = static_cast<Node*>(groupRow.internalPointer());
    if (parentNode->children.empty() || groupRow.row() >= static_cast<int>(parentNode->children.size()))
        return nullptr;
    return parentNode->children[static_cast<std::size_t>(groupRow.row())].get();
}

bool TaskGroupingProxy::isGroupRow(const QModelIndex& index) const
{
    return childGroupNode(index) != nullptr;
}

int TaskGroupingProxy::groupLevel(const QModelIndex& index) const
{
    if (const Node* node = childGroupNode(index))
        return node->level;
    if (!index.isValid() || index.model() != this)
        return -1;
    return static_cast<Node*>(index.internalPointer())->level + 1;
}

int TaskGroupingProxy::groupColumn(const QModelIndex& groupRow) const
{
    const Node* node = childGroupNode(groupRow);
    return node ? node->column : -1;
}

int TaskGroupingProxy::sourceRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || isGroupRow(index))
        return -1;
    auto* node = static_cast<Node*>(index.internalPointer());
    return m_order[node->begin + static_cast<std::size_t>(index.row())];
}

QModelIndex TaskGroupingProxy::indexOfSourceRow(int sourceRow, int column) const
{
    if (sourceRow < 0 || sourceRow >= static_cast<int>(m_positionOfSource.size()))
        return {};
    const int position = m_positionOfSource[static_cast<std::size_t>(sourceRow)];
    if (position < 0)
        return {};
    const Node* leaf = m_leafOfPosition[static_cast<std::size_t>(position)];
    return createIndex(position - static_cast<int>(leaf->begin), column, const_cast<Node*>(leaf));
}

bool TaskGroupingProxy::isSourceRowShown(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < static_cast<int>(m_positionOfSource.size())
        && m_positionOfSource[static_cast<std::size_t>(sourceRow)] >= 0;
}

std::span<const int> TaskGroupingProxy::rowsUnder(const QModelIndex& groupRow) const
{
    const Node* node = groupRow.isValid() ? childGroupNode(groupRow) : m_root.get();
    if (!node)
        return {};
    return std::span<const int>(m_order).subspan(node->begin, node->end - node->begin);
}

QString TaskGroupingProxy::groupPath(const QModelIndex& groupRow) const
{
    const Node* node = childGroupNode(groupRow);
    return node ? node->path : QString();
}

std::vector<QModelIndex> TaskGroupingProxy::groupRows() const
{
    std::vector<QModelIndex> result;
    std::vector<const Node*> pending{m_root.get()};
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

QModelIndex TaskGroupingProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    const Node* node = parent.isValid() ? childGroupNode(parent) : m_root.get();
    if (!node || (parent.isValid() && parent.column() != 0))
        return {};
    const std::size_t count = node->children.empty() ? node->end - node->begin : node->children.size();
    if (static_cast<std::size_t>(row) >= count)
        return {};
    return createIndex(row, column, const_cast<Node*>(node));
}

QModelIndex TaskGroupingProxy::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    auto* node = static_cast<Node*>(child.internalPointer());
    if (node == m_root.get() || !node->parent)
        return {};
    return createIndex(node->row, 0, node->parent);
}

int TaskGroupingProxy::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Node* node = parent.isValid() ? childGroupNode(parent) : m_root.get();
    if (!node)
        return 0;
    return static_cast<int>(node->children.empty() ? node->end - node->begin : node->children.size());
}

int TaskGroupingProxy::columnCount(const QModelIndex&) const
{
    return m_source ? m_source->columnCount() : 0;
}

QVariant TaskGroupingProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_source)
        return {};
    if (const Node* node = childGroupNode(index)) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return node->text;
        case TaskGridRole::IsGroupRow:
            return true;
        case TaskGridRole::GroupLevel:
            return node->level;
        default:
            return {};
        }
    }
    if (role == TaskGridRole::IsGroupRow)
        return false;
    if (role == TaskGridRole::GroupLevel)
        return static_cast<int>(static_cast<Node*>(index.internalPointer())->level + 1);
    return m_source->index(sourceRow(index), index.column()).data(role);
}

bool TaskGroupingProxy::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = sourceRow(index);
    if (row < 0 || !m_source)
        return false;
    return m_source->setData(m_source->index(row, index.column()), value, role);
}

QVariant TaskGroupingProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_source || orientation != Qt::Horizontal)
        return {};
    return m_source->headerData(section, orientation, role);
}

Qt::ItemFlags TaskGroupingProxy::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !m_source)
        return Qt::NoItemFlags;
    if (isGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto column = static_cast<std::size_t>(index.column());
    if (column >= m_dataRowFlags.size())
        m_dataRowFlags.resize(column + 1);
    if (!m_dataRowFlags[column]) {
        const Qt::ItemFlags drag = m_dragData ? Qt::ItemIsDragEnabled : Qt::NoItemFlags;
        m_dataRowFlags[column] = m_source->flags(m_source->index(sourceRow(index), index.column()))
            | Qt::ItemNeverHasChildren | drag;
    }
    return *m_dataRowFlags[column];
}

void TaskGroupingProxy::setDragDataProvider(QStringList types, DragDataProvider provider)
{
    m_dragTypes = std::move(types);
    m_dragData = std::move(provider);
    m_dataRowFlags.clear();
}

QStringList TaskGroupingProxy::mimeTypes() const
{
    return m_dragTypes;
}

QMimeData* TaskGroupingProxy::mimeData(const QModelIndexList& indexes) const
{
    if (!m_dragData)
        return nullptr;
    // A view hands over one index per selected cell: each row counts once, group rows not at all.
    std::vector<int> rows;
    std::vector<bool> taken(m_source ? static_cast<std::size_t>(m_source->rowCount()) : 0);
    for (const QModelIndex& index : indexes) {
        const int row = sourceRow(index);
        if (row >= 0 && static_cast<std::size_t>(row) < taken.size() && !taken[static_cast<std::size_t>(row)]) {
            taken[static_cast<std::size_t>(row)] = true;
            rows.push_back(row);
        }
    }
    return rows.empty() ? nullptr : m_dragData(rows);
}

Qt::DropActions TaskGroupingProxy::supportedDragActions() const
{
    // The rows stay where they are: a drop target acts on the tasks, the grid removes nothing.
    return m_dragData ? Qt::CopyAction : Qt::IgnoreAction;
}

} // namespace orlo
