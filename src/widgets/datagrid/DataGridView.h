#pragma once

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QRegion>
#include <QTreeView>

#include "widgets/datagrid/DataGridColumn.h"

// The tree view at the heart of the task grid: whole-row focus, multi-row selection, uniform
// row heights (so that a hundred thousand rows lay out without asking each for its size), the
// note as a preview line under each data row, incremental search in one column that also finds
// rows inside collapsed groups, Space to tick the check-box column and Enter to activate.
//
// Group rows reach across the whole row (their text, counts and summaries would not fit one
// column). The view draws, places and hit-tests them that way itself instead of marking them as
// spanned rows: once any row of a tree view spans, its layout asks every row whether it spans,
// making and dropping a persistent index each time, and a task moving to another group lays
// out every open row again.

namespace orlo {

class GroupingProxy;

class DataGridView : public QTreeView {
    Q_OBJECT
public:
    explicit DataGridView(const DataGridColumnList& columns, QWidget* parent = nullptr);

    GroupingProxy* proxy() const;
    const DataGridColumnList& columns() const { return columns_; }

    void setPreviewColumn(int column);
    int previewColumn() const { return previewColumn_; }
    void setPreviewVisible(bool visible);
    bool isPreviewVisible() const { return previewVisible_ && previewColumn_ >= 0; }
    // 0 lets the font decide.
    void setRowHeight(int height);
    int rowHeight() const { return rowHeight_; }
    int cellHeight() const; // the part of a row that holds the cells
    int previewHeight() const; // 0 without a preview line

    void setSearchColumn(int column) { searchColumn_ = column; }
    int searchColumn() const { return searchColumn_; }
    // Focuses, selects and shows the row of a source row (expanding its groups); false when
    // the row is not shown.
    bool focusSourceRow(int sourceRow, bool select = true);
    // Ticks or clears the first check-box column of a data row through the model.
    bool toggleCheck(const QModelIndex& row);

    // While held the rows paint nothing (their model may be out of step with what it shows
    // in the middle of a change); what they would have painted is painted when the hold ends.
    // Unlike disabled updates, a hold keeps the areas marked for repainting, so that a change of
    // one row repaints that row and not the whole view.
    void setPaintingHeld(bool held);
    bool isPaintingHeld() const { return paintingHeld_; }

    void keyboardSearch(const QString& search) override;
    // A group row's cells all cover the whole row; so does its first cell's hit area.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    void rowActivated(const QModelIndex& index); // Enter on a row
    void emptyAreaDoubleClicked();

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Group rows (DataGridGroupRows.cpp).
    bool isGroupRow(const QModelIndex& index) const;
    int indentationOf(const QModelIndex& index) const; // of the tree's column, for a row
    int treeColumn() const; // the column that holds the branches
    void drawGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QRect expanderRect(const QModelIndex& groupRow) const;
    // The group row whose expander lies under `point` outside the tree's column: the tree view
    // looks for expanders only inside that column, and deep groups' reach past a narrow one.
    QModelIndex expanderBeyondTreeColumnAt(const QPoint& point) const;
    bool toggleExpanderBeyondTreeColumn(QMouseEvent* event); // false when not on one

    const DataGridColumnList& columns_;
    int previewColumn_ = -1;
    bool previewVisible_ = true;
    int rowHeight_ = 0;
    int searchColumn_ = -1;
    bool paintingHeld_ = false;
    QRegion heldRegion_; // asked to paint while held
    QPersistentModelIndex hovered_; // the cell under the mouse, for group rows' hover look
    QString search_;
    QElapsedTimer searchClock_;
};

} // namespace orlo
