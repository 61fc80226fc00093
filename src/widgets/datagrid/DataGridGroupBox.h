#pragma once

#include <QWidget>

#include <vector>

// The strip above the task grid that shows the grouping columns, outermost first. A column
// header dropped here groups by it at the place it is dropped; a group dragged within the strip
// changes the order of the groupings, dragged back onto the header it ungroups. Clicking a
// group reverses its order.

namespace orlo {

class DataGridGroupBox : public QWidget {
    Q_OBJECT
public:
    struct Item {
        int column = -1;
        QString caption;
        bool descending = false;
    };

    explicit DataGridGroupBox(QWidget* parent = nullptr);

    void setItems(std::vector<Item> items);
    const std::vector<Item>& items() const { return items_; }
    QRect itemRect(int position) const;
    // Where a drop at this point would put a grouping column.
    int dropPosition(const QPoint& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void groupRequested(int column, int position);
    void itemClicked(int column);
    void itemMenuRequested(int column, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int itemAt(const QPoint& point) const;

    std::vector<Item> items_;
    int pressed_ = -1;
    QPoint pressPos_;
};

} // namespace orlo
