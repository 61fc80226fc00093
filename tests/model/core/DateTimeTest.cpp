/*
 * Checks the date and time helpers against fixed day numbers. Day 0 is 1899-12-30. Encoding turns
 * a calendar date into a day count, and decoding and weekday lookup turn the count back into
 * parts. Time fractions decode to the millisecond, timestamp days count from year one, and ISO
 * text round-trips. Values outside the calendar decode to zeros.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/core/TMDateTime.h"

using namespace orlo;

TEST(DateTime, calendarConversionsMatchTheSharedDayNumbers)
{
    struct Case {
        int y, m, d;
        double days;
        int dayOfWeek;
    };
    // Each row gives a date, its expected day number and its expected weekday number. The rows
    // cover day 0, a leap day, a negative day number for year 1 and a date late in 2026.
    const Case cases[] = {
        {1899, 12, 30, 0, 7},    {1900, 1, 1, 2, 2},       {2000, 1, 1, 36526, 7},
        {2000, 2, 29, 36585, 3}, {2026, 12, 13, 46369, 1}, {1, 1, 1, -693593, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << '-' << c.m << '-' << c.d;
        // Only non-negative day numbers get a time part of 0.75 added, to show a time of day does
        // not move the date. Added to -693593 it would give -693592.25, whose whole part is a
        // different day.
        const TDateParts parts = DecodeDate(c.days >= 0 ? c.days + 0.75 : c.days);
        EXPECT_EQ(parts.Year, c.y);
        EXPECT_EQ(parts.Month, c.m);
        EXPECT_EQ(parts.Day, c.d);
        EXPECT_EQ(DayOfWeek(c.days), c.dayOfWeek);
    }
    // An invalid date, such as 29 February in a non-leap year, encodes to 0. So does year 10000,
    // which lies past the calendar's range.
    EXPECT_EQ(EncodeDate(2023, 2, 29), 0);
    EXPECT_EQ(EncodeDate(10000, 1, 1), 0);
}

TEST(DateTime, timeOfDayRoundsToTheMillisecond)
{
    // 45000 is only an arbitrary day to carry the time. DecodeTime must ignore the whole part and
    // read 10:00:00 from the fraction.
    const TTimeParts t = DecodeTime(45000 + EncodeTime(10, 0, 0));
    EXPECT_EQ(t.Hour, 10);
    EXPECT_EQ(t.Minute, 0);
    EXPECT_EQ(t.Second, 0);
    // The last millisecond of the day must decode as 23:59:59.999 and not round up into the next
    // day.
    const TTimeParts late = DecodeTime(45000 + EncodeTime(23, 59, 59, 999));
    EXPECT_EQ(late.Hour, 23);
    EXPECT_EQ(late.Millisecond, 999);
}

TEST(DateTime, timeStampDaysCountFromYearOne)
{
    // Timestamp days are shifted by 693594 from the day numbers. Day 0 maps to 693594, and year 1,
    // January 1 maps to 1.
    EXPECT_EQ(DateToTimeStampDay(0), 693594);
    EXPECT_EQ(DateToTimeStampDay(EncodeDate(1, 1, 1)), 1);
    EXPECT_EQ(TimeStampDayToDate(693594 + 36526), EncodeDate(2000, 1, 1));
}

TEST(DateTime, isoTextRoundTripsAndRefusesOtherForms)
{
    const TDateTime value = EncodeDate(2024, 2, 29) + EncodeTime(7, 5, 9);
    EXPECT_EQ(FormatIsoDateTime(value), "2024-02-29 07:05:09");
    EXPECT_EQ(ParseIsoDateTime("2024-02-29 07:05:09"), value);
    // Each string breaks the format in one way: empty text, an impossible date, a missing time,
    // another field order, hour 24, or a trailing character.
    for (const char* bad : {"", "2024-02-30 00:00:00", "2024-02-29", "29.02.2024 07:05:09", "2024-02-29 24:00:00",
                            "2024-02-29 07:05:09x"})
        EXPECT_FALSE(ParseIsoDateTime(bad).has_value()) << bad;
}

TEST(DateTime, valuesBeyondTheCalendarDecodeToNothing)
{
    // The list holds huge values of either sign, NaN, infinity and a finite day number past the
    // calendar.
    for (const double bad : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 2958466.0}) {
        const TDateParts d = DecodeDate(bad);
        EXPECT_EQ(d.Year, 0) << bad;
        EXPECT_EQ(DayOfWeek(bad), 0) << bad;
        // Only the date part of the formatted text is compared, since an undecodable value must
        // print as all-zero date fields.
        EXPECT_EQ(FormatIsoDateTime(bad).substr(0, 10), "0000-00-00") << bad;
    }
}
