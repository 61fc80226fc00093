#pragma once

#include "model/recurrence/TMRecurrenceNames.h"
#include "model/recurrence/TMRecurrenceRuleBase.h"

namespace orlo {

// A day of the month in chosen months; a day beyond a month's length falls on its last day.
class TTMRecurrenceRuleMonthly final : public TTMRecurrenceRuleBase {
public:
    explicit TTMRecurrenceRuleMonthly(TDateTime now) : TTMRecurrenceRuleBase(rkMonthly, now) {}

    std::int32_t GetDayOfMonth() const { return dayOfMonth_; }
    std::uint16_t GetMonths() const { return months_; }
    void SetDayOfMonth(std::int32_t value);
    void SetMonths(std::uint16_t value);

    // No date with an empty months set or a day of month below 1.
    TDateTime NextAfter(TDateTime after) const override;
    std::string GetDescription(const ITMLocale& locale) const override;
    // Day of the month, then a byte for each month.
    static constexpr std::size_t FieldsStored = 4 + 12;
    std::size_t FieldsSize() const override { return FieldsStored; }
    void DecodeFields(TTMRuleBytes& bytes) override
    {
        dayOfMonth_ = bytes.Int();
        months_ = static_cast<std::uint16_t>(bytes.Members<12>());
    }

protected:
    void WriteFields(TArch& arch) const override;
    void AssignFields(const TTMRecurrenceRuleBase& other) override;
    bool FieldsEqual(const TTMRecurrenceRuleBase& other) const override;

private:
    std::int32_t dayOfMonth_ = 1;
    std::uint16_t months_ = AllMonths;
};

} // namespace orlo
