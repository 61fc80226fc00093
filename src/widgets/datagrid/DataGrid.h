#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <set>
#include <vector>

#include "widgets/TaskGridColumn.h"
#include "widgets/TaskGridSummary.h"
#include "widgets/TaskGroupingProxy.h"

class QAbstractItemModel;
class QMenu;

// The task grid: a flat item model (one row per task, one column per grid column, roles of
// TaskGridRoles.h) shown filtered, grouped by several columns under a group-by box, sorted by
// several columns, with a filter drop-down on the bound columns, a footer and group summaries,
// the note as a preview line, and focus and selection that survive every reset by row key.
// Rows are addressed by their source row (the model's order); the grid keeps no copies.

namespace orlo {

class ITaskGridFilterHandler;
class TaskGridDelegate;
class TaskGridFooter;
class TaskGridGroupBox;
class TaskGridHeader;
class TaskGridView;

class TaskGrid : public QWidget {
    Q_OBJECT
public:
    using KeyLookup = std::function<int(const QString& key)>; // source row, -1 when unknown

    explicit TaskGrid(QWidget* parent = nullptr);
    ~TaskGrid() override;

    // Binding.
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const;
    void setColumns(TaskGridColumnList columns);
    const TaskGridColumnList& columns() const { return m_columns; }
    int columnCount() const;
    int findColumn(const QString& name) const;
    QString columnCaption(int column) const;
    // How a row key is found again after a reset; by default the model is searched.
    void setKeyLookup(KeyLookup lookup) { m_keyLookup = std::move(lookup); }

    TaskGridView* view() const { return m_view; }
    TaskGroupingProxy* proxy() const { return m_proxy; }
    TaskGridHeader* header() const { return m_header; }
    TaskGridGroupBox* groupBox() const { return m_groupBox; }
    TaskGridFooter* footer() const { return m_footer; }
    TaskGridSummaries* summaries() const { return m_summaries; }
    TaskGridDelegate* delegate() const { return m_delegate; }

    // Filtering.
    void setFilterHandler(ITaskGridFilterHandler* handler);
    void setRecordFilter(TaskGroupingProxy::RowFilter filter);
    // Pops up the filter drop-down of a column with a filter button; null otherwise.
    QMenu* showFilterPopup(int column);
    // Reads everything again (filter, sorting, grouping), keeping focus, selection and the
    // expanded groups.
    void refresh();
    bool isSourceRowShown(int sourceRow) const;

    // Grouping.
    const std::vector<int>& groupColumns() const { return m_grouping; }
    int groupIndex(int column) const;
    void setGroupIndex(int column, int index); // -1 ungroups
    void groupBy(int column, int position = -1);
    void ungroup(int column);
    void expandAll();
    void collapseAll();
    void setAlwaysExpand(bool on);
    bool alwaysExpand() const { return m_alwaysExpand; }

    // Sorting. The sorting is a list of columns in priority order.
    TaskGridSortOrder sortOrder(int column) const;
    // A newly sorted column comes last in the priority; None removes the column.
    void setSortOrder(int column, TaskGridSortOrder order);
    // What a header click does: sorts by the column alone (keeping the groupings' orders), or,
    // adding, appends it or reverses it; Ctrl removes it.
    void headerClicked(int column, Qt::KeyboardModifiers modifiers);
    const std::vector<TaskGroupingProxy::SortColumn>& sorting() const { return m_sorting; }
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
    void setFooterSummary(int column, TaskGridSummaryKind kind);
    void setGroupSummary(int column, TaskGridSummaryKind kind);
    void setSummaryFormatter(int column, TaskGridSummaries::Formatter formatter);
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

    TaskGridColumnList m_columns;
    TaskGroupingProxy* m_proxy = nullptr;
    TaskGridSummaries* m_summaries = nullptr;
    TaskGridView* m_view = nullptr;
    TaskGridHeader* m_header = nullptr;
    TaskGridDelegate* m_delegate = nullptr;
    TaskGridGroupBox* m_groupBox = nullptr;
    TaskGridFooter* m_footer = nullptr;
    ITaskGridFilterHandler* m_filterHandler = nullptr;
    KeyLookup m_keyLookup;

    std::vector<int> m_grouping;
    std::vector<TaskGroupingProxy::SortColumn> m_sorting;
    int m_arrangementDepth = 0;
    bool m_alwaysExpand = false;
    std::vector<int> m_hiddenWidths; // width a hidden column had when shown

    // What survives a reset.
    QString m_savedFocus;
    QStringList m_savedSelection;
    std::set<QString> m_expandedGroups;
    bool m_restoring = false;
};

} // namespace orlo
