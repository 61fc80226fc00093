/*
 * Check-list pop-up over a TTMArrayFilterDataObject. LoadFromData creates one checkable item per
 * entry, with an icon when the entry's image index is in range, and sizes the list so that half
 * the entries, rounded up, fit in a column. SaveToData copies the check states back by position.
 * Signals are blocked while the list is filled or cleared, so only user clicks and Check All /
 * Uncheck All reach itemChanged and mark the form modified.
 */
#include "forms/filterbar/FrmEditFilterCheckList.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/filters/FilterDataObjects.h"

namespace orlo {

TFrmEditFilterCheckList::TFrmEditFilterCheckList(QWidget* parent) : TFrmBaseEdit(parent, TMode::Edit, tr("Check list"))
{
    setObjectName("FrmEditFilterCheckList");
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setAccessibleName(tr("Entries"));
    // Two columns: the entries flow top to bottom and wrap into the next column.
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    // Adjust lays the items out again on every resize, so the wrapping into columns follows the
    // list's size.
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    layout->addWidget(list_);
    auto* commands = new QHBoxLayout;
    auto* checkAll = new QPushButton(tr("Check All"), this);
    auto* uncheckAll = new QPushButton(tr("Uncheck All"), this);
    connect(checkAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(uncheckAll, &QPushButton::clicked, this, [this] { CheckAll(false); });
    commands->addWidget(checkAll);
    commands->addWidget(uncheckAll);
    commands->addStretch();
    layout->addLayout(commands);
    layout->addWidget(CreateButtons(this));
    // CheckAll goes through this signal as well, once for each item whose state it changes.
    connect(list_, &QListWidget::itemChanged, this, [this] { SetModified(true); });
    SetData(nullptr);
}

void TFrmEditFilterCheckList::CheckAll(bool checked)
{
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TFrmEditFilterCheckList::InitControls()
{
    // Blocked so that emptying the list does not count as a user change.
    const QSignalBlocker quiet(list_);
    list_->clear();
}

void TFrmEditFilterCheckList::LoadFromData()
{
    const auto* edited = DataAs<TTMArrayFilterDataObject>();
    if (!edited)
        return;
    const QSignalBlocker quiet(list_);
    for (std::size_t i = 0; i < edited->Count(); ++i) {
        const TTMArrayFilterDataObjectItem& entry = edited->Item(i);
        auto* item = new QListWidgetItem(entry.Caption, list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
        // The index is checked at both ends, so -1 or an index past the image list gives no icon.
        if (edited->Images && entry.ImageIndex >= 0 && entry.ImageIndex < edited->Images->size())
            item->setIcon(edited->Images->at(entry.ImageIndex));
    }
    // Rounds up: 5 entries give 3 per column; with a row height of 20 and a frame width of 1, the
    // minimum height is 3*20 + 2 + 4 = 66.
    const int perColumn = (list_->count() + 1) / 2;
    // 20 is only a fallback, because an empty list has no row to measure; with 0 entries perColumn
    // is 0 anyway.
    const int rowHeight = list_->count() > 0 ? list_->sizeHintForRow(0) : 20;
    list_->setMinimumHeight(perColumn * rowHeight + 2 * list_->frameWidth() + 4);
}

void TFrmEditFilterCheckList::SaveToData()
{
    auto* edited = DataAs<TTMArrayFilterDataObject>();
    if (!edited)
        return;
    // Stops at the shorter of the entry count and the row count, so entries beyond the list keep
    // their old check state.
    for (std::size_t i = 0; i < edited->Count() && static_cast<int>(i) < list_->count(); ++i)
        edited->Item(i).Checked = list_->item(static_cast<int>(i))->checkState() == Qt::Checked;
}

} // namespace orlo
