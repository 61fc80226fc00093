/*
 * Hourly and daily rules place each occurrence at start + k × step, with the step measured in
 * days. NextAfter estimates k by division and then corrects it by single steps. NextOccurrence
 * keeps results within the series end, and RepeatsLastDate computes the final occurrence directly
 * instead of walking to it. Each kind supplies its own Step and handles storing, assigning and
 * comparing its own fields.
 */
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"

#include <algorithm>
#include <cmath>

#include "model/core/TMDateTime.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceDates.h"

namespace orlo {

bool TTMRecurrenceRuleFixedStep::HasValidStep() const
{
    // Rejects a step that is NaN, infinite, zero or negative, such as 0 h 0 min or an interval of
    // 0.
    const double step = Step();
    return std::isfinite(step) && step > 0;
}

TDateTime TTMRecurrenceRuleFixedStep::Occurrence(double k) const
{
    return GetStart() + k * Step();
}

TDateTime TTMRecurrenceRuleFixedStep::NextAfter(TDateTime after) const
{
    // Damaged values (no step, a start or moment that is not a finite date) have nothing to
    // count with; beyond the calendar there is nothing to find.
    if (!HasValidStep() || !IsCalendarMoment(GetStart()) || !IsCalendarMoment(after) || IsLaterThan(GetStart(), after))
        return StartOrNoDate(after);
    // The smallest k >= 1 whose occurrence is later than `after` at minute resolution; the
    // estimate is off by at most one step either way.
    double k = std::max(1.0, std::floor((after - GetStart()) / Step()));
    // Example: start on day 0 at 9:00, step 1 day, after on day 2 at 10:00. The estimate is k = 2,
    // giving day 2 at 9:00, which is not later than after, so k becomes 3 (day 3 at 9:00).
    while (!IsLaterThan(Occurrence(k), after))
        k += 1;
    // Steps back while the previous occurrence is still later. k stays at least 1 because the
    // start itself was handled above.
    while (k > 1 && IsLaterThan(Occurrence(k - 1), after))
        k -= 1;
    const TDateTime result = Occurrence(k);
    // A result at or past the end of the calendar becomes 0, the no-date value.
    return result < EndOfCalendar() ? result : 0;
}

TDateTime TTMRecurrenceRuleFixedStep::NextOccurrence(TDateTime after) const
{
    const TDateTime next = NextAfter(after);
    if (!HasEnd())
        return next;
    const TDateTime last = GetLastDate();
    if (!IsLaterThan(next, last))
        return next;
    // The second occurrence. With no valid step this is 0, since the start is not later than
    // itself.
    const TDateTime second = NextAfter(GetStart());
    if (IsLaterThan(second, last) || !HasValidStep())
        return second;
    // The latest occurrence not later than the last date (the second one is not).
    double k = std::max(1.0, std::floor((last - GetStart()) / Step()));
    // Example: start on day 0, step 2 days, last date day 7. The estimate is k = 3, and
    // Occurrence(4) falls on day 8, which is later, so the result is day 6.
    while (!IsLaterThan(Occurrence(k + 1), last))
        k += 1;
    while (k > 1 && IsLaterThan(Occurrence(k), last))
        k -= 1;
    return Occurrence(k);
}

TDateTime TTMRecurrenceRuleFixedStep::RepeatsLastDate() const
{
    // A count of 1 or less ends at the start. Otherwise n repeats end at Occurrence(n − 1); for
    // example, 3 daily repeats from day 0 end on day 2.
    if (GetRepeatCount() <= 1 || !HasValidStep())
        return GetStart();
    return Occurrence(GetRepeatCount() - 1.0);
}

// Hourly

void TTMRecurrenceRuleHourly::SetHours(std::int32_t value)
{
    ChangeField(hours_, value);
}

void TTMRecurrenceRuleHourly::SetMinutes(std::int32_t value)
{
    ChangeField(minutes_, value);
}

double TTMRecurrenceRuleHourly::Step() const
{
    // Example: 1 h 30 min gives 1/24 + 30/1440 = 0.0625 day.
    return hours_ / 24.0 + minutes_ / MinutesPerDay;
}

std::string TTMRecurrenceRuleHourly::GetDescription(const ITMLocale& locale) const
{
    return "  Hourly, every " + std::to_string(static_cast<std::uint32_t>(hours_)) + " h and " +
           std::to_string(static_cast<std::uint32_t>(minutes_)) + " min." + StartAndEndText(locale);
}

void TTMRecurrenceRuleHourly::WriteFields(TArch& arch) const
{
    arch.WriteInt(hours_);
    arch.WriteInt(minutes_);
}

void TTMRecurrenceRuleHourly::AssignFields(const TTMRecurrenceRuleBase& other)
{
    // The base Assign calls this only when both rules share a kind, so the cast matches.
    const auto& same = dynamic_cast<const TTMRecurrenceRuleHourly&>(other);
    hours_ = same.hours_;
    minutes_ = same.minutes_;
}

bool TTMRecurrenceRuleHourly::FieldsEqual(const TTMRecurrenceRuleBase& other) const
{
    // IsEqual calls this only after the kinds match.
    const auto& same = dynamic_cast<const TTMRecurrenceRuleHourly&>(other);
    return hours_ == same.hours_ && minutes_ == same.minutes_;
}

// Daily

void TTMRecurrenceRuleDaily::SetInterval(std::int32_t value)
{
    ChangeField(interval_, value);
}

std::string TTMRecurrenceRuleDaily::GetDescription(const ITMLocale& locale) const
{
    return "  Daily, every " + std::to_string(static_cast<std::uint32_t>(interval_)) + " day." +
           StartAndEndText(locale);
}

void TTMRecurrenceRuleDaily::WriteFields(TArch& arch) const
{
    arch.WriteInt(interval_);
}

void TTMRecurrenceRuleDaily::AssignFields(const TTMRecurrenceRuleBase& other)
{
    interval_ = dynamic_cast<const TTMRecurrenceRuleDaily&>(other).interval_;
}

bool TTMRecurrenceRuleDaily::FieldsEqual(const TTMRecurrenceRuleBase& other) const
{
    return interval_ == dynamic_cast<const TTMRecurrenceRuleDaily&>(other).interval_;
}

} // namespace orlo
