/*
 * Turns a relative-period index and a date into a span of whole days. RelativePeriod strips the
 * time from `today`, decodes its year and month, and hands off to WeekOf, MonthOf or YearOf, or
 * calls Days directly. All of these end in Days, which stretches the last day to its final
 * millisecond.
 */
#include "model/filters/TMFilterPeriods.h"

#include "model/core/TMDateTime.h"

namespace orlo {
namespace {

// The last millisecond of a day, 23:59:59.999.
const TDateTime EndOfDay = EncodeTime(23, 59, 59, 999);

TTMPeriod Days(TDateTime first, TDateTime last)
{
    return {first, last + EndOfDay};
}

// Example: a Monday gives (2 + 5) % 7 = 0 and stays put; a Sunday gives (1 + 5) % 7 = 6 and steps
// back six days to its Monday.
TTMPeriod WeekOf(TDateTime day)
{
    // DayOfWeek counts from Sunday = 1; Monday is the first day of our weeks.
    const int daysSinceMonday = (DayOfWeek(day) + 5) % 7;
    const TDateTime monday = day - daysSinceMonday;
    return Days(monday, monday + 6);
}

// Wraps the month by a single year only, which covers the month ± 1 that RelativePeriod passes.
// Month 0 becomes December of the year before, and month 13 becomes January of the year after.
TTMPeriod MonthOf(int year, int month)
{
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
    return Days(EncodeDate(year, month, 1), EncodeDate(year, month, DaysInMonth(year, month)));
}

TTMPeriod YearOf(int year)
{
    return Days(EncodeDate(year, 1, 1), EncodeDate(year, 12, 31));
}

} // namespace

TTMPeriod RelativePeriod(int relative, TDateTime today)
{
    // Drops the time of day, so that every bound built by day arithmetic lands on midnight.
    today = DateOf(today);
    const TDateParts parts = DecodeDate(today);
    switch (relative) {
    case rpYesterday:
        return Days(today - 1, today - 1);
    case rpToday:
        return Days(today, today);
    case rpTomorrow:
        return Days(today + 1, today + 1);
    case rpLastWeek:
        return WeekOf(today - 7);
    case rpLastMonth:
        return MonthOf(parts.Year, parts.Month - 1);
    case rpLastYear:
        return YearOf(parts.Year - 1);
    case rpThisWeek:
        return WeekOf(today);
    case rpThisMonth:
        return MonthOf(parts.Year, parts.Month);
    case rpThisYear:
        return YearOf(parts.Year);
    case rpNextWeek:
        return WeekOf(today + 7);
    case rpNextMonth:
        return MonthOf(parts.Year, parts.Month + 1);
    case rpNextYear:
        return YearOf(parts.Year + 1);
    default:
        return {};
    }
}

} // namespace orlo
