/*
 * Presents the category tree to Qt views as a tree model. Each node carries a category id, an
 * order value (Follow) and counts of undone and total tasks. Nodes are owned by their parent
 * through unique pointers under an invisible root, and every index stores its node pointer, so a
 * node's row is found by searching its parent's children. Names and images come from the category
 * manager by id, the filtered style comes from the IsFiltered callback, and tasks dropped onto a
 * node go to OnDropTasks. Children are kept sorted by Follow, but the sort waits while BeginUpdate
 * calls are open.
 */
#include "controllers/categories/CategoryTreeModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMimeData>

#include <algorithm>

#include "controllers/taskview/TaskDragData.h"
#include "controllers/taskview/TaskImages.h"
#include "model/categories/ITMCategory.h"

namespace orlo {

// Any count above ColumnTotal gives every column up to ColumnTotal. Any other count, zero
// included, stops after ColumnFollow and leaves out the count columns.
TCategoryTreeModel::TCategoryTreeModel(int columnCount, QObject* parent)
    : QAbstractItemModel(parent), columns_(columnCount > ColumnTotal ? ColumnTotal + 1 : ColumnFollow + 1)
{}

TCategoryTreeModel::~TCategoryTreeModel() = default;

void TCategoryTreeModel::Clear(const std::string& rootId)
{
    beginResetModel();
    root_.Children.clear();
    // Find checks the root's id first, so rootId finds the root itself. With no children left
    // there is nothing to sort, so a pending sort is dropped.
    root_.Id = rootId;
    sortPending_ = false;
    endResetModel();
}

TCategoryTreeModel::TNode& TCategoryTreeModel::AddNode(TNode& parent, const std::string& id)
{
    // A new node goes last among its siblings whatever its Follow, and it moves only when a later
    // SetFollow sorts the tree. The returned reference stays valid while the node exists, because
    // nodes live on the heap.
    const int row = static_cast<int>(parent.Children.size());
    beginInsertRows(&parent == &root_ ? QModelIndex() : IndexOf(parent), row, row);
    auto node = std::make_unique<TNode>();
    node->Id = id;
    node->Parent = &parent;
    TNode& added = *node;
    parent.Children.push_back(std::move(node));
    endInsertRows();
    return added;
}

void TCategoryTreeModel::DeleteNode(TNode& node)
{
    // The root has no parent and cannot be removed. Removing any other node destroys its whole
    // subtree, so references to it or to any of its descendants dangle afterwards.
    if (node.Parent == nullptr)
        return;
    TNode& parent = *node.Parent;
    const int row = RowOf(node);
    beginRemoveRows(&parent == &root_ ? QModelIndex() : IndexOf(parent), row, row);
    parent.Children.erase(parent.Children.begin() + row);
    endRemoveRows();
}

TCategoryTreeModel::TNode* TCategoryTreeModel::Find(const std::string& id)
{
    TNode* found = nullptr;
    // The root is checked first. Otherwise the first node in pre-order with this id wins, so among
    // duplicate ids the upper or earlier one is found. The walk still visits every node, and null
    // comes back when nothing matches.
    if (root_.Id == id)
        return &root_;
    ForEachNode([&](TNode& node) {
        if (found == nullptr && node.Id == id)
            found = &node;
    });
    return found;
}

void TCategoryTreeModel::SetFollow(TNode& node, int follow)
{
    if (node.Follow == follow)
        return;
    node.Follow = follow;
    // The root has no row, so only its value changes; for any other node the order cell is
    // repainted.
    if (&node != &root_) {
        const QModelIndex cell = IndexOf(node, ColumnFollow);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
    sortPending_ = true;
    // Inside BeginUpdate and EndUpdate the sort waits for the outermost EndUpdate. Otherwise the
    // whole tree is sorted at once.
    if (updateCount_ == 0)
        SortPending();
}

void TCategoryTreeModel::SetCounts(TNode& node, int unDone, int total)
{
    if (node.UnDone == unDone && node.Total == total)
        return;
    node.UnDone = unDone;
    node.Total = total;
    // Only the cells from UnDone through Total are refreshed, and only when HasCounts holds.
    if (&node != &root_ && HasCounts())
        emit dataChanged(IndexOf(node, ColumnUnDone), IndexOf(node, ColumnTotal), {Qt::DisplayRole});
}

void TCategoryTreeModel::ForEachNode(const std::function<void(TNode&)>& visit)
{
    // Depth first, pre-order; the list of a parent is copied so that a visitor may not trip
    // over a re-sort.
    std::vector<TNode*> stack;
    // Children are pushed in reverse so that the first one is popped first. For root children A
    // and B, with A1 under A, the visits run A, A1, B.
    for (auto it = root_.Children.rbegin(); it != root_.Children.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TNode* node = stack.back();
        stack.pop_back();
        visit(*node);
        for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it)
            stack.push_back(it->get());
    }
}

QModelIndex TCategoryTreeModel::IndexOf(const TNode& node, int column) const
{
    // The root maps to the invalid index, which Qt uses for the top level.
    if (node.Parent == nullptr)
        return {};
    return createIndex(RowOf(node), column, const_cast<TNode*>(&node));
}

TCategoryTreeModel::TNode* TCategoryTreeModel::NodeOf(const QModelIndex& index) const
{
    // An index from another model holds a pointer that is not a node of this tree, so it is
    // refused.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TNode*>(index.internalPointer());
}

void TCategoryTreeModel::BeginUpdate()
{
    ++updateCount_;
}

void TCategoryTreeModel::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, which keeps the count from dropping
    // below zero.
    if (updateCount_ > 0 && --updateCount_ == 0)
        SortPending();
}

