#pragma once

#include <QDialog>

class QListWidget;

namespace orlo {

class DataGrid;

// "Columns...": the grid's columns as a check list in their current order; OK shows the checked
// columns and hides the others.
class TFrmColumns : public QDialog {
    Q_OBJECT
public:
    TFrmColumns(DataGrid& grid, QWidget* parent = nullptr);

    void Apply();

private:
    DataGrid& grid_;
    QListWidget* list_;
};

} // namespace orlo
