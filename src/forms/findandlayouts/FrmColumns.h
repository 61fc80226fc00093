#pragma once

#include <QDialog>

class QListWidget;

namespace orlo {

class TaskGrid;

// "Columns...": the grid's columns as a check list in their current order; OK shows the checked
// columns and hides the others.
class TFrmColumns : public QDialog {
    Q_OBJECT
public:
    TFrmColumns(TaskGrid& grid, QWidget* parent = nullptr);

    void Apply();

private:
    TaskGrid& grid_;
    QListWidget* list_;
};

} // namespace orlo
