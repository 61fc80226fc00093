/*
 * Holds one filter's conditions and sends its change notices through the manager. The filter owns
 * its conditions in order, and most lookups fold a-z to A-Z when matching keys. Hidden conditions
 * are left out of activity, emptiness and comparison, and out of clearing and copying unless
 * withHidden is passed. BeginUpdate and EndUpdate go to the manager, so the brackets opened here
 * and by a condition's Change both end at the kernel. FilterRecord asks each condition in turn,
 * and the stored record keeps each condition's class name so ReadFrom can build the right kind.
 */
#include "model/filters/TMFilterItem.h"

#include <algorithm>
#include <set>

#include "model/core/TMContract.h"
#include "model/core/TMUpdateBracket.h"
#include "model/fileformat/TArch.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/filters/TMFilterKeys.h"
#include "model/filters/TMFilterManager.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMFilterManager";
// A stored condition is at least its class name, identity, key, two flags and one more
// length or number.
constexpr std::size_t MinConditionSize = 4 + 4 + 4 + 1 + 1 + 4;

} // namespace

TTMFilterItem::TTMFilterItem(TTMFilterManager* manager) : manager_(manager)
{
    // The methods below use manager_ without checking it again.
    TMRequire(manager != nullptr, Unit, "a filter needs its manager");
}

TTMFilterItem::~TTMFilterItem() = default;

ITMFilterItemField* TTMFilterItem::Fields(std::size_t index) const
{
    // An index past the end gives null rather than a contract violation.
    return index < fields_.size() ? fields_[index].get() : nullptr;
}

bool TTMFilterItem::GetActive() const
{
    // Each visible condition must be active. A filter with no conditions, or with only hidden
    // ones, counts as active.
    return std::all_of(fields_.begin(), fields_.end(), [](const auto& f) { return f->GetHidden() || f->GetActive(); });
}

void TTMFilterItem::SetActive(bool value)
{
    // The per-condition SetActive calls each open their own bracket, so this outer bracket wraps
    // them all in one update.
    TUpdateBracket<ITMFilterItem> update(*this);
    for (const auto& field : fields_)
        if (!field->GetHidden())
            field->SetActive(value);
}

ITMFilterManager* TTMFilterItem::Manager() const
{
    return manager_;
}

void TTMFilterItem::FilterRecord(const ITMTask* task, bool& accept)
{
    // The loop stops at the first rejection. If the caller passes accept already false, no
    // condition is checked.
    for (std::size_t i = 0; i < fields_.size() && accept; ++i)
        fields_[i]->Check(task, accept);
}

bool TTMFilterItem::IsEmpty() const
{
    // A filter is empty when no visible condition holds a setting, and it is also empty when it
    // has no conditions at all.
    return std::all_of(fields_.begin(), fields_.end(), [](const auto& f) { return f->GetHidden() || f->IsEmpty(); });
}

void TTMFilterItem::Clear(bool withHidden)
{
    TUpdateBracket<ITMFilterItem> update(*this);
    // The loop walks backwards, so erasing index i leaves the lower indices it has not yet visited
    // in place.
    for (std::size_t i = fields_.size(); i-- > 0;)
        if (withHidden || !fields_[i]->GetHidden())
            fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(i));
    // FilterChanged is posted even when nothing was removed.
    manager_->Changed();
}

ITMFilterItemField* TTMFilterItem::FindField(const std::string& key) const
{
    for (const auto& field : fields_)
        if (SameKey(field->GetKey(), key))
            return field.get();
    return nullptr;
}

ITMFilterItemField* TTMFilterItem::CreateField(const std::string& className)
{
    std::unique_ptr<TTMFilterItemField> field = NewFilterItemField(className, this);
    // NewFilterItemField gives null for an unknown class name.
    TMRequire(field != nullptr, Unit, "unknown condition class");
    fields_.push_back(std::move(field));
    return fields_.back().get();
}

ITMFilterItemField* TTMFilterItem::AddField(const std::string& className, const std::string& key)
{
    // The key is refused before any condition is created, so a refusal adds nothing.
    const bool taken = std::any_of(fields_.begin(), fields_.end(), [&](const auto& f) { return f->GetKey() == key; });
    TMRequire(!taken, Unit, "a condition with this key exists already");
    ITMFilterItemField* field = CreateField(className);
    // SetName stores the key that GetKey returns; ReadFrom and Assign set the key the same way.
    field->SetName(key);
    return field;
}

bool TTMFilterItem::IsEqual(const TTMBaseItem* other) const
{
    const auto* filter = dynamic_cast<const ITMFilterItem*>(other);
    // A null pointer or an item that is not a filter is a contract violation, not a false result.
    TMRequire(filter != nullptr, Unit, "only filters compare with filters");
    return SameAs(*filter);
}

