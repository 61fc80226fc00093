/*
 * Owns every filter in one list: the first entry is the working filter, made in the constructor,
 * and each later entry is a preset, so preset i sits in slot i+1. The preset operations copy
 * visible conditions between the working filter and a preset inside a kernel update, and post an
 * event with the preset's identity. Update brackets from filters and conditions end at the kernel,
 * and DoGetValue hands each value request to the handler. The stored record is identity, name, the
 * working filter, then the counted presets.
 */
#include "model/filters/TMFilterManager.h"

#include "model/core/TMContract.h"
#include "model/core/TMEventManager.h"
#include "model/core/TMKernel.h"
#include "model/fileformat/TArch.h"
#include "model/filters/TMFilterItem.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMFilterManager";
// A stored filter is at least its identity, name and condition count.
constexpr std::size_t MinFilterSize = 4 + 4 + 4;

} // namespace

TTMFilterManager::TTMFilterManager(ITMKernel* kernel) : ITMFilterManager(kernel)
{
    // After construction the list has its working filter. Only slots from 1 on are erased, and
    // SaveAsPreset pops only the entry it pushed.
    NewOwnItem()->SetName(WorkItemName);
}

TTMFilterManager::~TTMFilterManager() = default;

TTMFilterItem* TTMFilterManager::NewOwnItem()
{
    items_.push_back(std::make_unique<TTMFilterItem>(this));
    return items_.back().get();
}

ITMFilterItem* TTMFilterManager::NewItem()
{
    // A new item is appended, so it becomes the last preset.
    return NewOwnItem();
}

ITMFilterItem* TTMFilterManager::Presets(std::size_t index) const
{
    // An index out of range gives null here, while Preset raises a contract violation.
    return index < PresetCount() ? items_[index + 1].get() : nullptr;
}

TTMFilterItem& TTMFilterManager::Preset(std::size_t index) const
{
    TMRequire(index < PresetCount(), Unit, "no preset at this index");
    return *items_[index + 1];
}

ITMFilterItem* TTMFilterManager::WorkItem() const
{
    return items_.empty() ? nullptr : items_.front().get();
}

std::size_t TTMFilterManager::PresetCount() const
{
    // The working filter is not counted: 3 entries give 2 presets.
    return items_.size() < 2 ? 0 : items_.size() - 1;
}

int TTMFilterManager::SaveAsPreset(const std::string& name)
{
    ITMFilterItem* work = WorkItem();
    TMRequire(work != nullptr, Unit, "no working filter");
    TTMUpdateBracket bracket(GetKernel());
    TTMFilterItem* preset = NewOwnItem();
    // If Assign refuses the copy because of a repeated key or an unknown class, the new preset is
    // removed, so no half-made preset stays.
    try {
        preset->SetName(name);
        preset->Assign(*work, false);
    } catch (...) {
        items_.pop_back();
        throw;
    }
    // The event is posted only after the copy has succeeded.
    GetKernel().GetEventManager().PostEvent(FilterPresetAdded, preset->GetIDString());
    // The new preset is last, so with 3 presets after it this returns 2.
    return static_cast<int>(PresetCount()) - 1;
}

void TTMFilterManager::ApplyPreset(std::size_t index)
{
    TTMFilterItem& preset = Preset(index);
    TTMUpdateBracket bracket(GetKernel());
    // Passing false keeps the working filter's hidden conditions and copies only the preset's
    // visible ones.
    WorkItem()->Assign(preset, false);
    Changed();
}

void TTMFilterManager::ReplacePreset(std::size_t index)
{
    TTMFilterItem& preset = Preset(index);
    TTMUpdateBracket bracket(GetKernel());
    preset.Assign(*WorkItem(), false);
    GetKernel().GetEventManager().PostEvent(FilterPresetReplaced, preset.GetIDString());
}

void TTMFilterManager::DeletePreset(std::size_t index)
{
    TTMFilterItem& preset = Preset(index);
    TTMUpdateBracket bracket(GetKernel());
    // The event is posted before the erase, while the preset and its identity still exist.
    GetKernel().GetEventManager().PostEvent(FilterPresetDeleted, preset.GetIDString());
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

void TTMFilterManager::Changed()
{
    GetKernel().GetEventManager().PostEvent(FilterChanged, std::string());
}

void TTMFilterManager::BeginUpdate()
{
    GetKernel().BeginUpdate();
}

void TTMFilterManager::EndUpdate()
{
    GetKernel().EndUpdate();
}

void TTMFilterManager::Clear()
{
    TTMUpdateBracket bracket(GetKernel());
    // Deleting from the end keeps the remaining indices valid, and each deletion posts its own
    // event.
    while (PresetCount() > 0)
        DeletePreset(PresetCount() - 1);
    if (ITMFilterItem* work = WorkItem()) {
        // Clear(false) removes the visible conditions. The kept hidden ones are then reset to
        // empty.
        work->Clear(false);
        for (std::size_t i = 0; i < work->FieldCount(); ++i)
            work->Fields(i)->Clear();
    }
}

void TTMFilterManager::DoGetValue(const ITMTask* task, ITMFilterItem& filter, TTMFilterValue& value,
                                  ITMFilterItemField& field)
{
    // Without a handler the value stays as the caller set it.
    if (onGetValue_)
        onGetValue_(*this, task, filter, value, field);
}

void TTMFilterManager::ReadFrom(TTMArch& arch)
{
    SetIDString(arch.ReadString());
    SetName(arch.ReadString());
    // Clear drops the presets first, so the presets read next are not added to old ones.
    Clear();
    items_.front()->ReadFrom(arch);
    // MinFilterSize is passed as the least size of one stored filter.
    const std::int32_t count = arch.ReadCount(MinFilterSize);
    for (std::int32_t i = 0; i < count; ++i)
        NewOwnItem()->ReadFrom(arch);
}

std::vector<std::uint8_t> TTMFilterManager::PresetBytes() const
{
    TMemoryStream stream;
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Writing);
    // The buffer holds the same preset part that WriteTo stores, without the identity, the name or
    // the working filter.
    arch.WriteInt(static_cast<std::int32_t>(PresetCount()));
    for (std::size_t i = 1; i < items_.size(); ++i)
        items_[i]->WriteTo(arch);
    return stream.TakeBytes();
}

void TTMFilterManager::WriteTo(TTMArch& arch) const
{
    arch.WriteString(GetIDString());
    arch.WriteString(GetName());
    items_.front()->WriteTo(arch);
    arch.WriteInt(static_cast<std::int32_t>(PresetCount()));
    for (std::size_t i = 1; i < items_.size(); ++i)
        items_[i]->WriteTo(arch);
}

} // namespace orlo
