#pragma once

#include <QHeaderView>

#include <functional>

#include "widgets/datagrid/DataGridColumn.h"

// The task grid's column header: movable and sizable sections that show every sorted column's
// direction and priority, a filter button on the columns bound with one, a click that sorts
// (Shift adds a column to the sorting, Ctrl removes it), and a header dragged down out of the
// header that becomes a drag to the group-by box. A group column dragged back from the box is
// dropped here.

namespace orlo {

class DataGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit DataGridHeader(const DataGridColumnList& columns, QWidget* parent = nullptr);

    QRect filterButtonRect(int logicalIndex) const; // in header coordinates; empty without one
    // The sorting priority shown beside a column's sort arrow: its place among the header's
    // sorted columns, only when more than one sorts there. A grouped column orders its groups
    // and shows that on its chip in the group-by box, so it neither counts nor gets a number.
    QString sortBadge(int logicalIndex) const;
    // Whether a column's filter holds a choice: its filter button is drawn marked.
    std::function<bool(int logicalIndex)> isColumnFiltered;
    bool isFilterMarked(int logicalIndex) const
    {
        return columnAt(columns_, logicalIndex).filterButton && isColumnFiltered && isColumnFiltered(logicalIndex);
    }

signals:
    void filterButtonClicked(int column);
    void sortClicked(int column, Qt::KeyboardModifiers modifiers);
    void columnDroppedFromGroupBox(int column);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    const DataGridColumnList& columns_;
    int pressSection_ = -1;
    QPoint pressPos_;
    bool suppressClick_ = false;
};

} // namespace orlo
