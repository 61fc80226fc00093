#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/filters/ITMFilter.h"

namespace orlo {

class TTMFilterItem;

// Supplies the value of a condition's field for a task: (manager, task, filter, value to
// set, condition). The facade installs one.
using TTMFilterValueProvider =
    std::function<void(ITMFilterManager&, const ITMTask*, ITMFilterItem&, TTMFilterValue&, ITMFilterItemField&)>;

// Owns the working filter, always the first filter, and the presets after it. Changes are
// announced through the facade's event hub.
class TTMFilterManager final : public ITMFilterManager {
public:
    static constexpr const char* WorkItemName = "WorkItem";

    // Creates the working filter.
    explicit TTMFilterManager(ITMKernel* kernel);
    ~TTMFilterManager() override;

    ITMFilterItem* Presets(std::size_t index) const override;
    ITMFilterItem* WorkItem() const override;
    int SaveAsPreset(const std::string& name) override;
    void ApplyPreset(std::size_t index) override;
    void DeletePreset(std::size_t index) override;
    void ReplacePreset(std::size_t index) override;
    void Changed() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    std::size_t PresetCount() const override;
    ITMFilterItem* NewItem() override;
    void Clear() override;
    void ReadFrom(TTMArch& arch) override;
    // The presets alone, as WriteTo writes them: what tells an edit of the presets from the
    // working filter changed.
    std::vector<std::uint8_t> PresetBytes() const;
    void WriteTo(TTMArch& arch) const override;

    void DoGetValue(const ITMTask* task, ITMFilterItem& filter, TTMFilterValue& value, ITMFilterItemField& field);
    void SetOnGetValue(TTMFilterValueProvider provider) { onGetValue_ = std::move(provider); }

private:
    TTMFilterItem& Preset(std::size_t index) const;
    TTMFilterItem* NewOwnItem();

    std::vector<std::unique_ptr<TTMFilterItem>> items_;
    TTMFilterValueProvider onGetValue_;
};

} // namespace orlo