void TTMFilterItem::RemoveField(const std::string& key)
{
    const auto it =
        std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) { return SameKey(f->GetKey(), key); });
    // An unknown key is ignored. This method opens no update bracket and posts no FilterChanged.
    if (it != fields_.end())
        fields_.erase(it);
}

void TTMFilterItem::ClearField(const std::string& key)
{
    TUpdateBracket<ITMFilterItem> update(*this);
    ITMFilterItemField* field = FindField(key);
    // FilterChanged is posted only when a setting was actually cleared. An unknown key does
    // nothing.
    if (field != nullptr && !field->IsEmpty()) {
        field->Clear();
        manager_->Changed();
    }
}

bool TTMFilterItem::IsFieldEmpty(const std::string& key) const
{
    const ITMFilterItemField* field = FindField(key);
    // A missing condition counts as empty.
    return field == nullptr || field->IsEmpty();
}

void TTMFilterItem::Assign(const ITMFilterItem& source, bool withHidden)
{
    // Without this check, Clear would first remove the very conditions the copy reads from.
    if (&source == this)
        return;
    // Every key is checked before anything changes, so that a refused copy leaves this filter
    // as it was.
    std::set<std::string> keys;
    // Kept hidden conditions reserve their keys. For example, a hidden "FDone" here makes a
    // visible "FDone" in the source a refusal.
    if (!withHidden)
        for (const auto& field : fields_)
            if (field->GetHidden())
                keys.insert(UpperAscii(field->GetKey()));
    for (std::size_t i = 0; i < source.FieldCount(); ++i) {
        const ITMFilterItemField* from = source.Fields(i);
        // Every source condition is checked, including hidden ones that will not be copied.
        const bool added = keys.insert(UpperAscii(from->GetKey())).second;
        TMRequire(added, Unit, "the copy would hold a key twice");
        // A condition is built and dropped only to prove that its class is known.
        TMRequire(NewFilterItemField(from->GetClassName(), this) != nullptr, Unit, "unknown condition class");
    }
    TUpdateBracket<ITMFilterItem> update(*this);
    // Clear also posts FilterChanged.
    Clear(withHidden);
    for (std::size_t i = 0; i < source.FieldCount(); ++i) {
        const ITMFilterItemField* from = source.Fields(i);
        if (withHidden || !from->GetHidden())
            CreateField(from->GetClassName())->Assign(*from);
    }
}

void TTMFilterItem::BeginUpdate()
{
    manager_->BeginUpdate();
}

void TTMFilterItem::EndUpdate()
{
    manager_->EndUpdate();
}

std::size_t TTMFilterItem::NonHiddenCount() const
{
    return static_cast<std::size_t>(
        std::count_if(fields_.begin(), fields_.end(), [](const auto& f) { return !f->GetHidden(); }));
}

bool TTMFilterItem::SameAs(const ITMFilterItem& other) const
{
    // Each visible condition here must have an equal match by key in other. The visible counts
    // must then agree, so visible {A} against visible {A, B} gives false.
    std::size_t compared = 0;
    for (const auto& field : fields_) {
        if (field->GetHidden())
            continue;
        ++compared;
        const ITMFilterItemField* match = other.FindField(field->GetKey());
        if (match == nullptr || !field->Equals(*match))
            return false;
    }
    std::size_t otherCount = 0;
    for (std::size_t i = 0; i < other.FieldCount(); ++i)
        if (!other.Fields(i)->GetHidden())
            ++otherCount;
    return compared == otherCount;
}

void TTMFilterItem::WriteTo(TTMArch& arch) const
{
    // The record is identity, name, count, then for each condition its class name followed by its
    // own record. Hidden conditions are included.
    arch.WriteString(GetIDString());
    arch.WriteString(GetName());
    arch.WriteInt(static_cast<std::int32_t>(fields_.size()));
    for (const auto& field : fields_) {
        arch.WriteString(field->GetClassName());
        field->WriteTo(arch);
    }
}

void TTMFilterItem::ReadFrom(TTMArch& arch)
{
    SetIDString(arch.ReadString());
    SetName(arch.ReadString());
    // If a read fails midway, the conditions read so far stay in the filter.
    fields_.clear();
    // MinConditionSize is passed as the least size of one stored condition.
    const std::int32_t count = arch.ReadCount(MinConditionSize);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string className = arch.ReadString();
        std::unique_ptr<TTMFilterItemField> field = NewFilterItemField(className, this);
        // An unknown class name ends the whole read with EStreamError.
        if (field == nullptr)
            throw EStreamError("Unknown filter condition class \"" + className + "\"");
        field->ReadFrom(arch);
        // Copying presets relies on each key being there once.
        if (FindField(field->GetKey()) != nullptr)
            throw EStreamError("Filter condition \"" + field->GetKey() + "\" stored twice in one filter");
        fields_.push_back(std::move(field));
    }
}

} // namespace orlo
