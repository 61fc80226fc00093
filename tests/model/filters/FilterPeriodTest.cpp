/*
 * Checks RelativePeriod, which turns a period index and a moment into a TTMPeriod whose Start is
 * midnight of the first day and whose End is the last millisecond of the last day. One
 * parameterised test runs over the table, one row per index from 0 to 11, with weeks running
 * Monday to Sunday and cases crossing month, year and leap-year ends. Indices outside that range
 * give a zero period.
 */
#include <gtest/gtest.h>

#include "model/core/TMDateTime.h"
#include "model/filters/TMFilterPeriods.h"

using namespace orlo;

namespace {

TDateTime Day(int year, int month, int day)
{
    return EncodeDate(year, month, day);
}

// One table row: Name becomes the test's name and Relative is the index passed to RelativePeriod.
struct TPeriodCase {
    const char* Name;
    TDateTime Today;
    int Relative;
    TDateTime First; // first day of the period
    TDateTime Last; // last day of the period
};

class RelativePeriodTest : public testing::TestWithParam<TPeriodCase> {};

} // namespace

TEST_P(RelativePeriodTest, coversWholeDaysFromTheFirstToTheLast)
{
    const TPeriodCase& c = GetParam();
    // Any time of "today" gives the same period.
    const TTMPeriod period = RelativePeriod(c.Relative, c.Today + EncodeTime(17, 45, 0));
    // Comparing formatted dates first gives a readable message on failure; the next line still
    // checks the exact value.
    EXPECT_EQ(FormatIsoDateTime(period.Start), FormatIsoDateTime(c.First));
    EXPECT_EQ(period.Start, c.First);
    EXPECT_EQ(DateOf(period.End), c.Last);
    // End is the last day at 23:59:59.999, so a moment late on the last day still falls inside the
    // period.
    EXPECT_EQ(period.End, c.Last + EncodeTime(23, 59, 59, 999));
}

// Index 6 on Sunday 17 March 2024 gives Monday 11 to Sunday 17, and index 3 on Monday 11 March
// gives Monday 4 to Sunday 10; the last argument turns each Name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Periods, RelativePeriodTest,
    testing::Values(
        TPeriodCase{"yesterdayOnTheFirstOfMarchInALeapYear", Day(2024, 3, 1), 0, Day(2024, 2, 29), Day(2024, 2, 29)},
        TPeriodCase{"today", Day(2024, 3, 13), 1, Day(2024, 3, 13), Day(2024, 3, 13)},
        TPeriodCase{"tomorrowOnNewYearsEve", Day(2023, 12, 31), 2, Day(2024, 1, 1), Day(2024, 1, 1)},
        TPeriodCase{"lastWeekOnAMonday", Day(2024, 3, 11), 3, Day(2024, 3, 4), Day(2024, 3, 10)},
        TPeriodCase{"lastWeekAcrossTheYearEnd", Day(2024, 1, 3), 3, Day(2023, 12, 25), Day(2023, 12, 31)},
        TPeriodCase{"lastMonthInJanuary", Day(2024, 1, 15), 4, Day(2023, 12, 1), Day(2023, 12, 31)},
        TPeriodCase{"lastMonthInMarchOfALeapYear", Day(2024, 3, 31), 4, Day(2024, 2, 1), Day(2024, 2, 29)},
        TPeriodCase{"lastYear", Day(2024, 6, 1), 5, Day(2023, 1, 1), Day(2023, 12, 31)},
        TPeriodCase{"thisWeekOnASunday", Day(2024, 3, 17), 6, Day(2024, 3, 11), Day(2024, 3, 17)},
        TPeriodCase{"thisWeekOnAMonday", Day(2024, 3, 11), 6, Day(2024, 3, 11), Day(2024, 3, 17)},
        TPeriodCase{"thisMonthInFebruaryOfACommonYear", Day(2023, 2, 10), 7, Day(2023, 2, 1), Day(2023, 2, 28)},
        TPeriodCase{"thisYear", Day(2024, 12, 31), 8, Day(2024, 1, 1), Day(2024, 12, 31)},
        TPeriodCase{"nextWeekAcrossTheYearEnd", Day(2024, 12, 28), 9, Day(2024, 12, 30), Day(2025, 1, 5)},
        TPeriodCase{"nextMonthInDecember", Day(2023, 12, 31), 10, Day(2024, 1, 1), Day(2024, 1, 31)},
        TPeriodCase{"nextMonthInJanuaryReachesFebruary29", Day(2024, 1, 31), 10, Day(2024, 2, 1), Day(2024, 2, 29)},
        TPeriodCase{"nextYear", Day(2024, 3, 13), 11, Day(2025, 1, 1), Day(2025, 12, 31)}),
    [](const testing::TestParamInfo<TPeriodCase>& testCase) { return std::string(testCase.param.Name); });

TEST(RelativePeriod, anUnknownIndexGivesNoPeriod)
{
    // -1 and 12 lie just outside the indices 0 to 11 and 255 further out; both Start and End come
    // back as 0.
    for (const int relative : {-1, 12, 255}) {
        const TTMPeriod period = RelativePeriod(relative, EncodeDate(2024, 3, 13));
        EXPECT_EQ(period.Start, 0);
        EXPECT_EQ(period.End, 0);
    }
}
