#pragma once

#include <QWidget>

// The footer under the task grid: each column's footer summary, aligned with the column as the
// columns are moved, sized and scrolled. Its context menu chooses a column's summary kind.

namespace orlo {

class TaskGridSummaries;
class TaskGridView;

class TaskGridFooter : public QWidget {
    Q_OBJECT
public:
    TaskGridFooter(TaskGridView& view, TaskGridSummaries& summaries, QWidget* parent = nullptr);

    int columnAt(const QPoint& point) const;
    QSize sizeHint() const override;

signals:
    void menuRequested(int column, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int offset() const; // from view coordinates of the header to ours

    TaskGridView& m_view;
    TaskGridSummaries& m_summaries;
};

} // namespace orlo
