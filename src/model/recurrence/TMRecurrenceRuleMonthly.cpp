/*
 * Finds the next date of a monthly rule and stores, copies and compares its day and months.
 * Setters pass through ChangeField, and SetMonths first masks off bits outside AllMonths.
 * NextAfter starts from CandidateMoment and moves to the first month in the set on or after it. It
 * then clamps the day to that month's length and keeps the start's time of day. WriteFields writes
 * the bytes that the header's DecodeFields reads back.
 */
#include "model/recurrence/TMRecurrenceRuleMonthly.h"

#include <algorithm>
#include <cmath>

#include "model/core/TMDateTime.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceDates.h"

namespace orlo {

void TTMRecurrenceRuleMonthly::SetDayOfMonth(std::int32_t value)
{
    ChangeField(dayOfMonth_, value);
}

void TTMRecurrenceRuleMonthly::SetMonths(std::uint16_t value)
{
    value &= AllMonths;
    ChangeField(months_, value);
}

TDateTime TTMRecurrenceRuleMonthly::NextAfter(TDateTime after) const
{
    // A zero return means no date, as here for an empty months set, a day below 1 or a start
    // outside the calendar.
    if (months_ == 0 || dayOfMonth_ < 1 || !IsCalendarMoment(GetStart()))
        return 0;
    const TDateTime candidate = CandidateMoment(after);
    if (!IsCalendarMoment(candidate))
        return 0;
    const TDateParts d = DecodeDate(candidate);
    int year = d.Year;
    int month = d.Month;
    // The candidate is past this month's day, so the search starts from the next month: with a day
    // of 15, a candidate on 20 March starts from April.
    if (d.Day > dayOfMonth_) {
        ++month;
        if (month > 12) {
            month = 1;
            ++year;
        }
    }
    // Steps forward a month at a time, at most twelve times, to the first chosen month: with
    // January and July chosen and a search from March, it stops at July.
    for (int i = 0; i < 12 && !HasMember(months_, month); ++i) {
        ++month;
        if (month > 12) {
            month = 1;
            ++year;
        }
    }
    // A day of 31 gives 30 in April and 28 in a February of a common year.
    const int day = std::min(dayOfMonth_, DaysInMonth(year, month));
    const TDateTime date = EncodeDate(year, month, day);
    // A zero from EncodeDate is passed on as no date.
    return date == 0 ? 0 : CombineDateTime(date, TimeOf(GetStart()));
}

std::string TTMRecurrenceRuleMonthly::GetDescription(const ITMLocale& locale) const
{
    const std::string day = std::to_string(static_cast<std::uint32_t>(dayOfMonth_));
    const std::string months = MonthList(months_);
    std::string text = "  Monthly, ";
    text += months.empty() ? " every months at " + day + "." : " every " + months + " month(s) at " + day + ".";
    return text + StartAndEndText(locale);
}

void TTMRecurrenceRuleMonthly::WriteFields(TArch& arch) const
{
    // The day as an int, then twelve bytes, 16 in all (FieldsStored), in the order DecodeFields
    // reads them.
    arch.WriteInt(dayOfMonth_);
    for (int month = 1; month <= 12; ++month)
        arch.WriteByte(HasMember(months_, month) ? 1 : 0);
}

void TTMRecurrenceRuleMonthly::AssignFields(const TTMRecurrenceRuleBase& other)
{
    // A reference dynamic_cast throws std::bad_cast when `other` is a rule of another kind.
    const auto& same = dynamic_cast<const TTMRecurrenceRuleMonthly&>(other);
    dayOfMonth_ = same.dayOfMonth_;
    months_ = same.months_;
}

bool TTMRecurrenceRuleMonthly::FieldsEqual(const TTMRecurrenceRuleBase& other) const
{
    const auto& same = dynamic_cast<const TTMRecurrenceRuleMonthly&>(other);
    return dayOfMonth_ == same.dayOfMonth_ && months_ == same.months_;
}

} // namespace orlo
