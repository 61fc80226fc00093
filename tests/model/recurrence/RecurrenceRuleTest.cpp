/*
 * Checks the occurrence arithmetic of each recurrence rule kind: NextOccurrence from moments
 * before, at and after the start, series that end after repeats or on a date, short months and
 * leap days, ISO week parity, weeks of the month and the calendar's end. The last test checks that
 * every setter drops cached derived values. Results are compared through Text so a mismatch prints
 * readable dates.
 */
#include <gtest/gtest.h>

#include "TestDoubles.h"
#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo::test {
namespace {

// TDateTime counts days, so a minute is 1/MinutesPerDay of a day, and whole numbers added to a
// date step whole days.
constexpr TDateTime OneMinute = 1.0 / MinutesPerDay;

TEST(DailyRule, intervalTwoAtMinuteResolution)
{
    TTMRecurrenceRuleDaily rule(At(2024, 1, 10, 9, 0));
    rule.SetInterval(2);
    // NextOccurrence is strictly after the given moment: from the start itself it steps two days.
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 1, 10, 9, 0))), Text(At(2024, 1, 12, 9, 0)));
    // Thirty seconds before 9:00 equals 9:00 at minute resolution, so the start is not after it.
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 1, 10, 8, 59, 30))), Text(At(2024, 1, 12, 9, 0)));
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 1, 9))), Text(At(2024, 1, 10, 9, 0)));
    // Days from Jan 10 to Mar 2 are 31 + 29 - 8 = 52, which is even, so Mar 2 is on the two-day
    // grid; Mar 1 (51) is not.
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 3, 1, 12, 0))), Text(At(2024, 3, 2, 9, 0)));
    EXPECT_EQ(Text(rule.GetFirstOccurrence()), Text(At(2024, 1, 10, 9, 0)));
}

TEST(DailyRule, endingAfterThreeRepeats)
{
    const TDateTime start = At(2024, 1, 10, 9, 0);
    TTMRecurrenceRuleDaily rule(start);
    rule.SetEndKind(ekAfterRepeats);
    rule.SetRepeatCount(3);
    // Three repeats are the start, start + 1 and start + 2.
    EXPECT_EQ(Text(rule.GetLastDate()), Text(start + 2));
    EXPECT_EQ(Text(rule.NextOccurrence(start + 1)), Text(start + 2));
    // Past the end the latest occurrence of the series stands.
    EXPECT_EQ(Text(rule.NextOccurrence(start + 10)), Text(start + 2));
}

TEST(DailyRule, lastOccurrenceMovesBeyondTheEndAsThePatternKindsDo)
{
    // Only the start lies within the series: the next occurrence is the one after it, which
    // is what lets a completed last occurrence end the series.
    const TDateTime start = At(2024, 1, 10, 9, 0);
    TTMRecurrenceRuleDaily rule(start);
    rule.SetEndKind(ekAfterRepeats);
    rule.SetRepeatCount(1);
    EXPECT_EQ(Text(rule.GetFirstOccurrence()), Text(start));
    // Same for an end date half a day after the start, below.
    EXPECT_EQ(Text(rule.NextOccurrence(start)), Text(start + 1));

    rule.SetEndKind(ekOnDate);
    rule.SetEndDate(start + 0.5);
    EXPECT_EQ(Text(rule.NextOccurrence(start)), Text(start + 1));
}

TEST(HourlyRule, thirtyMinutes)
{
    TTMRecurrenceRuleHourly rule(At(2024, 5, 1, 10, 0));
    rule.SetHours(0);
    rule.SetMinutes(30);
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 5, 1, 10, 0))), Text(At(2024, 5, 1, 10, 30)));
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 5, 1, 9, 59))), Text(At(2024, 5, 1, 10, 0)));
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 4, 1))), Text(At(2024, 5, 1, 10, 0)));
    // From 10:00 in 30-minute steps the grid reaches midnight, the first point after 23:45.
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 5, 2, 23, 45))), Text(At(2024, 5, 3, 0, 0)));
    // A year later is computed, not walked, and lands on the grid.
    EXPECT_EQ(Text(rule.NextOccurrence(At(2025, 5, 1, 10, 10))), Text(At(2025, 5, 1, 10, 30)));
}

