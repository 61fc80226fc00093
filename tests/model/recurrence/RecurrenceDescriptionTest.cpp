/*
 * Checks the text recurrence rules give of themselves and the lines their debug dump writes. A
 * locale double wraps each date in angle brackets, so the expected strings show which parts came
 * from the locale. The expected texts keep the rules' exact double blanks and carriage-return
 * separators.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestDoubles.h"
#include "model/core/TMSystemServices.h"
#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo::test {
namespace {

// The locale's date text, marked so that the test shows where it was used.
class TBracketLocale final : public ITMLocale {
public:
    // Appended, not "<" + ...: GCC 12 reports a false -Wrestrict for that in an optimised build.
    std::string ShortDate(TDateTime value) const override { return Bracket(FormatIsoDateTime(value).substr(0, 10)); }
    std::string ShortTime(TDateTime) const override { return "<time>"; }
    // ShortDate keeps the first 10 characters of this text, its date part, such as "2024-01-08".
    std::string DateTime(TDateTime value) const override { return Bracket(FormatIsoDateTime(value)); }

private:
    static std::string Bracket(const std::string& text) { return std::string("<").append(text).append(">"); }
};

const TDateTime Start = At(2024, 1, 8, 9, 0);
// The start part that all periodic descriptions share; the end part is appended to it.
const std::string StartText = "\r  Start at <2024-01-08 09:00:00>";

TEST(RuleDescription, eachKindWithItsLeadingBlanks)
{
    const TBracketLocale locale;
    TTMRecurrenceRuleHourly hourly(Start);
    hourly.SetHours(2);
    hourly.SetMinutes(30);
    EXPECT_EQ(hourly.GetDescription(locale), "  Hourly, every 2 h and 30 min." + StartText + " and doesn't end.");

    TTMRecurrenceRuleDaily daily(Start);
    daily.SetInterval(3);
    EXPECT_EQ(daily.GetDescription(locale), "  Daily, every 3 day." + StartText + " and doesn't end.");

    TTMRecurrenceRuleMonthly monthly(Start);
    monthly.SetDayOfMonth(15);
    // Bits 1 and 3 give January and March, listed in month order.
    monthly.SetMonths(static_cast<std::uint16_t>(MemberBit(1) | MemberBit(3)));
    EXPECT_EQ(monthly.GetDescription(locale),
              "  Monthly,  every  January, March month(s) at 15." + StartText + " and doesn't end.");
    monthly.SetMonths(0);
    // An empty month set still gives a description, with no month names.
    EXPECT_EQ(monthly.GetDescription(locale), "  Monthly,  every months at 15." + StartText + " and doesn't end.");

    TTMRecurrenceRuleAnnually annually(Start);
    annually.SetInterval(2);
    EXPECT_EQ(annually.GetDescription(locale), "  Annually, every 2 year(s)" + StartText + " and doesn't end.");

    TTMRecurrenceRuleOnce once(Start);
    // A once rule has neither start nor end parts.
    EXPECT_EQ(once.GetDescription(locale), "  Once, at <2024-01-08 09:00:00>.");
}

TEST(RuleDescription, weeklyModes)
{
    const TBracketLocale locale;
    TTMRecurrenceRuleWeekly rule(Start);
    rule.SetWeekMode(wmWeeksOfMonth);
    rule.SetWeeksOfMonth(static_cast<std::uint8_t>(MemberBit(1) | MemberBit(3)));
    rule.SetMonths(static_cast<std::uint16_t>(MemberBit(1)));
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(1)));
    // Each set adds its own line: weeks of the month, months, then days of the week.
    EXPECT_EQ(rule.GetDescription(locale), "  Weekly, every  1st, 3rd week of month.\r  In  January."
                                           "\r  Day(s) of week are  Monday." +
                                               StartText + " and doesn't end.");

    rule.SetWeeksOfMonth(0);
    rule.SetMonths(0);
    rule.SetDaysOfWeek(0);
    // With every set empty, only "Every week." is left, without the month and day lines.
    EXPECT_EQ(rule.GetDescription(locale), "  Weekly, Every week." + StartText + " and doesn't end.");

    struct Case {
        std::uint8_t mode;
        const char* text;
    };
    const Case cases[] = {
        {wmEveryNWeeks, "every 4 week."}, {wmEvenWeeks, "every even week."}, {wmOddWeeks, "every odd week."}, {9, ""}};
    rule.SetInterval(4);
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(6) | MemberBit(7)));
    for (const Case& c : cases) {
        rule.SetWeekMode(c.mode);
        EXPECT_EQ(rule.GetDescription(locale), std::string("  Weekly, ") + c.text +
                                                   "\r  Day(s) of week are  Saturday, Sunday." + StartText +
                                                   " and doesn't end.");
    }
}

TEST(RuleDescription, endParts)
{
    const TBracketLocale locale;
    TTMRecurrenceRuleDaily rule(Start);
    rule.SetEndKind(ekAfterRepeats);
    rule.SetRepeatCount(3);
    EXPECT_EQ(rule.GetDescription(locale),
              "  Daily, every 1 day." + StartText + " and will be finished after 3 repeats(<2024-01-10 09:00:00>).");
    rule.SetEndKind(ekOnDate);
    rule.SetEndDate(At(2024, 3, 5, 23, 59));
    EXPECT_EQ(rule.GetDescription(locale),
              "  Daily, every 1 day." + StartText + " and will be finished on <2024-03-05 23:59:00>.");
}

TEST(RuleDebugDump, writesChangingSamplesOnly)
{
    TRecordingSink sink;
    TTMRecurrenceRuleMonthly rule(Start);
    rule.DebugDump(sink);
    // One line per month reached from 30 days before to 400 days after, each a new result.
    ASSERT_GE(sink.Lines.size(), 14u);
    ASSERT_LE(sink.Lines.size(), 100u);
    // The first line is the sample 30 days before the 2024-01-08 start.
    EXPECT_EQ(sink.Lines.front(), "2023-12-09 09:00 6 - 2024-02-01 09:00 4");

    TTMRecurrenceRuleWeekly weekly(Start);
    sink.Lines.clear();
    weekly.DebugDump(sink);
    // The weekly dump writes exactly 103 lines for these defaults.
    ASSERT_EQ(sink.Lines.size(), 100u + 3u);
    EXPECT_EQ(sink.Lines.back(), "2005-11-25 09:01 5 - 2024-01-08 09:00 1");
}

} // namespace
} // namespace orlo::test
