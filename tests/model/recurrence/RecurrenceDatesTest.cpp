#include <gtest/gtest.h>

#include "TestDoubles.h"
#include "model/recurrence/TMRecurrenceDates.h"

namespace orlo::test {
namespace {

TEST(CompareMinutes, signTellsWhichIsEarlierAtMinuteResolution)
{
    struct Case {
        TDateTime a, b;
        int expected;
    };
    const Case cases[] = {
        {At(2024, 1, 10, 10, 0), At(2024, 1, 10, 10, 1), 1}, // a earlier
        {At(2024, 1, 10, 10, 1), At(2024, 1, 10, 10, 0), -1}, // a later
        {At(2024, 1, 10, 9, 0), At(2024, 1, 10, 8, 59, 30), 0}, // half a minute is nothing
        {At(2024, 1, 10, 9, 0), At(2024, 1, 10, 8, 59, 0), -1}, {At(2024, 1, 10, 0, 0), At(2024, 1, 11, 0, 0), 1},
        {At(2024, 1, 10, 12, 0), At(2024, 1, 10, 12, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareMinutes(c.a, c.b), c.expected) << Text(c.a) << " vs " << Text(c.b);
}

TEST(CompareMinutes, oneMinuteApartAcrossManyTimesOfDay)
{
    // A minute computed from doubles is sometimes 0.99999 minutes; it must still count.
    for (int minute = 0; minute < 24 * 60 - 1; ++minute) {
        const TDateTime a = At(2031, 7, 4, minute / 60, minute % 60);
        const TDateTime b = At(2031, 7, 4, (minute + 1) / 60, (minute + 1) % 60);
        ASSERT_EQ(CompareMinutes(a, b), 1) << Text(a);
    }
}

TEST(IsoWeek, weekNumbersAndDaysAtYearBoundaries)
{
    struct Case {
        TDateTime date;
        int week;
        int day;
    };
    const Case cases[] = {
        {At(2021, 1, 3), 53, 7}, // Sunday of 2020's week 53
        {At(2021, 1, 4), 1, 1},    {At(2023, 1, 1), 52, 7}, // Sunday of 2022's week 52
        {At(2023, 1, 2), 1, 1},    {At(2024, 12, 30), 1, 1}, // Monday of 2025's week 1
        {At(2026, 12, 31), 53, 4}, {At(2024, 6, 15), 24, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsoWeekOfYear(c.date), c.week) << Text(c.date);
        EXPECT_EQ(IsoDayOfWeek(c.date), c.day) << Text(c.date);
    }
}

} // namespace
} // namespace orlo::test
