/*
 * Holds at most one item, the chosen category's name, and turns every popup request into the
 * DropDownRequested signal instead of a list.
 */
#include "forms/taskeditor/TaskCategoryBox.h"

namespace orlo {

TTaskCategoryBox::TTaskCategoryBox(QWidget* parent) : QComboBox(parent) {}

void TTaskCategoryBox::SetCategoryName(const QString& name)
{
    clear();
    if (!name.isEmpty())
        addItem(name);
}

void TTaskCategoryBox::showPopup()
{
    emit DropDownRequested();
}

} // namespace orlo
