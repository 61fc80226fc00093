/*
 * Holds the list of layout names and the selected index in the action. It mirrors them into every
 * combo box the action has created. A user's choice in any box goes through Pick, which stores the
 * selection, brings all boxes in line and calls the change handler. SetItems and SetSelectedIndex
 * update the boxes without calling the handler.
 */
#include "controllers/layouts/LayoutBoxAction.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalBlocker>

namespace orlo {

TLayoutBoxAction::TLayoutBoxAction(QObject* parent) : QWidgetAction(parent)
{
    setObjectName("dxComboColumnLayouts");
    setText(tr("Layouts"));
    setToolTip(text());
    setEnabled(false); // follows the "Layouts" command: enabled while a database is open
}

void TLayoutBoxAction::SetItems(const QStringList& items)
{
    items_ = items;
    // The selection is kept by position, and dropped only when it falls past the new end: index 3
    // with two items becomes -1.
    if (selected_ >= items_.size())
        selected_ = -1;
    ShowInBoxes();
}

void TLayoutBoxAction::SetSelectedIndex(int index)
{
    // Any out-of-range index, e.g. 5 of 3 items, means no selection (-1).
    selected_ = index >= 0 && index < items_.size() ? index : -1;
    ShowInBoxes();
}

void TLayoutBoxAction::Pick(int index)
{
    // Activations outside the list, such as -1, are ignored and do not reach the handler.
    if (index < 0 || index >= items_.size())
        return;
    selected_ = index;
    ShowInBoxes();
    if (onChange_)
        onChange_();
}

QWidget* TLayoutBoxAction::createWidget(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName());
    box->setAccessibleName(text());
    box->setToolTip(text());
    // Boxes placed in a menu are 160 wide; boxes on a toolbar are 86 wide.
    box->setFixedWidth(parent && parent->inherits("QMenu") ? 160 : 86);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setEnabled(isEnabled());
    box->addItems(items_);
    box->setCurrentIndex(selected_);
    // The drop-down list shows the whole names, whatever the box's width.
    box->view()->setMinimumWidth(220);
    // activated is emitted only for user choices, so the programmatic changes in ShowInBoxes never
    // come back through Pick.
    connect(box, &QComboBox::activated, this, [this](int index) { Pick(index); });
    return box;
}

void TLayoutBoxAction::ShowInBoxes()
{
    for (QWidget* widget : createdWidgets()) {
        auto* box = qobject_cast<QComboBox*>(widget);
        if (!box)
            continue;
        // The box emits no signals while it is refilled and reselected.
        const QSignalBlocker quiet(box);
        // A box is refilled only when its count or some item text differs, so a list that has not
        // changed is left alone.
        if (box->count() != items_.size() || [&] {
                for (int i = 0; i < items_.size(); ++i)
                    if (box->itemText(i) != items_[i])
                        return true;
                return false;
            }()) {
            box->clear();
            box->addItems(items_);
        }
        box->setCurrentIndex(selected_);
    }
}

} // namespace orlo
