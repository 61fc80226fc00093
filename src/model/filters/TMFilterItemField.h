#pragma once

#include "model/filters/ITMFilter.h"

namespace orlo {

class ITMKernel;

// What every condition kind shares: owner, active and hidden flags, the common part of its
// stored record, the value lookup and the check that guards evaluation.
class TTMFilterItemField : public ITMFilterItemField {
public:
    // The owner is required and holds the condition.
    explicit TTMFilterItemField(ITMFilterItem* owner);

    bool GetActive() const override { return active_; }
    void SetActive(bool value) override;
    bool GetHidden() const override { return hidden_; }
    void SetHidden(bool value) override { hidden_ = value; }
    ITMFilterItem* Owner() const override { return owner_; }
    bool Equals(const ITMFilterItemField& other) const override;
    void Assign(const ITMFilterItemField& source) override;
    void WriteTo(TTMArch& arch) const override;
    void ReadFrom(TTMArch& arch) override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void Check(const ITMTask* task, bool& accept) override;
    void GetValue(const ITMTask* task, TTMFilterValue& value) override;

protected:
    // The facade of the owner's manager, for "today".
    ITMKernel& Kernel() const;

    // Stores `value` in `field` inside an update bracket, when it differs.
    template <class T, class U>
    void Change(T& field, const U& value)
    {
        if (field == value)
            return;
        BeginUpdate();
        field = value;
        EndUpdate();
    }

private:
    ITMFilterItem* owner_;
    bool active_ = true;
    bool hidden_ = false;
};

} // namespace orlo