TEST(WeeklyRule, mondayAndThursdayEveryTwoWeeks)
{
    TTMRecurrenceRuleWeekly rule(At(2024, 1, 8, 8, 0)); // a Monday
    rule.SetInterval(2);
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(1) | MemberBit(4)));
    // The first occurrence after the Monday start is the Thursday of the same week.
    const TDateTime thursday = rule.NextOccurrence(At(2024, 1, 8, 8, 0));
    EXPECT_EQ(Text(thursday), Text(At(2024, 1, 11, 8, 0)));
    // After that Thursday the following week is skipped, so the next is Monday the 22nd, two weeks
    // after the 8th.
    EXPECT_EQ(Text(rule.NextOccurrence(thursday)), Text(At(2024, 1, 22, 8, 0)));
}

TEST(WeeklyRule, weekModesFindTheirDays)
{
    struct Case {
        const char* name;
        TDateTime start;
        std::uint8_t mode;
        std::int32_t interval;
        std::uint8_t days;
        std::uint16_t months;
        std::uint8_t weeks;
        TDateTime after;
        TDateTime expected;
    };
    // In the even-weeks case 2023-01-01 is in week 52, so the next day, Jan 2 in week 1, is
    // skipped and Monday Jan 9 of week 2 follows; the odd-weeks case skips week 2 in the same way.
    const Case cases[] = {
        {"even weeks from the Sunday of week 52 of a 52-week year", At(2023, 1, 1, 9, 0), wmEvenWeeks, 1, AllDaysOfWeek,
         AllMonths, AllWeeksOfMonth, At(2023, 1, 1, 9, 0), At(2023, 1, 9, 9, 0)},
        {"odd weeks", At(2024, 1, 1, 9, 0), wmOddWeeks, 1, AllDaysOfWeek, AllMonths, AllWeeksOfMonth,
         At(2024, 1, 7, 9, 0), At(2024, 1, 15, 9, 0)},
        {"every 60 weeks from week 53 waits for the next 53-week year", At(2020, 12, 28, 9, 0), wmEveryNWeeks, 60,
         AllDaysOfWeek, AllMonths, AllWeeksOfMonth, At(2021, 1, 3, 9, 0), At(2026, 12, 28, 9, 0)},
        {"first Tuesday in a month that begins on a Sunday is in week 2", At(2023, 9, 6, 9, 0), wmWeeksOfMonth, 1,
         static_cast<std::uint8_t>(MemberBit(2)), AllMonths, static_cast<std::uint8_t>(MemberBit(1)),
         At(2023, 9, 6, 9, 0), At(2023, 10, 3, 9, 0)},
        {"Last matches the fourth week of a four-week February", At(2021, 2, 1, 9, 0), wmWeeksOfMonth, 1,
         static_cast<std::uint8_t>(MemberBit(3)), static_cast<std::uint16_t>(MemberBit(2)),
         static_cast<std::uint8_t>(MemberBit(LastWeekOfMonth)), At(2021, 2, 1, 9, 0), At(2021, 2, 24, 9, 0)},
        {"Last is the last Monday of a month whose calendar has six rows", At(2023, 10, 1, 9, 0), wmWeeksOfMonth, 1,
         static_cast<std::uint8_t>(MemberBit(1)), AllMonths, static_cast<std::uint8_t>(MemberBit(LastWeekOfMonth)),
         At(2023, 10, 1, 9, 0), At(2023, 10, 30, 9, 0)},
        {"the last Sunday of February comes every year", At(2021, 3, 1, 9, 0), wmWeeksOfMonth, 1,
         static_cast<std::uint8_t>(MemberBit(7)), static_cast<std::uint16_t>(MemberBit(2)),
         static_cast<std::uint8_t>(MemberBit(LastWeekOfMonth)), At(2021, 3, 1, 9, 0), At(2022, 2, 27, 9, 0)},
        {"the last Sunday of February 2039", At(2038, 3, 1, 9, 0), wmWeeksOfMonth, 1,
         static_cast<std::uint8_t>(MemberBit(7)), static_cast<std::uint16_t>(MemberBit(2)),
         static_cast<std::uint8_t>(MemberBit(LastWeekOfMonth)), At(2038, 3, 1, 9, 0), At(2039, 2, 27, 9, 0)},
        {"the last Friday of December 2026 lies in the calendar's second-to-last row", At(2026, 12, 1, 9, 0),
         wmWeeksOfMonth, 1, static_cast<std::uint8_t>(MemberBit(5)), AllMonths,
         static_cast<std::uint8_t>(MemberBit(LastWeekOfMonth)), At(2026, 12, 1, 9, 0), At(2026, 12, 25, 9, 0)},
        {"the last Friday of March 2027 as well", At(2026, 12, 1, 9, 0), wmWeeksOfMonth, 1,
         static_cast<std::uint8_t>(MemberBit(5)), AllMonths, static_cast<std::uint8_t>(MemberBit(LastWeekOfMonth)),
         At(2027, 2, 27, 9, 0), At(2027, 3, 26, 9, 0)},
        {"2nd Monday is the second Monday of a month beginning on a Tuesday", At(2026, 12, 1, 9, 0), wmWeeksOfMonth, 1,
         static_cast<std::uint8_t>(MemberBit(1)), AllMonths, static_cast<std::uint8_t>(MemberBit(2)),
         At(2026, 12, 1, 9, 0), At(2026, 12, 14, 9, 0)},
        {"2nd Monday of February 2027", At(2026, 12, 1, 9, 0), wmWeeksOfMonth, 1,
         static_cast<std::uint8_t>(MemberBit(1)), AllMonths, static_cast<std::uint8_t>(MemberBit(2)),
         At(2027, 1, 11, 9, 0), At(2027, 2, 8, 9, 0)},
    };
    // Each case builds a fresh rule, so no setting carries over from the one before.
    for (const Case& c : cases) {
        TTMRecurrenceRuleWeekly rule(c.start);
        rule.SetWeekMode(c.mode);
        rule.SetInterval(c.interval);
        rule.SetDaysOfWeek(c.days);
        rule.SetMonths(c.months);
        rule.SetWeeksOfMonth(c.weeks);
        EXPECT_EQ(Text(rule.NextOccurrence(c.after)), Text(c.expected)) << c.name;
    }
}

