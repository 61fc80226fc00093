/*
 * Converts between calendar dates and day values whose integral part counts days from 1899-12-30
 * and whose fraction is the time of day. The civil helpers count days from 1970-01-01, and
 * EpochOffset bridges the two counts. Encoding an invalid date yields 0. Decoding a value outside
 * years 1 to 9999, or a non-finite one, yields default-constructed parts. Text uses the form
 * "YYYY-MM-DD hh:mm:ss".
 */
#include "model/core/TMDateTime.h"

#include <cmath>
#include <cstdio>

namespace orlo {
namespace {

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm), and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // January and February count as the end of the previous year, so that a leap day falls last;
    // 2000-02-29 is computed with y = 1999.
    y -= m <= 2;
    // Floor division, so that negative years fall into the era before them.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from March 1: March 1 gives 0 and February 29 gives 365.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 shifts the count from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

TDateParts CivilFromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Subtracting the leap days gone by at the 4-, 100- and 400-year marks gives whole years into
    // the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Months computed as January or February belong to the following civil year.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 1899-12-30 is 25569 days before 1970-01-01.
constexpr long long EpochOffset = 25569;

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range yields 0, so IsValidDate rejects every day of it.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

TDateTime EncodeDate(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        return 0;
    // 1970-01-01 gives 0 + 25569 = 25569.
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                               EpochOffset);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    // No field is range-checked here. 10:00 gives 36000000 / 86400000 = 0.41666...
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / (SecondsPerDay * 1000.0);
}

// The day numbers of 0001-01-01 and 9999-12-31; values beyond them are no calendar date.
constexpr double FirstDay = -693593;
constexpr double LastDay = 2958465;

TDateParts DecodeDate(TDateTime value)
{
    if (!(value > FirstDay - 1 && value < LastDay + 1)) // also false for NaN
        return {};
    // Negative values keep the date in the integral part, as the time of day is |fraction|.
    return CivilFromDays(static_cast<long long>(std::trunc(value)) - EpochOffset);
}

TTimeParts DecodeTime(TDateTime value)
{
    // Rounded to the millisecond so that 10:00 stored as 0.41666... reads back as 10:00:00.
    if (!std::isfinite(value))
        return {};
    // The fraction is taken as an absolute value, so -1.25 reads as 06:00.
    long long ms = std::llround(std::fabs(value - std::trunc(value)) * SecondsPerDay * 1000.0);
    // A fraction just below 1 would round to 86400000 ms, which is hour 24; it is clamped to
    // 23:59:59.999.
    if (ms >= static_cast<long long>(SecondsPerDay) * 1000)
        ms = static_cast<long long>(SecondsPerDay) * 1000 - 1;
    TTimeParts parts;
    parts.Millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    parts.Second = static_cast<int>(ms % 60);
    ms /= 60;
    parts.Minute = static_cast<int>(ms % 60);
    parts.Hour = static_cast<int>(ms / 60);
    return parts;
}

TDateTime DateOf(TDateTime value)
{
    return std::trunc(value);
}

TDateTime TimeOf(TDateTime value)
{
    return std::fabs(value - std::trunc(value));
}

int DayOfWeek(TDateTime value)
{
    if (!(value > FirstDay - 1 && value < LastDay + 1))
        return 0;
    // 1899-12-30 was a Saturday.
    const long long days = static_cast<long long>(std::trunc(value));
    // 1 is Sunday and 7 is Saturday. Adding 7 offsets a negative remainder: day -1 gives 6,
    // Friday.
    return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

int DateToTimeStampDay(TDateTime value)
{
    return static_cast<int>(std::trunc(value)) + TimeStampDateDelta;
}

TDateTime TimeStampDayToDate(int day)
{
    return static_cast<double>(day - TimeStampDateDelta);
}

std::string FormatIsoDateTime(TDateTime value)
{
    const TDateParts d = DecodeDate(value);
    const TTimeParts t = DecodeTime(value);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.Year, d.Month, d.Day, t.Hour, t.Minute,
                  t.Second);
    return buffer;
}

std::optional<TDateTime> ParseIsoDateTime(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // A seventh conversion means trailing text, so exactly 6 are required. Widths cap the year, so
    // "20240-..." stops at the hyphen.
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if (n != 6 || !IsValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s);
}

} // namespace orlo
