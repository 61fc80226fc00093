#include "controllers/categories/TMCategoryEditController.h"

#include <exception>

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
    category->SetName(data.Name);
    category->SetImageIndex(data.ImageIndex);
    category->GetManager()->NotifyChanged(category);
    Save(*category);
    return true;
}

bool TTMCategoryEditController::NewCategory(ITMCategory* parent)
{
    if (parent == nullptr || !dialog_)
        return false;
    TCategoryDataObject data;
    if (!dialog_(data, TDialogMode::Create))
        return false;
    ITMCategory* category = parent->AddChild();
    category->SetName(data.Name);
    category->SetImageIndex(data.ImageIndex);
    category->GetManager()->NotifyAdded(category);
    Save(*category);
    return true;
}

void TTMCategoryEditController::Save(ITMCategory& category)
{
    if (SaveDatabase) {
        SaveDatabase();
        return;
    }
    ITMKernel& kernel = category.GetManager()->GetKernel();
    try {
        kernel.Save();
    } catch (const std::exception& error) {
        // The category stays in the model; the next save writes it.
        kernel.GetServices().Prompt.Error(std::string("The database could not be saved: ") + error.what());
    }
}

} // namespace orlo
