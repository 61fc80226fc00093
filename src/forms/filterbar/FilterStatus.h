#pragma once

#include <QWidget>

class QLabel;

namespace orlo {

class ITMKernel;
class DataGrid;

// The status bar's word on filtering: "Filtered: n of m tasks" with a "Clear filter" button,
// shown while the working filter holds any condition, so that a filter kept from the last run
// never passes for missing tasks. It follows every rebuild of the grid and repaints the
// header, whose filter buttons mark the filtered columns.
class TFilterStatus : public QWidget {
    Q_OBJECT
public:
    TFilterStatus(DataGrid& grid, ITMKernel& facade, QWidget* parent = nullptr);

    QString text() const;
    void Update();

private:
    DataGrid& grid_;
    ITMKernel& facade_;
    QLabel* label_;
};

} // namespace orlo