TEST(WeeklyRule, alignStartMovesToTheFirstMatchingDayKeepingTheTime)
{
    TTMRecurrenceRuleWeekly rule(At(2024, 1, 8, 10, 15)); // a Monday
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(2)));
    // From Monday the 8th with only Tuesday chosen, the start moves one day, to the 9th, keeping
    // 10:15.
    rule.AlignStart();
    EXPECT_EQ(Text(rule.GetStart()), Text(At(2024, 1, 9, 10, 15)));

    // The interval is not tested: an odd-week rule still aligns to the next Tuesday.
    rule.SetWeekMode(wmEvenWeeks);
    rule.SetStart(At(2024, 1, 1, 10, 15));
    rule.AlignStart();
    EXPECT_EQ(Text(rule.GetStart()), Text(At(2024, 1, 2, 10, 15)));

    rule.SetDaysOfWeek(0);
    rule.AlignStart();
    // With no day chosen there is nothing to align to, and the start stays as it was.
    EXPECT_EQ(Text(rule.GetStart()), Text(At(2024, 1, 2, 10, 15)));
}

TEST(MonthlyRule, dayThirtyOneFallsOnTheLastDayOfShortMonths)
{
    TTMRecurrenceRuleMonthly rule(At(2024, 1, 15, 9, 0));
    rule.SetDayOfMonth(31);
    TDateTime date = rule.GetFirstOccurrence();
    // From a Jan 15 start with day 31, the first occurrence is Jan 31 of the same month.
    EXPECT_EQ(Text(date), Text(At(2024, 1, 31, 9, 0)));
    date = rule.NextOccurrence(date);
    // 2024 is a leap year, so February gives its 29th.
    EXPECT_EQ(Text(date), Text(At(2024, 2, 29, 9, 0)));
    date = rule.NextOccurrence(date);
    EXPECT_EQ(Text(date), Text(At(2024, 3, 31, 9, 0)));
    date = rule.NextOccurrence(date);
    // Each step keeps day 31 as the target: after Feb 29 comes Mar 31, not Mar 29, and April gives
    // the 30th.
    EXPECT_EQ(Text(date), Text(At(2024, 4, 30, 9, 0)));
}

