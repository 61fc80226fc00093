#pragma once

#include <optional>
#include <string>

#include "model/core/TMServices.h"

// Calendar arithmetic on the shared date-time double (days since 1899-12-30, time of day as
// fraction). Proleptic Gregorian calendar, years 1..9999.

namespace orlo {

struct TDateParts {
    int Year = 0;
    int Month = 0; // 1..12
    int Day = 0; // 1..31
};

struct TTimeParts {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

constexpr double MinutesPerDay = 24.0 * 60.0;
constexpr double SecondsPerDay = MinutesPerDay * 60.0;
// Days from 0001-01-01 (day 1) to 1899-12-30: the offset of the time-stamp day numbering.
constexpr int TimeStampDateDelta = 693594;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// Returns 0 when the date is not valid.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);

TDateTime DateOf(TDateTime value); // the day at 00:00
TDateTime TimeOf(TDateTime value); // the time-of-day fraction
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);

// The day number of the settings files: days from 0001-01-01, that day being 1.
int DateToTimeStampDay(TDateTime value);
TDateTime TimeStampDayToDate(int day);

// "yyyy-mm-dd hh:nn:ss", independent of the locale.
std::string FormatIsoDateTime(TDateTime value);
std::optional<TDateTime> ParseIsoDateTime(const std::string& text);

} // namespace orlo
