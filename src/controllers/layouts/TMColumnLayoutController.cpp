/*
 * Moves column layouts between the layout store, the data grid and the layout box. ApplyLayout
 * converts a stored layout and applies it to the grid, and CaptureLayout does the reverse. Saving,
 * storing and deleting capture the grid, refill the box and set the store's current layout,
 * optionally inside one kernel edit. The controller installs change handlers on the store and the
 * box and removes them again when either is replaced or when it is destroyed. Modified tracks
 * whether the user changed the grid since the current layout was applied or stored, with applying_
 * keeping the controller's own changes out of it.
 */
#include "controllers/layouts/TMColumnLayoutController.h"

#include <optional>

#include "controllers/layouts/ColumnLayoutBox.h"
#include "model/core/TMKernel.h"
#include "model/core/TMServices.h"
#include "model/layouts/STColumnList.h"
#include "widgets/datagrid/DataGridLayout.h"

namespace orlo {
namespace {

// Copies name, visibility, width and group index per column, in the stored order, plus the sort
// lines.
DataGridColumnLayout ToGridLayout(const TSTColumnList& stored)
{
    DataGridColumnLayout layout;
    for (const TSTColumn& column : stored.Columns)
        layout.columns.push_back(
            {QString::fromStdString(column.Name), column.Visible, column.Width, column.GroupIndex});
    for (const std::string& line : stored.SortText)
        layout.sortLines << QString::fromStdString(line);
    return layout;
}

// The stored columns and sort text are replaced entirely, not merged.
void FromGridLayout(const DataGridColumnLayout& layout, TSTColumnList& stored)
{
    stored.Columns.clear();
    for (const DataGridLayoutColumn& column : layout.columns)
        stored.Columns.push_back({column.name.toStdString(), column.visible, column.width, column.groupIndex});
    stored.SortText.clear();
    for (const QString& line : layout.sortLines)
        stored.SortText.push_back(line.toStdString());
}

} // namespace

TTMColumnLayoutController::TTMColumnLayoutController(QObject* owner) : QObject(owner) {}

TTMColumnLayoutController::~TTMColumnLayoutController()
{
    // The store outlives the window that owns this controller.
    if (store_)
        store_->SetOnChange(nullptr);
    // LayoutBox gives null once an object box is destroyed, so only a live box is detached.
    if (IColumnLayoutBox* box = LayoutBox())
        box->SetOnChange(nullptr);
}

void TTMColumnLayoutController::SetStore(TSTColumnListList* store)
{
    // The previous store stops calling into this controller before the new one is attached.
    if (store_ && store_ != store)
        store_->SetOnChange(nullptr);
    store_ = store;
    if (store_)
        store_->SetOnChange([this](TSTColumnListList&) { SyncLayoutBox(); });
}

void TTMColumnLayoutController::SetLayoutBox(IColumnLayoutBox* box)
{
    if (IColumnLayoutBox* old = LayoutBox(); old && old != box)
        old->SetOnChange(nullptr);
    box_ = box;
    // boxIsObject_ records that the box was a QObject, so LayoutBox can tell a destroyed object
    // box (boxObject_ now null) from a plain interface box.
    boxObject_ = dynamic_cast<QObject*>(box);
    boxIsObject_ = boxObject_ != nullptr;
    if (box_)
        box_->SetOnChange([this] { LayoutBoxChange(); });
}

void TTMColumnLayoutController::ArrangementChanged()
{
    // applying_ is true only inside ApplyLayout, so the grid changes the controller makes itself
    // never mark the layout modified.
    if (!applying_)
        Modified = true;
}

TSTColumnList* TTMColumnLayoutController::LayoutOfKind(int index) const
{
    return store_ ? store_->GetOfKind(kind_, index) : nullptr;
}

void TTMColumnLayoutController::SyncLayoutBox()
{
    IColumnLayoutBox* box = LayoutBox();
    // An empty box has nothing to select, so nothing is applied either.
    if (!box || box->Items().isEmpty() || !store_)
        return;
    // The handler is detached while selecting, so the selection made here is not taken as the
    // user's pick.
    box->SetOnChange(nullptr);
    box->SetSelectedIndex(store_->IndexOfKind(store_->GetCurrent(kind_), kind_));
    box->SetOnChange([this] { LayoutBoxChange(); });
    // The current layout is applied only when the store's current layout was found among this
    // kind's layouts.
    if (box->SelectedIndex() >= 0)
        ApplyLayout(box->SelectedIndex());
}

void TTMColumnLayoutController::FillLayoutBox()
{
    IColumnLayoutBox* box = LayoutBox();
    if (!box || !store_)
        return;
    box->SetOnChange(nullptr);
    // A task view with no layouts gets a default one first. SaveLayoutAs calls FillLayoutBox
    // again, and by then the kind has one layout, so that inner call does not come back here.
    if (store_->CountOfKind(kind_) == 0 && kind_ == TSTColumnList::TaskView)
        SaveLayoutAs(DefaultLayoutName); // captures the view as it stands
    QStringList names;
    for (int n = 0; n < store_->CountOfKind(kind_); ++n)
        names << QString::fromStdString(store_->GetOfKind(kind_, n)->Name);
    box->SetItems(names);
    box->SetOnChange([this] { LayoutBoxChange(); });
    // Selects the store's current layout in the freshly filled box and applies it to the grid.
    SyncLayoutBox();
}

void TTMColumnLayoutController::LayoutBoxChange()
{
    IColumnLayoutBox* box = LayoutBox();
    // Without a selection there is nothing to make current.
    if (!box || !store_ || box->SelectedIndex() < 0)
        return;
    // Changes made to the previous layout and not stored are dropped without a question.
    store_->SetCurrent(kind_, LayoutOfKind(box->SelectedIndex()));
    // The new current layout starts unmodified.
    Modified = false;
}

void TTMColumnLayoutController::ApplyLayout(int index)
{
    const TSTColumnList* layout = LayoutOfKind(index);
    if (!layout || !view_)
        return;
    // applying_ brackets the whole application, so arrangement notifications raised during it are
    // ignored.
    applying_ = true;
    applyColumnLayout(*view_, ToGridLayout(*layout));
    applying_ = false;
}

void TTMColumnLayoutController::CaptureLayout(int index)
{
    TSTColumnList* layout = LayoutOfKind(index);
    if (!layout || !view_)
        return;
    FromGridLayout(captureColumnLayout(*view_), *layout);
}

void TTMColumnLayoutController::SaveLayoutAs(const std::string& name)
{
    if (!store_)
        return;
    TSTColumnList* layout = store_->FindByName(name);
    // Names are unique across kinds, so a name already used by another view's layout is refused
    // with an error and nothing changes.
    if (layout && layout->Kind != kind_) {
        if (Prompt)
            Prompt->Error("Layout with name '" + name + "' already exists on another View.");
        return;
    }
    if (layout) {
        // Replacing an existing layout of this kind needs a Yes; without a Prompt the save is
        // refused.
        if (!Prompt ||
            !Prompt->Question("The Layout with name '" + name + "' already exists.\rDo you want to replace it?"))
            return;
    }
    // The scope stays open until the function returns, so adding, capturing and making current
    // count as one edit.
    std::optional<TTMEditScope> edit;
    if (Kernel != nullptr)
        edit.emplace(*Kernel, "Save column layout '" + name + "'");
    if (!layout) {
        layout = store_->AddLayout(name);
        // If the store cannot add the layout, nothing further happens.
        if (!layout)
            return;
        layout->Kind = kind_;
    }
    // The grid is captured into the new or replaced layout, found by its index among this kind's
    // layouts.
    CaptureLayout(store_->IndexOfKind(layout, kind_));
    FillLayoutBox();
    // Making the saved layout current after the refill makes it the selected one.
    store_->SetCurrent(kind_, layout);
    Modified = false;
}

void TTMColumnLayoutController::DeleteCurrentLayout()
{
    IColumnLayoutBox* box = LayoutBox();
    if (!box || !store_ || box->SelectedIndex() < 0)
        return;
    const TSTColumnList* layout = LayoutOfKind(box->SelectedIndex());
    if (!layout)
        return;
    const std::string name = layout->Name;
    if (!Prompt || !Prompt->Question("Are you sure you want to delete this layout?\r'" + name + "'"))
        return;
    // The layout's current entry goes with it: the refill makes the first remaining layout of
    // the kind current and applies it.
    std::optional<TTMEditScope> edit;
    if (Kernel != nullptr)
        edit.emplace(*Kernel, "Delete column layout '" + name + "'");
    // Deleting while the scope is open puts the deletion and the refill into the same edit.
    store_->DeleteLayout(name);
    FillLayoutBox();
}

void TTMColumnLayoutController::PromptSaveLayoutAs()
{
    if (!store_)
        return;
    // With three stored layouts and no current one, the proposal is "ColumnLayout3". A current
    // layout's name is proposed instead.
    std::string proposal = "ColumnLayout" + std::to_string(store_->GetCount());
    if (const TSTColumnList* current = store_->GetCurrent(kind_))
        proposal = current->Name;
    if (!AskText)
        return;
    // A cancelled prompt or an empty name saves nothing.
    if (const std::optional<std::string> name = AskText(proposal, "Name:", proposal); name && !name->empty())
        SaveLayoutAs(*name);
}

void TTMColumnLayoutController::StoreCurrentLayout(bool ask)
{
    if (!store_)
        return;
    TSTColumnList* current = store_->GetCurrent(kind_);
    // Only a modified current layout that has a name is stored.
    if (!Modified || !current || current->Name.empty())
        return;
    // When asking and no Prompt is set, the answer counts as No and nothing is stored.
    if (ask && (!Prompt || !Prompt->Question("The Columns Layout was changed, do you want to save it?")))
        return;
    // Unlike SaveLayoutAs, no kernel edit is opened, so this capture changes the store alone.
    CaptureLayout(store_->IndexOfKind(current, kind_));
    FillLayoutBox();
    store_->SetCurrent(kind_, current);
    Modified = false;
}

bool TTMColumnLayoutController::CanSaveAs() const
{
    IColumnLayoutBox* box = LayoutBox();
    return box && view_ && store_;
}

bool TTMColumnLayoutController::CanDelete() const
{
    IColumnLayoutBox* box = LayoutBox();
    // At least two layouts of the kind must exist, so deleting never leaves a view without a
    // layout.
    return box && view_ && box->SelectedIndex() >= 0 && store_ && store_->CountOfKind(kind_) >= 2;
}

} // namespace orlo
