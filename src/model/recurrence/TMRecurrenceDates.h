#pragma once

#include "model/core/TMServices.h"

// Calendar helpers of the recurrence rules: minute-resolution comparison, ISO 8601 week
// numbers and days, and the week of the month.

namespace orlo {

// |a - b| in whole minutes (measured to the millisecond, so that 10:01 - 10:00 stored as
// doubles is one minute, not 0.99999 of one): 0 when below one minute, else +1 when a is the
// earlier moment and -1 when a is the later one.
int CompareMinutes(TDateTime a, TDateTime b);

// 1 = Monday .. 7 = Sunday.
int IsoDayOfWeek(TDateTime value);
// The ISO 8601 week number (1..53): weeks start on Monday, week 1 holds the first Thursday.
int IsoWeekOfYear(TDateTime value);

// A calendar date (at 00:00) and a time-of-day fraction as one moment, also before 1899-12-30
// where the time of day counts away from zero.
TDateTime CombineDateTime(TDateTime date, TDateTime timeOfDay);

// The first moment after the last encodable day, 9999-12-31; searches stop there.
TDateTime EndOfCalendar();
// A finite moment from 0001-01-01 to 9999-12-31: one that the calendar functions can decode.
bool IsCalendarMoment(TDateTime value);

} // namespace orlo
