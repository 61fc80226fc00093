/*
 * Implements the annual rule. NextAfter finds the first series year after the year of `after`,
 * clamps the day to that month's length, and restores the start's time of day. The field methods
 * write, copy and compare the interval, casting the other rule down to this class. The file also
 * holds the description of the once rule.
 */
#include "model/recurrence/TMRecurrenceRuleAnnually.h"

#include <algorithm>
#include <cmath>

#include "model/core/TMDateTime.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceDates.h"

namespace orlo {

void TTMRecurrenceRuleAnnually::SetInterval(std::int32_t value)
{
    ChangeField(interval_, value);
}

TDateTime TTMRecurrenceRuleAnnually::NextAfter(TDateTime after) const
{
    // Bad or early input is settled by the base's StartOrNoDate before any decoding.
    if (IsLaterThan(GetStart(), after) || interval_ <= 0 || !IsCalendarMoment(after) || !IsCalendarMoment(GetStart()))
        return StartOrNoDate(after);
    const TDateParts start = DecodeDate(GetStart());
    const long long afterYear = DecodeDate(after).Year;
    // The first year of the series after `after`'s year.
    long long year = start.Year;
    // Example: start 2020, interval 3, `after` in 2025 gives 2020 + (5 / 3 + 1) × 3 = 2026. The
    // long long arithmetic keeps a large interval from overflowing before the range check.
    if (afterYear >= year)
        year += ((afterYear - year) / interval_ + 1) * static_cast<long long>(interval_);
    if (year < 1 || year > 9999)
        return 0;
    const int y = static_cast<int>(year);
    // A start on 29 February gives min(29, 28) = 28 in a common year.
    const TDateTime date = EncodeDate(y, start.Month, std::min(start.Day, DaysInMonth(y, start.Month)));
    return date == 0 ? 0 : CombineDateTime(date, TimeOf(GetStart()));
}

std::string TTMRecurrenceRuleAnnually::GetDescription(const ITMLocale& locale) const
{
    // StartAndEndText, from the base, appends the start and end part of the summary.
    return "  Annually, every " + std::to_string(static_cast<std::uint32_t>(interval_)) + " year(s)" +
           StartAndEndText(locale);
}

void TTMRecurrenceRuleAnnually::WriteFields(TArch& arch) const
{
    arch.WriteInt(interval_);
}

void TTMRecurrenceRuleAnnually::AssignFields(const TTMRecurrenceRuleBase& other)
{
    // The reference cast throws std::bad_cast when `other` is of another class.
    interval_ = dynamic_cast<const TTMRecurrenceRuleAnnually&>(other).interval_;
}

bool TTMRecurrenceRuleAnnually::FieldsEqual(const TTMRecurrenceRuleBase& other) const
{
    return interval_ == dynamic_cast<const TTMRecurrenceRuleAnnually&>(other).interval_;
}

std::string TTMRecurrenceRuleOnce::GetDescription(const ITMLocale& locale) const
{
    return "  Once, at " + locale.DateTime(GetStart()) + ".";
}

} // namespace orlo
