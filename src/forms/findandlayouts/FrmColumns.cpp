/*
 * Dialog that lists the grid's columns in their displayed order, each with a check mark for its
 * visibility and its column index stored as user data. On OK, Apply sets every listed column's
 * visibility from its check mark before the dialog closes, while Cancel changes nothing.
 */
#include "forms/findandlayouts/FrmColumns.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "widgets/datagrid/DataGrid.h"

namespace orlo {

TFrmColumns::TFrmColumns(DataGrid& grid, QWidget* parent) : QDialog(parent), grid_(grid), list_(new QListWidget(this))
{
    setObjectName("FrmColumns");
    setWindowTitle(tr("Columns"));
    list_->setObjectName("ColumnList");
    list_->setAccessibleName(tr("Columns"));
    for (int position = 0; position < grid_.columnCount(); ++position) {
        // Positions are mapped to columns; a negative column or an empty caption is skipped, so
        // that column never appears in the list and Apply leaves its visibility unchanged.
        const int column = grid_.columnAtPosition(position);
        const QString caption = grid_.columnCaption(column);
        if (column < 0 || caption.isEmpty())
            continue;
        auto* item = new QListWidgetItem(caption, list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(grid_.isColumnVisible(column) ? Qt::Checked : Qt::Unchecked);
        // The column index is stored instead of the row, so Apply does not depend on the list
        // order.
        item->setData(Qt::UserRole, column);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* label = new QLabel(tr("Show these columns:"), this);
    label->setBuddy(list_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

void TFrmColumns::Apply()
{
    // All visibility changes are made between beginArrangement and endArrangement, as one batch.
    grid_.beginArrangement();
    for (int row = 0; row < list_->count(); ++row) {
        const QListWidgetItem* item = list_->item(row);
        grid_.setColumnVisible(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    }
    grid_.endArrangement();
}

} // namespace orlo
