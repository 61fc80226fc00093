/*
 * Tests days against a weekly rule and searches for its next occurrence. MatchesDayAndMonth checks
 * the day of the week and, in weeks-of-month mode, the month and the week of the month. NextAfter
 * walks forward a day at a time from CandidateMoment and skips whole months outside the set in
 * that mode. A day that passes MatchesDayAndMonth still has to pass the mode's ISO week test.
 * AlignStart moves the start using the same day test, and WriteFields writes the fields in the
 * order DecodeFields reads them.
 */
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

#include <cmath>

#include "model/core/TMDateTime.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceDates.h"

namespace orlo {

void TTMRecurrenceRuleWeekly::SetInterval(std::int32_t value)
{
    ChangeField(interval_, value);
}

void TTMRecurrenceRuleWeekly::SetMonths(std::uint16_t value)
{
    value &= AllMonths;
    ChangeField(months_, value);
}

void TTMRecurrenceRuleWeekly::SetDaysOfWeek(std::uint8_t value)
{
    value &= AllDaysOfWeek;
    ChangeField(days_, value);
}

void TTMRecurrenceRuleWeekly::SetWeekMode(std::uint8_t value)
{
    ChangeField(weekMode_, value);
}

void TTMRecurrenceRuleWeekly::SetWeeksOfMonth(std::uint8_t value)
{
    value &= AllWeeksOfMonth;
    ChangeField(weeks_, value);
}

bool TTMRecurrenceRuleWeekly::HasEmptySets() const
{
    // The sets count as empty with no day of the week, or in weeks-of-month mode with no month or
    // no week.
    return days_ == 0 || (weekMode_ == wmWeeksOfMonth && (months_ == 0 || weeks_ == 0));
}

bool TTMRecurrenceRuleWeekly::MatchesWeekOfMonth(TDateTime day) const
{
    // Week N of the month is its N-th seven days (days 7N-6 to 7N): the 2nd Monday is the
    // second Monday of the month, whatever weekday the month begins on. "Last" is the month's
    // last seven days: the last Friday is the last Friday.
    const TDateParts d = DecodeDate(day);
    // Day 15 gives week 3 and day 29 gives week 5.
    const int week = (d.Day - 1) / 7 + 1;
    if (week < LastWeekOfMonth && HasMember(weeks_, week))
        return true;
    // In a 30-day month, days 24 to 30 count as the last week.
    return HasMember(weeks_, LastWeekOfMonth) && d.Day > DaysInMonth(d.Year, d.Month) - 7;
}

bool TTMRecurrenceRuleWeekly::MatchesDayAndMonth(TDateTime day) const
{
    if (!HasMember(days_, IsoDayOfWeek(day)))
        return false;
    if (weekMode_ != wmWeeksOfMonth)
        return true;
    return HasMember(months_, DecodeDate(day).Month) && MatchesWeekOfMonth(day);
}

TDateTime TTMRecurrenceRuleWeekly::NextAfter(TDateTime after) const
{
    // With an empty set the answer is the start itself, not zero.
    if (HasEmptySets())
        return GetStart();
    // Every N-th week with N of 0 or below (a damaged file) has no occurrence after the start.
    if ((weekMode_ == wmEveryNWeeks && interval_ <= 0) || !IsCalendarMoment(GetStart()))
        return StartOrNoDate(after);
    // ISO week numbers of the start and the candidate: with a start in week 10 and an interval of
    // 3, weeks 10, 13 and 16 pass.
    const int startWeek = IsoWeekOfYear(GetStart());
    const TDateTime timeOfDay = TimeOf(GetStart());
    TDateTime candidate = CandidateMoment(after);
    while (IsCalendarMoment(candidate)) {
        if (weekMode_ == wmWeeksOfMonth && !HasMember(months_, DecodeDate(candidate).Month)) {
            // No day of a month outside the set matches: go on with the 1st of the next one.
            const TDateParts d = DecodeDate(candidate);
            const TDateTime nextMonth =
                d.Month == 12 ? EncodeDate(d.Year + 1, 1, 1) : EncodeDate(d.Year, d.Month + 1, 1);
            // A zero from EncodeDate ends the search, which then returns no date.
            if (nextMonth == 0)
                break;
            candidate = CombineDateTime(nextMonth, timeOfDay);
            // Skips the day step below, because the candidate is already the 1st of the next
            // month.
            continue;
        }
        if (MatchesDayAndMonth(candidate)) {
            switch (weekMode_) {
            case wmEveryNWeeks:
                // The check above keeps `interval_` above zero here, so the modulo never divides
                // by zero.
                if ((IsoWeekOfYear(candidate) - startWeek) % interval_ == 0)
                    return candidate;
                break;
            case wmEvenWeeks:
                if (IsoWeekOfYear(candidate) % 2 == 0)
                    return candidate;
                break;
            case wmOddWeeks:
                if (IsoWeekOfYear(candidate) % 2 == 1)
                    return candidate;
                break;
            default:
                // Weeks-of-month mode lands here, as does any other mode value: MatchesDayAndMonth
                // has already decided.
                return candidate;
            }
        }
        // The next date at the start's time of day.
        candidate = CombineDateTime(DateOf(candidate) + 1, timeOfDay);
    }
    return 0;
}

void TTMRecurrenceRuleWeekly::AlignStart()
{
    if (HasEmptySets())
        return;
    const TDateTime timeOfDay = TimeOf(GetStart());
    // When no day matches before the calendar ends, the start stays as it was.
    for (TDateTime day = DateOf(GetStart()); IsCalendarMoment(day); day += 1) {
        if (MatchesDayAndMonth(day)) {
            SetStart(CombineDateTime(day, timeOfDay));
            return;
        }
    }
}

std::string TTMRecurrenceRuleWeekly::GetDescription(const ITMLocale& locale) const
{
    std::string text = "  Weekly, ";
    switch (weekMode_) {
    case wmEveryNWeeks:
        text += "every " + std::to_string(static_cast<std::uint32_t>(interval_)) + " week.";
        break;
    case wmEvenWeeks:
        text += "every even week.";
        break;
    case wmOddWeeks:
        text += "every odd week.";
        break;
    case wmWeeksOfMonth: {
        const std::string weeks = WeekOfMonthList(weeks_);
        // An empty week list is described as every week.
        text += weeks.empty() ? "Every week." : "every " + weeks + " week of month.";
        const std::string months = MonthList(months_);
        if (!months.empty())
            text += "\r  In " + months + ".";
        break;
    }
    default:
        break;
    }
    const std::string days = DayList(days_);
    if (!days.empty())
        text += "\r  Day(s) of week are " + days + ".";
    return text + StartAndEndText(locale);
}

void TTMRecurrenceRuleWeekly::WriteFields(TArch& arch) const
{
    // Mode and interval as ints, then 12 month bytes, 7 day bytes and 5 week bytes, 32 in all, in
    // the order DecodeFields reads them.
    arch.WriteInt(weekMode_);
    arch.WriteInt(interval_);
    for (int month = 1; month <= 12; ++month)
        arch.WriteByte(HasMember(months_, month) ? 1 : 0);
    for (int day = 1; day <= 7; ++day)
        arch.WriteByte(HasMember(days_, day) ? 1 : 0);
    for (int week = 1; week <= 5; ++week)
        arch.WriteByte(HasMember(weeks_, week) ? 1 : 0);
}

void TTMRecurrenceRuleWeekly::AssignFields(const TTMRecurrenceRuleBase& other)
{
    const auto& same = dynamic_cast<const TTMRecurrenceRuleWeekly&>(other);
    interval_ = same.interval_;
    months_ = same.months_;
    days_ = same.days_;
    weekMode_ = same.weekMode_;
    weeks_ = same.weeks_;
}

bool TTMRecurrenceRuleWeekly::FieldsEqual(const TTMRecurrenceRuleBase& other) const
{
    const auto& same = dynamic_cast<const TTMRecurrenceRuleWeekly&>(other);
    return interval_ == same.interval_ && months_ == same.months_ && days_ == same.days_ &&
           weekMode_ == same.weekMode_ && weeks_ == same.weeks_;
}

void TTMRecurrenceRuleWeekly::DebugDumpMore(ITMDebugSink& sink) const
{
    // Three probes one minute apart around the same moment, each written next to the occurrence
    // NextOccurrence gives for it.
    for (const char* text : {"2005-11-25 08:59:00", "2005-11-25 09:00:00", "2005-11-25 09:01:00"}) {
        const TDateTime probe = *ParseIsoDateTime(text);
        sink.Write(DebugMomentText(probe) + " - " + DebugMomentText(NextOccurrence(probe)));
    }
}

} // namespace orlo
