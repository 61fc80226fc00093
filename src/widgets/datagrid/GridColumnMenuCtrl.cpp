/*
 * Keeps a checkable list of the grid's captioned columns in a QMenu. The connection to aboutToShow
 * rebuilds the items each time the menu opens, and each item's toggled signal shows or hides its
 * column through the grid. Both pointers are guarded, so nothing happens once the menu or the grid
 * is gone.
 */
#include "widgets/datagrid/GridColumnMenuCtrl.h"

#include <QAction>
#include <QMenu>

#include "widgets/datagrid/DataGrid.h"

namespace orlo {

TGridColumnMenuCtrl::TGridColumnMenuCtrl(QMenu& menu, DataGrid& grid) : QObject(&menu), menu_(&menu), grid_(&grid)
{
    connect(&menu, &QMenu::aboutToShow, this, &TGridColumnMenuCtrl::MenuPopup);
}

void TGridColumnMenuCtrl::MenuPopup()
{
    if (!menu_ || !grid_)
        return;
    menu_->clear();
    for (int column = 0; column < grid_->columnCount(); ++column) {
        const QString caption = grid_->columnCaption(column);
        if (caption.isEmpty())
            continue; // a column users never see on its own (the note preview's source, say)
        QAction* item = menu_->addAction(caption);
        item->setCheckable(true);
        item->setChecked(grid_->isColumnVisible(column));
        item->setData(column);
        connect(item, &QAction::toggled, this, [this, column](bool on) { ItemClick(column, on); });
    }
}

void TGridColumnMenuCtrl::ItemClick(int column, bool visible)
{
    // The column count can change between building the menu and a click, so the index is checked
    // again.
    if (!grid_ || column < 0 || column >= grid_->columnCount())
        return;
    grid_->setColumnVisible(column, visible);
}

} // namespace orlo
