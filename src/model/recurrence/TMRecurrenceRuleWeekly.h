#pragma once

#include "model/recurrence/TMRecurrenceNames.h"
#include "model/recurrence/TMRecurrenceRuleBase.h"

namespace orlo {

enum TTMWeekMode : std::uint8_t {
    wmEveryNWeeks = 0,
    wmEvenWeeks = 1,
    wmOddWeeks = 2,
    wmWeeksOfMonth = 3,
};

// Chosen days of the week, in every N-th ISO week, in even or odd ISO weeks, or in chosen
// weeks of chosen months. The search walks day by day, as a match may lie years ahead; it
// stops at the end of the calendar (no date).
class TTMRecurrenceRuleWeekly final : public TTMRecurrenceRuleBase {
public:
    explicit TTMRecurrenceRuleWeekly(TDateTime now) : TTMRecurrenceRuleBase(rkWeekly, now) {}

    std::int32_t GetInterval() const { return interval_; }
    std::uint16_t GetMonths() const { return months_; }
    std::uint8_t GetDaysOfWeek() const { return days_; }
    std::uint8_t GetWeekMode() const { return weekMode_; }
    std::uint8_t GetWeeksOfMonth() const { return weeks_; }
    void SetInterval(std::int32_t value);
    void SetMonths(std::uint16_t value);
    void SetDaysOfWeek(std::uint8_t value);
    void SetWeekMode(std::uint8_t value);
    void SetWeeksOfMonth(std::uint8_t value);

    TDateTime NextAfter(TDateTime after) const override;
    // Moves the start to the first day from it that has a chosen day of the week (and, by weeks
    // of the month, a chosen month and week), keeping the time of day.
    void AlignStart();
    std::string GetDescription(const ITMLocale& locale) const override;
    // Mode, interval, then a byte for each month, day of the week and week of the month.
    static constexpr std::size_t FieldsStored = 4 + 4 + 12 + 7 + 5;
    std::size_t FieldsSize() const override { return FieldsStored; }
    void DecodeFields(TTMRuleBytes& bytes) override
    {
        weekMode_ = static_cast<std::uint8_t>(bytes.Int());
        interval_ = bytes.Int();
        months_ = static_cast<std::uint16_t>(bytes.Members<12>());
        days_ = static_cast<std::uint8_t>(bytes.Members<7>());
        weeks_ = static_cast<std::uint8_t>(bytes.Members<5>());
    }

protected:
    void WriteFields(TArch& arch) const override;
    void AssignFields(const TTMRecurrenceRuleBase& other) override;
    bool FieldsEqual(const TTMRecurrenceRuleBase& other) const override;
    void DebugDumpMore(ITMDebugSink& sink) const override;

private:
    bool HasEmptySets() const;
    // Day of the week, and by weeks of the month its month and week: what AlignStart tests.
    bool MatchesDayAndMonth(TDateTime day) const;
    bool MatchesWeekOfMonth(TDateTime day) const;

    std::int32_t interval_ = 1;
    std::uint16_t months_ = AllMonths;
    std::uint8_t days_ = AllDaysOfWeek;
    std::uint8_t weekMode_ = wmEveryNWeeks;
    std::uint8_t weeks_ = AllWeeksOfMonth;
};

} // namespace orlo