TEST(MonthlyRule, monthSetSkipsToTheNextChosenMonth)
{
    TTMRecurrenceRuleMonthly rule(At(2024, 1, 1, 9, 0));
    rule.SetDayOfMonth(15);
    rule.SetMonths(static_cast<std::uint16_t>(MemberBit(3)));
    // After 2024-03-20 this year's March 15 has passed, so the only chosen month gives 2025-03-15.
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 3, 20))), Text(At(2025, 3, 15, 9, 0)));
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 1, 20))), Text(At(2024, 3, 15, 9, 0)));
}

TEST(AnnualRule, intervalTwo)
{
    TTMRecurrenceRuleAnnually rule(At(2020, 3, 10, 9, 0));
    rule.SetInterval(2);
    EXPECT_EQ(Text(rule.NextOccurrence(At(2020, 3, 10, 9, 0))), Text(At(2022, 3, 10, 9, 0)));
    EXPECT_EQ(Text(rule.NextOccurrence(At(2022, 3, 10, 9, 0))), Text(At(2024, 3, 10, 9, 0)));
    // One minute before the start, the start is the next occurrence.
    EXPECT_EQ(Text(rule.NextOccurrence(At(2020, 3, 10, 8, 59))), Text(At(2020, 3, 10, 9, 0)));
    EXPECT_EQ(Text(rule.NextOccurrence(At(2019, 1, 1))), Text(At(2020, 3, 10, 9, 0)));
}

TEST(AnnualRule, twentyNinthOfFebruaryFallsOnTheTwentyEighthInCommonYears)
{
    TTMRecurrenceRuleAnnually rule(At(2024, 2, 29, 7, 30));
    TDateTime date = rule.NextOccurrence(rule.GetStart());
    // 2025 has no Feb 29, so the 28th stands in.
    EXPECT_EQ(Text(date), Text(At(2025, 2, 28, 7, 30)));
    date = rule.NextOccurrence(At(2027, 6, 1));
    // The start's day is kept across years: 2028 is a leap year and gets the 29th again, not the
    // 28th used in 2025.
    EXPECT_EQ(Text(date), Text(At(2028, 2, 29, 7, 30)));
}

TEST(AnnualRule, yearBeyondTheCalendarGivesNoDate)
{
    TTMRecurrenceRuleAnnually rule(At(2024, 6, 1));
    // A million-year step lands past the calendar, giving 0.
    rule.SetInterval(1000000);
    EXPECT_EQ(rule.NextOccurrence(rule.GetStart()), 0);
    rule.SetInterval(1);
    EXPECT_EQ(rule.NextOccurrence(At(9999, 7, 1)), 0);
    // Year 9999 is still reached, but a year after it is not, so the previous call gives 0.
    EXPECT_EQ(Text(rule.NextOccurrence(At(9998, 7, 1))), Text(At(9999, 6, 1)));
}

TEST(OnceRule, isItsStartForEveryMoment)
{
    const TDateTime start = At(2024, 4, 1, 12, 0);
    TTMRecurrenceRuleOnce rule(start);
    // Before, at and after its start, a once rule gives its start.
    for (TDateTime x : {start - 10, start - OneMinute, start, start + 10})
        EXPECT_EQ(Text(rule.NextOccurrence(x)), Text(start));
}

TEST(HasNoOccurrence, endDateBeforeTheFirstOccurrence)
{
    TTMRecurrenceRuleWeekly rule(At(2024, 1, 9, 9, 0)); // a Tuesday
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(1)));
    // The default end kind never ends, so a first occurrence always exists.
    EXPECT_FALSE(rule.HasNoOccurrence()); // never ends
    rule.SetEndKind(ekOnDate);
    rule.SetEndDate(At(2024, 1, 13, 23, 59)); // the following Saturday
    // The start is a Tuesday and only Mondays are chosen, so the first occurrence is the 15th,
    // after this Saturday end.
    EXPECT_TRUE(rule.HasNoOccurrence());
    rule.SetEndDate(At(2024, 1, 15, 23, 59)); // the Monday after
    EXPECT_FALSE(rule.HasNoOccurrence());

    TTMRecurrenceRuleDaily daily(At(2024, 1, 9, 9, 0));
    daily.SetEndKind(ekOnDate);
    daily.SetEndDate(At(2024, 1, 9, 8, 0));
    // An end date an hour before a daily start leaves no occurrence.
    EXPECT_TRUE(daily.HasNoOccurrence());
    daily.SetEndKind(ekAfterRepeats);
    // Ending after repeats ignores the end date, so the start occurs again.
    EXPECT_FALSE(daily.HasNoOccurrence());
}

