/*
 * Runs the category dialog on a plain copy of a category's name and image index, and writes the
 * values back only when the user confirms; without a dialog, or on cancel, the model is left
 * untouched. Editing refuses the root category. Each confirmed change runs inside one edit scope
 * and ends by notifying the category manager.
 */
#include "controllers/categories/TMCategoryEditController.h"

#include "model/categories/ITMCategory.h"
#include "model/core/TMKernel.h"

namespace orlo {

TTMCategoryEditController::TTMCategoryEditController(QObject* owner) : QObject(owner) {}

bool TTMCategoryEditController::EditCategory(ITMCategory* category)
{
    if (category == nullptr || category->IsRoot() || !dialog_)
        return false;
    TCategoryDataObject data;
    data.Name = category->GetName();
    data.ImageIndex = category->GetImageIndex();
    if (!dialog_(data, TDialogMode::Edit))
        return false;
    // One edit, saved as it completes.
    TTMEditScope edit(category->GetManager()->GetKernel(), "Edit category '" + category->GetName() + "'");
    category->SetName(data.Name);
    category->SetImageIndex(data.ImageIndex);
    category->GetManager()->NotifyChanged(category);
    return true;
}

bool TTMCategoryEditController::NewCategory(ITMCategory* parent)
{
    if (parent == nullptr || !dialog_)
        return false;
    TCategoryDataObject data;
    if (!dialog_(data, TDialogMode::Create))
        return false;
    // The scope opens before AddChild, so creating the child and setting its values fall in the
    // same edit.
    TTMEditScope edit(parent->GetManager()->GetKernel(), "New category '" + data.Name + "'");
    ITMCategory* category = parent->AddChild();
    category->SetName(data.Name);
    category->SetImageIndex(data.ImageIndex);
    category->GetManager()->NotifyAdded(category);
    return true;
}

} // namespace orlo
