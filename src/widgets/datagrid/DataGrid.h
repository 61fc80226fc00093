#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <set>
#include <vector>

#include "widgets/datagrid/DataGridColumn.h"
#include "widgets/datagrid/DataGridSummary.h"
#include "widgets/datagrid/GroupingProxy.h"

class QAbstractItemModel;
class QMenu;

// The task grid: a flat item model (one row per task, one column per grid column, roles of
// DataGridRoles.h) shown filtered, grouped by several columns under a group-by box, sorted by
// several columns, with a filter drop-down on the bound columns, a footer and group summaries,
// the note as a preview line, and focus and selection that survive every reset by row key.
// Rows are addressed by their source row (the model's order); the grid keeps no copies.

namespace orlo {

class ITaskGridFilterHandler;
class DataGridDelegate;
class DataGridFooter;
class DataGridGroupBox;
class DataGridHeader;
class DataGridView;

class DataGrid : public QWidget {
    Q_OBJECT
public:
    using KeyLookup = std::function<int(const QString& key)>; // source row, -1 when unknown

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Binding.
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const;
    void setColumns(DataGridColumnList columns);
    const DataGridColumnList& columns() const { return columns_; }
    int columnCount() const;
    int findColumn(const QString& name) const;
    QString columnCaption(int column) const;
    // How a row key is found again after a reset; by default the model is searched.
    void setKeyLookup(KeyLookup lookup) { keyLookup_ = std::move(lookup); }

    DataGridView* view() const { return view_; }
    GroupingProxy* proxy() const { return proxy_; }
    DataGridHeader* header() const { return header_; }
    DataGridGroupBox* groupBox() const { return groupBox_; }
    DataGridFooter* footer() const { return footer_; }
    DataGridSummaries* summaries() const { return summaries_; }
    DataGridDelegate* delegate() const { return delegate_; }

    // Filtering.
    void setFilterHandler(ITaskGridFilterHandler* handler);
    void setRecordFilter(GroupingProxy::RowFilter filter);
    // Pops up the filter drop-down of a column with a filter button; null otherwise.
    QMenu* showFilterPopup(int column);
    // Reads everything again (filter, sorting, grouping), keeping focus, selection and the
    // expanded groups.
    void refresh();
    bool isSourceRowShown(int sourceRow) const;

    // Grouping.
    const std::vector<int>& groupColumns() const { return grouping_; }
    int groupIndex(int column) const;
    void setGroupIndex(int column, int index); // -1 ungroups
    void groupBy(int column, int position = -1);
    void ungroup(int column);
    void expandAll();
    void collapseAll();
    void setAlwaysExpand(bool on);
    bool alwaysExpand() const { return alwaysExpand_; }

    // Sorting. The sorting is a list of columns in priority order.
    DataGridSortOrder sortOrder(int column) const;
    // A newly sorted column comes last in the priority; None removes the column.
    void setSortOrder(int column, DataGridSortOrder order);
    // What a header click does: sorts by the column alone (keeping the groupings' orders), or,
    // adding, appends it or reverses it; Ctrl removes it.
    void headerClicked(int column, Qt::KeyboardModifiers modifiers);
    const std::vector<GroupingProxy::SortColumn>& sorting() const { return sorting_; }
    void clearSorting();
    void clearUngroupedSorting();
    // Several changes of grouping and sorting with one rebuild.
    void beginArrangement();
    void endArrangement();

    // Columns.
    bool isColumnVisible(int column) const;
    void setColumnVisible(int column, bool visible);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    int columnPosition(int column) const; // visual position
    int columnAtPosition(int position) const;
    void moveColumn(int column, int position);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void bestFit(int column);
    void bestFitAll();

    // Footer, group summaries, preview, rows.
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    void setGroupFootersVisible(bool visible);
    bool groupFootersVisible() const;
    void setGroupByBoxVisible(bool visible);
    bool isGroupByBoxVisible() const;
    void setFooterSummary(int column, DataGridSummaryKind kind);
    void setGroupSummary(int column, DataGridSummaryKind kind);
    void setSummaryFormatter(int column, DataGridSummaries::Formatter formatter);
    void setPreviewColumn(int column);
    void setPreviewVisible(bool visible);
    bool isPreviewVisible() const;
    void setRowHeight(int height);
    void setSearchColumn(int column);

    // Focus and selection, by source row or by row key.
    int focusedSourceRow() const; // -1: none, or a group row
    bool setFocusedSourceRow(int sourceRow);
    QString focusedKey() const;
    bool setFocusedKey(const QString& key);
    std::vector<int> selectedSourceRows() const; // data rows in selection order
    QStringList selectedKeys() const;
    void setSelectedSourceRows(const std::vector<int>& rows, bool keepCurrent);
    void setSelectedKeys(const QStringList& keys, bool keepCurrent);
    void clearSelection();
    QString keyOfSourceRow(int sourceRow) const;
    int sourceRowOfKey(const QString& key) const;

    // Context menus (shown non-modally, deleted when closed).
    QMenu* showHeaderMenu(int column, const QPoint& globalPos);
    QMenu* showFooterMenu(int column, const QPoint& globalPos);

signals:
    void focusedRowChanged();
    void selectionChanged();
    void rowActivated(int sourceRow); // Enter or a double click on a data row
    void emptyAreaDoubleClicked();
    void hyperlinkClicked(int sourceRow, const QString& target);
    // The user changed grouping, sorting, columns or summaries (a layout is now modified).
    void arrangementChanged();

private:
    void applyArrangement();
    void updateGroupBox();
    void saveViewState();
    void restoreViewState();
    void setUpNewGroupRow(const QModelIndex& row);
    void openIfRemembered(const QModelIndex& group);
    void applyColumnBinding();

    DataGridColumnList columns_;
    GroupingProxy* proxy_ = nullptr;
    DataGridSummaries* summaries_ = nullptr;
    DataGridView* view_ = nullptr;
    DataGridHeader* header_ = nullptr;
    DataGridDelegate* delegate_ = nullptr;
    DataGridGroupBox* groupBox_ = nullptr;
    DataGridFooter* footer_ = nullptr;
    ITaskGridFilterHandler* filterHandler_ = nullptr;
    KeyLookup keyLookup_;

    std::vector<int> grouping_;
    std::vector<GroupingProxy::SortColumn> sorting_;
    int arrangementDepth_ = 0;
    bool alwaysExpand_ = false;
    std::vector<int> hiddenWidths_; // width a hidden column had when shown

    // What survives a reset.
    QString savedFocus_;
    QStringList savedSelection_;
    std::set<QString> expandedGroups_;
    bool restoring_ = false;
};

} // namespace orlo
