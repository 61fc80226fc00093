#include "model/recurrence/TMRecurrenceDates.h"

#include <cmath>

#include "model/core/TMDateTime.h"

namespace orlo {

int CompareMinutes(TDateTime a, TDateTime b)
{
    const double ms = std::round(std::fabs(a - b) * SecondsPerDay * 1000.0);
    if (ms < 60000.0)
        return 0;
    return a < b ? 1 : -1;
}

int IsoDayOfWeek(TDateTime value)
{
    // DayOfWeek counts from Sunday = 1.
    const int dow = DayOfWeek(value);
    return dow == 1 ? 7 : dow - 1;
}

int IsoWeekOfYear(TDateTime value)
{
    // The week belongs to the year of its Thursday.
    const TDateTime thursday = DateOf(value) + (4 - IsoDayOfWeek(value));
    const int year = DecodeDate(thursday).Year;
    const TDateTime firstOfYear = EncodeDate(year, 1, 1);
    return static_cast<int>((thursday - firstOfYear) / 7) + 1;
}

TDateTime CombineDateTime(TDateTime date, TDateTime timeOfDay)
{
    return date < 0 ? date - timeOfDay : date + timeOfDay;
}

TDateTime EndOfCalendar()
{
    static const TDateTime end = EncodeDate(9999, 12, 31) + 1;
    return end;
}

bool IsCalendarMoment(TDateTime value)
{
    // Written so that a value that is not a number fails too.
    return value >= 1 - TimeStampDateDelta && value < EndOfCalendar();
}

} // namespace orlo
