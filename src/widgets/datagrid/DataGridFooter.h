#pragma once

#include <QWidget>

// The footer under the task grid: each column's footer summary, aligned with the column as the
// columns are moved, sized and scrolled. Its context menu chooses a column's summary kind.

namespace orlo {

class DataGridSummaries;
class DataGridView;

class DataGridFooter : public QWidget {
    Q_OBJECT
public:
    DataGridFooter(DataGridView& view, DataGridSummaries& summaries, QWidget* parent = nullptr);

    int columnAt(const QPoint& point) const;
    QSize sizeHint() const override;

signals:
    void menuRequested(int column, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int offset() const; // from view coordinates of the header to ours

    DataGridView& view_;
    DataGridSummaries& summaries_;
};

} // namespace orlo
