/*
 * Gives every condition kind the behaviour they share: the owner filter, the active and hidden
 * flags, and the common part of the stored record. Update brackets go to the owner, which passes
 * them on to its manager. Check guards each kind's Evaluate, and GetValue fetches a task's value
 * through the manager's handler.
 */
#include "model/filters/TMFilterItemField.h"

#include "model/core/TMContract.h"
#include "model/fileformat/TArch.h"
#include "model/filters/TMFilterKeys.h"
#include "model/filters/TMFilterManager.h"

namespace orlo {

TTMFilterItemField::TTMFilterItemField(ITMFilterItem* owner) : owner_(owner)
{
    TMRequire(owner != nullptr, "TMFilterItemFieldTypes", "a condition needs an owner filter");
}

void TTMFilterItemField::SetActive(bool value)
{
    Change(active_, value);
}

bool TTMFilterItemField::Equals(const ITMFilterItemField& other) const
{
    // The base compares keys only, with a-z folded. Each kind adds its own settings to the
    // comparison.
    return SameKey(GetKey(), other.GetKey());
}

void TTMFilterItemField::Assign(const ITMFilterItemField& source)
{
    active_ = source.GetActive();
    hidden_ = source.GetHidden();
    SetName(source.GetKey());
}

void TTMFilterItemField::WriteTo(TTMArch& arch) const
{
    arch.WriteString(GetIDString());
    arch.WriteString(GetKey());
    arch.WriteBool(active_);
    arch.WriteBool(hidden_);
}

void TTMFilterItemField::ReadFrom(TTMArch& arch)
{
    SetIDString(arch.ReadString());
    SetName(arch.ReadString());
    active_ = arch.ReadBool();
    hidden_ = arch.ReadBool();
}

void TTMFilterItemField::BeginUpdate()
{
    owner_->BeginUpdate();
}

void TTMFilterItemField::EndUpdate()
{
    owner_->EndUpdate();
}

void TTMFilterItemField::Check(const ITMTask* task, bool& accept)
{
    // An inactive or empty condition, or a task that is already rejected, leaves accept untouched.
    if (active_ && accept && !IsEmpty())
        Evaluate(task, accept);
}

void TTMFilterItemField::GetValue(const ITMTask* task, TTMFilterValue& value)
{
    // The value is reset first, so with no TTMFilterManager or no handler it stays null, and each
    // kind's Evaluate then applies its own rule for a missing value.
    value = TTMFilterValue();
    if (auto* manager = dynamic_cast<TTMFilterManager*>(owner_->Manager()))
        manager->DoGetValue(task, *owner_, value, *this);
}

ITMKernel& TTMFilterItemField::Kernel() const
{
    return owner_->Manager()->GetKernel();
}

} // namespace orlo
