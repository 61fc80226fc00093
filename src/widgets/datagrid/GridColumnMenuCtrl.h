#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>

namespace orlo {

class DataGrid;

// A menu of the grid's columns with check marks: rebuilt each time it opens, one item per
// column in the grid's column order, checked while the column is shown; clicking an item shows
// or hides that column.
class TGridColumnMenuCtrl : public QObject {
    Q_OBJECT
public:
    TGridColumnMenuCtrl(QMenu& menu, DataGrid& grid);

    // Rebuilds the items (also done when the menu is about to show).
    void MenuPopup();

private:
    void ItemClick(int column, bool visible);

    QPointer<QMenu> menu_;
    QPointer<DataGrid> grid_;
};

} // namespace orlo
