#pragma once

#include <QAbstractItemModel>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "widgets/datagrid/DataGridColumn.h"
#include "widgets/datagrid/DataGridSortKey.h"

// The task grid's view of a flat source model: rows filtered by a record filter, sorted by
// several columns and grouped by several columns into a tree. Group rows are synthetic nodes
// that know their level; data rows map one-to-one to source rows. Every group covers one
// contiguous run of the sorted row order, so a group's rows are a span, not a copy.
//
// The proxy keeps no copies of the source's data: it reads sort and group keys when it
// rebuilds, and forwards every other request to the source.
//
// Rows that the source inserts, removes, moves or changes are placed one by one: a changed row
// is filtered again and moved to where the sort puts it (into another group as a row move,
// within its group as a change of the rows it passes, so that the view keeps its layout),
// groups appear as they fill and go as they empty, and no reset happens. Each placement reads
// the keys of a few rows (a binary search) and shifts the position tables, so it costs far less
// than a rebuild. Changes of presentation only (roles that neither filter, sort nor group)
// leave the row where it is. A reset, a layout change or a very wide change rebuilds.
//
// A source gives every data row of a column the same flags, changed only with a reset or a
// rebuild: the view asks a row's flags each time it lays out its rows, so they are asked of the
// source once per column and rebuild.

namespace orlo {

class GroupingProxy : public QAbstractItemModel {
    Q_OBJECT
public:
    struct SortColumn {
        int column = 0;
        DataGridSortOrder order = DataGridSortOrder::Ascending;
        bool operator==(const SortColumn&) const = default;
    };
    using RowFilter = std::function<bool(int sourceRow)>;
    // Turns dragged source rows (data rows only, each once, in the order dragged) into MIME
    // data; the caller of mimeData owns it.
    using DragDataProvider = std::function<QMimeData*(const std::vector<int>& sourceRows)>;

    explicit GroupingProxy(QObject* parent = nullptr);
    ~GroupingProxy() override;

    void setSourceModel(QAbstractItemModel* model);
    QAbstractItemModel* sourceModel() const { return source_; }

    // Grouping columns, outermost first. A grouped column orders its groups by its entry in the
    // sorting, ascending when it has none.
    void setGrouping(std::vector<int> columns);
    const std::vector<int>& grouping() const { return grouping_; }
    // Sorted columns in priority order (grouped columns may be among them).
    void setSorting(std::vector<SortColumn> sorting);
    const std::vector<SortColumn>& sorting() const { return sorting_; }
    void setRowFilter(RowFilter filter);
    // Both at once, with one rebuild.
    void setArrangement(std::vector<int> grouping, std::vector<SortColumn> sorting);

    // Reads keys and the filter again and re-sorts: what a "data changed" reload does.
    void rebuild();

    // Data rows become draggable, carrying what `provider` makes of them under `types`.
    void setDragDataProvider(QStringList types, DragDataProvider provider);

    bool isGroupRow(const QModelIndex& index) const;
    int groupLevel(const QModelIndex& index) const; // data rows: the number of grouping columns
    int groupColumn(const QModelIndex& groupRow) const;
    int sourceRow(const QModelIndex& index) const; // -1 for group rows and invalid indexes
    QModelIndex indexOfSourceRow(int sourceRow, int column = 0) const; // invalid when filtered
    bool isSourceRowShown(int sourceRow) const;
    // Source rows under a group row in shown order; every shown row for an invalid index.
    std::span<const int> rowsUnder(const QModelIndex& groupRow) const;
    // Text that names a group across rebuilds (its grouping columns and keys).
    QString groupPath(const QModelIndex& groupRow) const;
    std::vector<QModelIndex> groupRows() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    struct Node;

    void connectSource();
    void beginSourceReset();
    void endSourceReset();
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void onSourceRowsInserted(const QModelIndex& parent, int first, int last);
    void onSourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void onSourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void onSourceRowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);

    // Row-level placement (GroupingProxyUpdates.cpp).
    using Keys = std::vector<DataGridSortKey>;
    DataGridSortKey groupKeyOf(int sourceRow, int column) const;
    DataGridSortKey sortKeyOf(int sourceRow, int column) const;
    Keys groupKeysOf(int sourceRow) const;
    Keys sortKeysOf(int sourceRow) const;
    int compareInGroup(int row, const Keys& keys, int otherRow) const;
    void placeRow(int sourceRow);
    Node* findOrCreateLeaf(const Keys& groupKeys, int sourceRow);
    std::size_t slotInLeaf(const Node& leaf, const Keys& sortKeys, int sourceRow, std::size_t skip) const;
    void insertRow(Node& leaf, std::size_t slot, int sourceRow);
    void moveRow(std::size_t position, Node& leaf, std::size_t slot);
    void shiftWithinLeaf(Node& leaf, std::size_t fromRow, std::size_t toRow);
    void removeRow(std::size_t position);
    void removeEmptyGroups(Node* leaf);
    void renumberRanges();
    void refreshPositions(std::size_t from, std::size_t to);
    void updateGroupRows(Node* leaf);
    QModelIndex indexOfNode(const Node& node) const;
    QString groupText(int column, int sourceRow) const;
    Node* leafOf(std::size_t position) const { return const_cast<Node*>(leafOfPosition_[position]); }
    void rebuildTree();
    using KeyTable = std::vector<std::vector<DataGridSortKey>>; // [key column][source row]
    void buildGroups(Node& node, const KeyTable& groupKeys);
    // Sorts order_ when all keys are numbers or nulls; false (nothing done) otherwise.
    template <class Descending>
    bool sortNumerically(const KeyTable& keys, std::size_t count, Descending descending);
    Node* childGroupNode(const QModelIndex& groupRow) const;
    DataGridSortOrder groupOrder(int column) const;

    QPointer<QAbstractItemModel> source_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<int> grouping_;
    std::vector<int> groupColumns_; // the grouping columns the source has, as last built
    std::vector<SortColumn> sorting_;
    RowFilter filter_;
    QStringList dragTypes_;
    DragDataProvider dragData_;
    bool resetting_ = false;
    struct KeyColumn {
        int column;
        bool descending;
    };
    std::vector<bool> groupDescending_; // per grouping level, as last built
    std::vector<KeyColumn> rowKeyColumns_; // sorted columns that order rows within a group
    std::vector<Node*> leaves_; // the innermost nodes in display order

    std::unique_ptr<Node> root_;
    std::vector<int> order_; // shown source rows in display order
    std::vector<int> positionOfSource_; // source row -> position in order_, or -1
    std::vector<const Node*> leafOfPosition_; // position -> the node holding that data row
    mutable std::vector<std::optional<Qt::ItemFlags>> dataRowFlags_; // by column, as first asked
};

} // namespace orlo
