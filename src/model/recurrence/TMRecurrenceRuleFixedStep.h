#pragma once

#include "model/recurrence/TMRecurrenceRuleBase.h"

namespace orlo {

// Kinds whose occurrences are start + k x step. The occurrences are computed, not walked,
// so a far moment costs no more than a near one.
//
// A series ends as the pattern kinds' series do: past the last date, NextOccurrence yields
// the latest occurrence within the series, or the second occurrence when only the start is
// within it. Completing the last occurrence of a task therefore moves on beyond the end,
// which is what makes the task manager end the series after exactly its repeats or on its
// end date.
//
// A step that is not positive (0 hours and 0 minutes, an interval of 0 or below, as a
// damaged file may hold) has no occurrence after the start.
class TTMRecurrenceRuleFixedStep : public TTMRecurrenceRuleBase {
public:
    TDateTime NextOccurrence(TDateTime after) const override;
    TDateTime NextAfter(TDateTime after) const override;

protected:
    using TTMRecurrenceRuleBase::TTMRecurrenceRuleBase;
    // The step in days.
    virtual double Step() const = 0;
    TDateTime RepeatsLastDate() const override;

private:
    bool HasValidStep() const;
    TDateTime Occurrence(double k) const;
};

class TTMRecurrenceRuleHourly final : public TTMRecurrenceRuleFixedStep {
public:
    explicit TTMRecurrenceRuleHourly(TDateTime now) : TTMRecurrenceRuleFixedStep(rkHourly, now) {}

    std::int32_t GetHours() const { return hours_; }
    std::int32_t GetMinutes() const { return minutes_; }
    void SetHours(std::int32_t value);
    void SetMinutes(std::int32_t value);
    std::string GetDescription(const ITMLocale& locale) const override;
    // Hours, then minutes.
    static constexpr std::size_t FieldsStored = 4 + 4;
    std::size_t FieldsSize() const override { return FieldsStored; }
    void DecodeFields(TTMRuleBytes& bytes) override
    {
        hours_ = bytes.Int();
        minutes_ = bytes.Int();
    }

protected:
    double Step() const override;
    void WriteFields(TArch& arch) const override;
    void AssignFields(const TTMRecurrenceRuleBase& other) override;
    bool FieldsEqual(const TTMRecurrenceRuleBase& other) const override;

private:
    std::int32_t hours_ = 1;
    std::int32_t minutes_ = 0;
};

class TTMRecurrenceRuleDaily final : public TTMRecurrenceRuleFixedStep {
public:
    explicit TTMRecurrenceRuleDaily(TDateTime now) : TTMRecurrenceRuleFixedStep(rkDaily, now) {}

    std::int32_t GetInterval() const { return interval_; }
    void SetInterval(std::int32_t value);
    std::string GetDescription(const ITMLocale& locale) const override;
    // The interval in days.
    static constexpr std::size_t FieldsStored = 4;
    std::size_t FieldsSize() const override { return FieldsStored; }
    void DecodeFields(TTMRuleBytes& bytes) override { interval_ = bytes.Int(); }

protected:
    double Step() const override { return interval_; }
    void WriteFields(TArch& arch) const override;
    void AssignFields(const TTMRecurrenceRuleBase& other) override;
    bool FieldsEqual(const TTMRecurrenceRuleBase& other) const override;

private:
    std::int32_t interval_ = 1;
};

} // namespace orlo
