#pragma once

#include "model/recurrence/TMRecurrenceRuleBase.h"

namespace orlo {

// The start's month and day every N years. A start on 29 February falls on 28 February in
// common years. A year outside 1..9999, or an interval of 0 or below (a damaged file), gives
// no date (0).
class TTMRecurrenceRuleAnnually final : public TTMRecurrenceRuleBase {
public:
    explicit TTMRecurrenceRuleAnnually(TDateTime now) : TTMRecurrenceRuleBase(rkAnnually, now) {}

    std::int32_t GetInterval() const { return interval_; }
    void SetInterval(std::int32_t value);

    TDateTime NextAfter(TDateTime after) const override;
    std::string GetDescription(const ITMLocale& locale) const override;
    // The interval in years.
    static constexpr std::size_t FieldsStored = 4;
    std::size_t FieldsSize() const override { return FieldsStored; }
    void DecodeFields(TTMRuleBytes& bytes) override { interval_ = bytes.Int(); }

protected:
    void WriteFields(TArch& arch) const override;
    void AssignFields(const TTMRecurrenceRuleBase& other) override;
    bool FieldsEqual(const TTMRecurrenceRuleBase& other) const override;

private:
    std::int32_t interval_ = 1;
};

// Not recurring: the start is the only occurrence.
class TTMRecurrenceRuleOnce final : public TTMRecurrenceRuleBase {
public:
    explicit TTMRecurrenceRuleOnce(TDateTime now) : TTMRecurrenceRuleBase(rkOnce, now) {}

    TDateTime NextAfter(TDateTime) const override { return GetStart(); }
    std::string GetDescription(const ITMLocale& locale) const override;
};

} // namespace orlo
