#pragma once

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orlo {

class ITMCategoryManager;

// The tree list behind a category tree view, filled and kept up to date by the category tree
// controller. A node holds what the controller puts into its columns: the category's identity
// text (shown as the category's image and name), its position among its siblings (a hidden
// column the rows are ordered by) and, in a tree with four columns, the open and the total
// task count (shown empty for 0). The invisible root node carries the root category's
// identity text. Task rows dragged from the task grid may be dropped on a node.
class TCategoryTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TColumn : int { ColumnName = 0, ColumnFollow = 1, ColumnUnDone = 2, ColumnTotal = 3 };
    // The identity text of a node, for any column.
    static constexpr int IdRole = Qt::UserRole + 1;

    struct TNode {
        std::string Id;
        int Follow = 0;
        int UnDone = 0;
        int Total = 0;
        TNode* Parent = nullptr;
        std::vector<std::unique_ptr<TNode>> Children;
    };

    // `columnCount` is 2 (name and position) or 4 (with the counts).
    TCategoryTreeModel(int columnCount, QObject* parent = nullptr);
    ~TCategoryTreeModel() override;

    // Where names and images come from; none shows identity texts.
    void SetCategoryManager(const ITMCategoryManager* manager) { manager_ = manager; }
    // Whether a category is drawn in the filtered style; unset draws every node plainly.
    std::function<bool(const std::string& categoryId)> IsFiltered;
    // Task rows dropped on the node of a category; answers whether the drop was taken.
    std::function<bool(const std::vector<std::string>& taskIds, const std::string& categoryId)> OnDropTasks;

    bool HasCounts() const { return columns_ > ColumnTotal; }
    TNode& Root() { return root_; }
    // Removes every node; the root then carries `rootId`.
    void Clear(const std::string& rootId);
    // A new last child of `parent`; it takes its place by position when values are set.
    TNode& AddNode(TNode& parent, const std::string& id);
    void DeleteNode(TNode& node);
    // The node carrying the identity text; the root matches the root's text.
    TNode* Find(const std::string& id);
    void SetFollow(TNode& node, int follow);
    void SetCounts(TNode& node, int unDone, int total);
    void ForEachNode(const std::function<void(TNode&)>& visit);

    QModelIndex IndexOf(const TNode& node, int column = ColumnName) const;
    // Null for an invalid index (the root is not a row).
    TNode* NodeOf(const QModelIndex& index) const;

    // While a bracket is open the rows keep their places; the outermost end puts every
    // parent's rows in position order again.
    void BeginUpdate();
    void EndUpdate();
    // Every node is drawn again (the filtered style may have changed).
    void RepaintAll();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    int RowOf(const TNode& node) const;
    const TNode* NodeOrRoot(const QModelIndex& index) const;
    void SortPending();
    void SortChildren(TNode& parent);
    void SortTree(TNode& node);
    QVariant NameData(const TNode& node, int role) const;
    QVariant StyleData(const TNode& node, int role) const;

    int columns_;
    const ITMCategoryManager* manager_ = nullptr;
    TNode root_;
    int updateCount_ = 0;
    bool sortPending_ = false;
};

} // namespace orlo