TEST(GenericNextOccurrence, pastTheEndYieldsTheLatestOccurrenceWithinTheSeries)
{
    TTMRecurrenceRuleMonthly rule(At(2024, 1, 5, 9, 0));
    rule.SetDayOfMonth(5);
    rule.SetEndKind(ekAfterRepeats);
    rule.SetRepeatCount(3);
    // Three monthly repeats are Jan 5, Feb 5 and Mar 5.
    EXPECT_EQ(Text(rule.GetLastDate()), Text(At(2024, 3, 5, 9, 0)));
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 2, 5, 9, 0))), Text(At(2024, 3, 5, 9, 0)));
    // From the last occurrence itself, and from any later moment, the answer is still the last
    // occurrence.
    EXPECT_EQ(Text(rule.NextOccurrence(At(2024, 3, 5, 9, 0))), Text(At(2024, 3, 5, 9, 0)));
    EXPECT_EQ(Text(rule.NextOccurrence(At(2030, 1, 1))), Text(At(2024, 3, 5, 9, 0)));

    rule.SetRepeatCount(1); // only the start: the next one is beyond the end
    // With one repeat only the start lies in the series, so the next occurrence is Feb 5, beyond
    // the end.
    EXPECT_EQ(Text(rule.NextOccurrence(rule.GetStart())), Text(At(2024, 2, 5, 9, 0)));
}

TEST(DerivedValues, everySetterDropsWhatWasComputedBefore)
{
    // Each change must show in the first occurrence and last date exactly as in a rule built
    // with the new settings from scratch.
    TTMRecurrenceRuleWeekly rule(At(2024, 1, 1, 9, 0));
    rule.SetEndKind(ekAfterRepeats);
    rule.SetRepeatCount(5);
    const auto expectSameAsFresh = [&rule](const char* step) {
        TTMRecurrenceRuleWeekly fresh(0);
        // Assign gives a rule built with start 0 the current settings; its derived values are
        // computed fresh, so they show what rule should report.
        fresh.Assign(rule);
        EXPECT_EQ(Text(rule.GetLastDate()), Text(fresh.GetLastDate())) << step;
        EXPECT_EQ(Text(rule.GetFirstOccurrence()), Text(fresh.GetFirstOccurrence())) << step;
        // The first occurrence must also be what NextOccurrence finds from a minute before the
        // start.
        EXPECT_EQ(Text(rule.GetFirstOccurrence()), Text(rule.NextOccurrence(rule.GetStart() - OneMinute))) << step;
    };
    expectSameAsFresh("defaults");
    rule.SetRepeatCount(7);
    expectSameAsFresh("repeat count");
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(5)));
    expectSameAsFresh("days");
    rule.SetInterval(3);
    expectSameAsFresh("interval");
    rule.SetWeekMode(wmWeeksOfMonth);
    expectSameAsFresh("mode");
    rule.SetWeeksOfMonth(static_cast<std::uint8_t>(MemberBit(2)));
    expectSameAsFresh("weeks");
    rule.SetMonths(static_cast<std::uint16_t>(MemberBit(6)));
    expectSameAsFresh("months");
    rule.SetStart(At(2025, 1, 1, 9, 0));
    expectSameAsFresh("start");
    rule.SetEndKind(ekOnDate);
    rule.SetEndDate(At(2026, 1, 1));
    expectSameAsFresh("end date");
    // Ending on a date, the last date is that date itself.
    EXPECT_EQ(Text(rule.GetLastDate()), Text(At(2026, 1, 1)));
}

} // namespace
} // namespace orlo::test
