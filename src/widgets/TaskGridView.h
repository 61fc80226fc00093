#pragma once

#include <QElapsedTimer>
#include <QRegion>
#include <QTreeView>

#include "widgets/TaskGridColumn.h"

// The tree view at the heart of the task grid: whole-row focus, multi-row selection, uniform
// row heights (so that a hundred thousand rows lay out without asking each for its size), the
// note as a preview line under each data row, incremental search in one column that also finds
// rows inside collapsed groups, Space to tick the check-box column and Enter to activate.

namespace orlo {

class TaskGroupingProxy;

class TaskGridView : public QTreeView {
    Q_OBJECT
public:
    explicit TaskGridView(const TaskGridColumnList& columns, QWidget* parent = nullptr);

    TaskGroupingProxy* proxy() const;
    const TaskGridColumnList& columns() const { return m_columns; }

    void setPreviewColumn(int column);
    int previewColumn() const { return m_previewColumn; }
    void setPreviewVisible(bool visible);
    bool isPreviewVisible() const { return m_previewVisible && m_previewColumn >= 0; }
    // 0 lets the font decide.
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    int cellHeight() const;    // the part of a row that holds the cells
    int previewHeight() const; // 0 without a preview line

    void setSearchColumn(int column) { m_searchColumn = column; }
    int searchColumn() const { return m_searchColumn; }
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
    bool isPaintingHeld() const { return m_paintingHeld; }

    void keyboardSearch(const QString& search) override;

signals:
    void rowActivated(const QModelIndex& index); // Enter on a row
    void emptyAreaDoubleClicked();

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const TaskGridColumnList& m_columns;
    int m_previewColumn = -1;
    bool m_previewVisible = true;
    int m_rowHeight = 0;
    int m_searchColumn = -1;
    bool m_paintingHeld = false;
    QRegion m_heldRegion; // asked to paint while held
    QString m_search;
    QElapsedTimer m_searchClock;
};

} // namespace orlo
