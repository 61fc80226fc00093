/*
 * Feeds recurrence rules settings that break their invariants: zero or negative steps, empty day
 * or month sets, starts that are no date, and a repeat count at the int32 maximum. Each case must
 * answer with a fixed result, and the table runs every broken rule under all three end kinds with
 * limits set as far away as they go, so no end condition can hide an endless search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "TestDoubles.h"
#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo::test {
namespace {

// The weekly cases that keep their start rely on this start day.
const TDateTime Start = At(2024, 1, 8, 9, 0); // a Monday

// Values a damaged file may hold. Each rule must answer at once with a defined result: its
// start as the first occurrence where that still makes sense, and no date (0) where the
// pattern has nothing more; never an endless search.
TEST(DamagedRule, brokenInvariantsGiveDefinedResults)
{
    // first is the expected GetFirstOccurrence and afterStart the expected NextOccurrence from the
    // start; 0 means no date.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ITMRecurrenceRule>()> make;
        TDateTime first;
        TDateTime afterStart;
    };
    const Case cases[] = {
        {"hourly 0 h 0 min",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleHourly>(Start);
             // With a step of zero or less, the hourly rule keeps its start but finds nothing
             // after it.
             r->SetHours(0);
             return r;
         },
         Start, 0},
        {"hourly -2 h 30 min",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleHourly>(Start);
             r->SetHours(-2);
             r->SetMinutes(30);
             return r;
         },
         Start, 0},
        {"daily interval 0",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleDaily>(Start);
             r->SetInterval(0);
             return r;
         },
         Start, 0},
        {"daily interval -3",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleDaily>(Start);
             r->SetInterval(-3);
             return r;
         },
         Start, 0},
        {"weekly interval 0",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleWeekly>(Start);
             r->SetInterval(0);
             return r;
         },
         Start, 0},
        {"weekly without days keeps its start",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleWeekly>(Start);
             // An empty day set differs from a zero interval: the start counts as both the first
             // and the next occurrence.
             r->SetDaysOfWeek(0);
             return r;
         },
         Start, Start},
        {"weekly by weeks of the month without months keeps its start",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleWeekly>(Start);
             r->SetWeekMode(wmWeeksOfMonth);
             r->SetMonths(0);
             return r;
         },
         Start, Start},
        {"monthly without months",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleMonthly>(Start);
             // Without months a monthly rule has no occurrence at all, not even its start.
             r->SetMonths(0);
             return r;
         },
         0, 0},
        {"monthly on day 0",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleMonthly>(Start);
             r->SetDayOfMonth(0);
             return r;
         },
         0, 0},
        {"annually interval 0",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleAnnually>(Start);
             r->SetInterval(0);
             return r;
         },
         Start, 0},
        {"annually interval -1",
         [] {
             auto r = std::make_unique<TTMRecurrenceRuleAnnually>(Start);
             r->SetInterval(-1);
             return r;
         },
         Start, 0},
    };
    // Every case is checked under each end kind, so none of them can be the reason a search stops.
    const std::uint8_t endKinds[] = {ekNever, ekAfterRepeats, ekOnDate};
    for (const Case& c : cases) {
        for (std::uint8_t endKind : endKinds) {
            auto rule = c.make();
            rule->SetEndKind(endKind);
            // The largest repeat count and the last calendar day keep both end conditions from
            // cutting the series short.
            rule->SetRepeatCount(std::numeric_limits<std::int32_t>::max());
            rule->SetEndDate(At(9999, 12, 31));
            EXPECT_EQ(Text(rule->GetFirstOccurrence()), Text(c.first)) << c.name << ", end kind " << int(endKind);
            EXPECT_EQ(Text(rule->NextOccurrence(rule->GetStart())), Text(c.afterStart))
                << c.name << ", end kind " << int(endKind);
            // GetLastDate must be finite, that is, neither NaN nor infinite, for every broken
            // rule.
            EXPECT_TRUE(std::isfinite(rule->GetLastDate())) << c.name;
        }
    }
}

TEST(DamagedRule, hugeRepeatCountStopsAtTheEndOfTheCalendar)
{
    TTMRecurrenceRuleMonthly rule(At(2024, 1, 15, 9, 0));
    rule.SetDayOfMonth(15);
    rule.SetEndKind(ekAfterRepeats);
    rule.SetRepeatCount(std::numeric_limits<std::int32_t>::max());
    // Counting int32-max monthly repeats runs past the calendar, so the last date is the final
    // 15th before the calendar ends, in 9999.
    EXPECT_EQ(Text(rule.GetLastDate()), Text(At(9999, 12, 15, 9, 0)));

    TTMRecurrenceRuleDaily daily(Start);
    daily.SetEndKind(ekAfterRepeats);
    daily.SetRepeatCount(std::numeric_limits<std::int32_t>::max());
    // A daily rule's last date is start plus the count in days, which lies past the calendar's
    // end.
    EXPECT_GT(daily.GetLastDate(), At(9999, 12, 31)); // computed, not walked
    // The huge count does not change the step: the next occurrence is one day after the start.
    EXPECT_EQ(Text(daily.NextOccurrence(Start)), Text(Start + 1));
}

TEST(DamagedRule, startThatIsNotADateFindsNothing)
{
    // NaN and dates far outside the calendar stand for starts a damaged file may hold.
    const TDateTime bad[] = {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300};
    for (TDateTime start : bad) {
        TTMRecurrenceRuleWeekly weekly(start);
        // Every kind of rule answers 0 for such a start instead of searching.
        EXPECT_EQ(weekly.NextOccurrence(Start), 0);
        TTMRecurrenceRuleDaily daily(start);
        EXPECT_EQ(daily.NextOccurrence(Start), 0);
        TTMRecurrenceRuleMonthly monthly(start);
        EXPECT_EQ(monthly.NextOccurrence(Start), 0);
        TTMRecurrenceRuleAnnually annually(start);
        EXPECT_EQ(annually.NextOccurrence(Start), 0);
    }
}

} // namespace
} // namespace orlo::test
