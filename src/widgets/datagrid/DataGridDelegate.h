#pragma once

#include <QStyledItemDelegate>

// Paints the task grid's cells by the column's kind: check box, progress bar, image with or
// without its name, hyperlink, text; struck out when the row asks for it; coloured by the
// model's foreground role. Group rows read "Caption: value" and carry the group summaries in
// the places of their columns. A click toggles a check box through setData and reports a click
// on a hyperlink.

namespace orlo {

class DataGridView;
class DataGridSummaries;

class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The full text of a cell that its width cuts off; empty when it fits.
    QString cutOffText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    DataGridDelegate(DataGridView& view, DataGridSummaries& summaries);

    void setGroupSummariesVisible(bool visible) { groupSummaries_ = visible; }
    bool groupSummariesVisible() const { return groupSummaries_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void hyperlinkClicked(int sourceRow, const QString& target);

protected:
    // A cell's own tooltip, else its full text when the cell cuts it off.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintProgress(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintImage(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    DataGridView& view_;
    DataGridSummaries& summaries_;
    bool groupSummaries_ = true;
};

} // namespace orlo