void TCategoryTreeModel::RepaintAll()
{
    // Repaints the filtered style across whole rows. This is for when IsFiltered starts giving
    // different answers while no node itself changes.
    ForEachNode([this](TNode& node) {
        emit dataChanged(IndexOf(node, 0), IndexOf(node, columns_ - 1), {Qt::FontRole, Qt::BackgroundRole});
    });
}

int TCategoryTreeModel::RowOf(const TNode& node) const
{
    // Precondition: the node has a parent and is one of its children. The search is linear in the
    // number of siblings.
    const auto& siblings = node.Parent->Children;
    const auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == &node; });
    return static_cast<int>(it - siblings.begin());
}

const TCategoryTreeModel::TNode* TCategoryTreeModel::NodeOrRoot(const QModelIndex& index) const
{
    return index.isValid() ? NodeOf(index) : &root_;
}

void TCategoryTreeModel::SortPending()
{
    if (!sortPending_)
        return;
    // The flag is cleared before sorting, so each pending request leads to one sort.
    sortPending_ = false;
    SortTree(root_);
}

void TCategoryTreeModel::SortTree(TNode& node)
{
    // Every level is sorted, each parent before its children.
    SortChildren(node);
    for (auto& child : node.Children)
        SortTree(*child);
}

void TCategoryTreeModel::SortChildren(TNode& parent)
{
    const auto byFollow = [](const auto& a, const auto& b) { return a->Follow < b->Follow; };
    // When the children are already in order, no layout signals go out, so views and their
    // selections are left untouched.
    if (std::is_sorted(parent.Children.begin(), parent.Children.end(), byFollow))
        return;
    QList<QPersistentModelIndex> parents;
    if (&parent != &root_)
        parents.append(IndexOf(parent));
    else
        parents.append(QPersistentModelIndex());
    emit layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
    // Each persistent index still points at its node after the sort, because it holds the node
    // pointer, and IndexOf then reads the node's new row. With siblings of Follow 3 and 1, the
    // index at row 0 moves to row 1.
    const QModelIndexList before = persistentIndexList();
    // The sort is stable, so siblings with the same Follow keep their insertion order.
    std::stable_sort(parent.Children.begin(), parent.Children.end(), byFollow);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const TNode* node = NodeOf(index);
        after.append(node != nullptr ? IndexOf(*node, index.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
}

QModelIndex TCategoryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const TNode* owner = NodeOrRoot(parent);
    if (owner == nullptr || row < 0 || column < 0 || column >= columns_ ||
        row >= static_cast<int>(owner->Children.size()))
        return {};
    // Only column 0 has children, as is usual for Qt tree models.
    if (parent.isValid() && parent.column() != 0)
        return {};
    return createIndex(row, column, owner->Children[static_cast<std::size_t>(row)].get());
}

QModelIndex TCategoryTreeModel::parent(const QModelIndex& child) const
{
    const TNode* node = NodeOf(child);
    // Top-level nodes report the invalid index as their parent, because the root is not a row.
    if (node == nullptr || node->Parent == nullptr || node->Parent == &root_)
        return {};
    return IndexOf(*node->Parent);
}

int TCategoryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const TNode* node = NodeOrRoot(parent);
    return node == nullptr ? 0 : static_cast<int>(node->Children.size());
}

int TCategoryTreeModel::columnCount(const QModelIndex&) const
{
    return columns_;
}

QVariant TCategoryTreeModel::NameData(const TNode& node, int role) const
{
    const ITMCategory* category = manager_ != nullptr ? manager_->FindByID(node.Id) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        // Falls back to the node's id when no manager is set or the manager has no category with
        // that id.
        return QString::fromStdString(category != nullptr ? category->GetName() : node.Id);
    case Qt::DecorationRole:
        return category != nullptr ? QVariant(TaskImages::Category(category->GetImageIndex())) : QVariant();
    default:
        return {};
    }
}

QVariant TCategoryTreeModel::StyleData(const TNode& node, int role) const
{
    const bool filtered = IsFiltered && IsFiltered(node.Id);
    switch (role) {
    case Qt::FontRole:
        if (filtered) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        // A soft amber band: the categories the task list is filtered by stand out at a glance.
        return filtered ? QVariant(QBrush(QColor(0xff, 0xe6, 0x99))) : QVariant();
    case Qt::ForegroundRole:
        return filtered ? QVariant(QBrush(QColor(Qt::black))) : QVariant();
    default:
        return {};
    }
}

QVariant TCategoryTreeModel::data(const QModelIndex& index, int role) const
{
    const TNode* node = NodeOf(index);
    if (node == nullptr)
        return {};
    // The id is answered in every column, not only the name column.
    if (role == IdRole)
        return QString::fromStdString(node->Id);
    // The filtered style covers the whole row.
    if (role == Qt::FontRole || role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return StyleData(*node, role);
    switch (index.column()) {
    case ColumnName:
        return NameData(*node, role);
    case ColumnFollow:
        return role == Qt::DisplayRole ? QVariant(node->Follow) : QVariant();
    case ColumnUnDone:
    case ColumnTotal: {
        const int count = index.column() == ColumnUnDone ? node->UnDone : node->Total;
        // A zero count shows as an empty cell rather than as 0.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return count != 0 ? QVariant(count) : QVariant();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }
    default:
        return {};
    }
}

QVariant TCategoryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    switch (section) {
    case ColumnName:
        return tr("Name");
    case ColumnFollow:
        return tr("Order");
    case ColumnUnDone:
        return tr("UnDone");
    case ColumnTotal:
        return tr("Total");
    default:
        return {};
    }
}

Qt::ItemFlags TCategoryTreeModel::flags(const QModelIndex& index) const
{
    if (NodeOf(index) == nullptr)
        return Qt::NoItemFlags; // the empty space below the rows takes no drop
    // Rows can be selected and can take drops, but they are never editable here.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

QStringList TCategoryTreeModel::mimeTypes() const
{
    return {TaskDragData::MimeType};
}

Qt::DropActions TCategoryTreeModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// Qt passes a negative row for a drop onto an item. No drop is accepted while OnDropTasks is
// unset.
bool TCategoryTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                         const QModelIndex& parent) const
{
    // Only on a node itself: a drop between rows or on empty space has no category.
    return OnDropTasks && row < 0 && NodeOf(parent) != nullptr && TaskDragData::CarriesTasks(data);
}

bool TCategoryTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const std::vector<std::string> ids = TaskDragData::Decode(data);
    const TNode* node = NodeOf(parent);
    // An empty list of decoded ids is refused; otherwise the result is whatever OnDropTasks
    // answers for the target node's id.
    return !ids.empty() && OnDropTasks(ids, node->Id);
}

} // namespace orlo
