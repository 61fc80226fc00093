/*
 * Tests the wizard's rules layer apart from any widget. It covers how bit sets map to check-state
 * strings, how StoreRule writes TRecurrenceWizardValues into the matching rule of a list and
 * returns it, and how LoadRules reads a rule list back into values. It also covers SummaryText,
 * ValidateRule's ordered checks and the page sequence per kind. The fixture builds a default rule
 * list started on Wednesday 2023-03-15 at 12:00. Tests fill values with ValuesFor, store them, and
 * then inspect the rule that FindByKind returns.
 */
#include <gtest/gtest.h>

#include "TestDoubles.h"
#include "forms/recurrence/RecurrenceWizardRules.h"
#include "model/recurrence/TMRecurrenceNames.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo {
namespace {

using test::At;
using test::Text;

// A full rule list started on Wednesday 2023-03-15 at 12:00, and the wizard's values for it.
class RecurrenceWizardRulesTest : public testing::Test {
protected:
    RecurrenceWizardRulesTest() { rules.InitDefaults(At(2023, 3, 15, 12)); }

    // The start is split into a date part and a time part. The end date defaults to the start's
    // own day, so the end check passes unless a test changes it.
    TRecurrenceWizardValues ValuesFor(int kind, TDateTime start)
    {
        TRecurrenceWizardValues values;
        values.Kind = kind;
        values.StartDate = DateOf(start);
        values.StartTime = TimeOf(start);
        values.EndOnDate = DateOf(start);
        return values;
    }
    // The cast to a reference throws std::bad_cast if the weekly slot holds another rule type.
    TTMRecurrenceRuleWeekly& Weekly() { return dynamic_cast<TTMRecurrenceRuleWeekly&>(*rules.FindByKind(rkWeekly)); }

    ITMRecurrenceRuleList rules;
    TTMIsoLocale locale;
};

TEST(RecurrenceWizardStates, emptySetsShowEveryItemCheckedAndNoCheckedItemStoresTheWholeSet)
{
    // An empty set is shown with every item checked.
    EXPECT_EQ(SetToStates(0, WeeksOfMonthItems), "11111");
    EXPECT_EQ(SetToStates(0, MonthItems), "111111111111");
    EXPECT_EQ(SetToStates(0, DayOfWeekItems), "1111111");
    // The state strings use one-based positions: bits 1 and 3 give "10100".
    EXPECT_EQ(SetToStates(MemberBit(1) | MemberBit(3), WeeksOfMonthItems), "10100");
    EXPECT_EQ(SetToStates(MemberBit(12), MonthItems), "000000000001");

    // A list with no item checked, or an empty string, stores the whole set.
    EXPECT_EQ(StatesToSet("0000000", DayOfWeekItems), AllDaysOfWeek);
    EXPECT_EQ(StatesToSet("", MonthItems), AllMonths);
    // The second weekday position maps to MemberBit(2). Together with the "1000000" Mondays case
    // below, this shows the day list starts on Monday.
    EXPECT_EQ(StatesToSet("0100000", DayOfWeekItems), MemberBit(2));
    EXPECT_EQ(StatesToSet("10001", WeeksOfMonthItems), MemberBit(1) | MemberBit(5));
}

TEST_F(RecurrenceWizardRulesTest, weeklyWithNoDayCheckedStoresAllSevenDays)
{
    TRecurrenceWizardValues values = ValuesFor(rkWeekly, At(2023, 3, 15, 9));
    // With every day unchecked, the weekly rule gets all seven days.
    values.WeekDays = "0000000";
    ITMRecurrenceRule* stored = StoreRule(rules, values);
    ASSERT_EQ(stored, &Weekly());
    EXPECT_EQ(Weekly().GetDaysOfWeek(), AllDaysOfWeek);
    const std::string summary = SummaryText(rules, rkWeekly, locale);
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
        EXPECT_NE(summary.find(day), std::string::npos) << day << " in " << summary;
}

TEST_F(RecurrenceWizardRulesTest, aTuesdayRuleStartedOnAMondayMovesToThatTuesday)
{
    // The start moves forward to the first checked weekday and keeps its time: from Monday the
    // 13th to Tuesday the 14th at 9:30.
    TRecurrenceWizardValues values = ValuesFor(rkWeekly, At(2023, 3, 13, 9, 30)); // a Monday
    values.WeekDays = "0100000";
    StoreRule(rules, values);
    EXPECT_EQ(Text(Weekly().GetStart()), Text(At(2023, 3, 14, 9, 30)));
}

TEST_F(RecurrenceWizardRulesTest, weeksOfTheMonthModeStoresItsSetsAndOtherModesKeepThem)
{
    TRecurrenceWizardValues values = ValuesFor(rkWeekly, At(2023, 3, 15, 9));
    values.WeekMode = wmWeeksOfMonth;
    // No week checked stores all five weeks, and "010000000000" stores February only.
    values.WeeksOfMonth = "00000";
    values.WeekMonths = "010000000000";
    StoreRule(rules, values);
    EXPECT_EQ(Weekly().GetWeekMode(), wmWeeksOfMonth);
    EXPECT_EQ(Weekly().GetWeeksOfMonth(), AllWeeksOfMonth);
    EXPECT_EQ(Weekly().GetMonths(), MemberBit(2));
    // The start date is in March 2023, so the start moves forward to the first of the next
    // February.
    EXPECT_EQ(Text(Weekly().GetStart()), Text(At(2024, 2, 1, 9))); // aligned to the next February

    // Switching to odd weeks keeps the months stored by the earlier mode.
    values.WeekMode = wmOddWeeks;
    values.StartDate = At(2023, 3, 15);
    StoreRule(rules, values);
    EXPECT_EQ(Weekly().GetWeekMode(), wmOddWeeks);
    EXPECT_EQ(Weekly().GetMonths(), MemberBit(2));

    // When no mode button is checked, the stored mode stays as it was.
    values.WeekMode = NoWeekModeChecked;
    StoreRule(rules, values);
    EXPECT_EQ(Weekly().GetWeekMode(), wmOddWeeks);
}

TEST_F(RecurrenceWizardRulesTest, endOnADayStoresTheLastMinuteOfThatDay)
{
    TRecurrenceWizardValues values = ValuesFor(rkDaily, At(2023, 3, 1, 8));
    values.EndKind = ekOnDate;
    // An end on a date stores the last minute of that day, 23:59.
    values.EndOnDate = At(2023, 3, 5);
    values.Days = 3;
    ITMRecurrenceRule* stored = StoreRule(rules, values);
    EXPECT_EQ(stored->GetEndKind(), ekOnDate);
    EXPECT_EQ(Text(stored->GetEndDate()), Text(At(2023, 3, 5, 23, 59)));
    EXPECT_EQ(dynamic_cast<TTMRecurrenceRuleDaily&>(*stored).GetInterval(), 3);
}

TEST_F(RecurrenceWizardRulesTest, endAfterStoresTheCountAndOnceRulesKeepTheirEnd)
{
    TRecurrenceWizardValues values = ValuesFor(rkMonthly, At(2023, 3, 1, 8));
    values.EndKind = ekAfterRepeats;
    values.EndAfterCount = 7;
    values.MonthlyMonths = "000000000000";
    ITMRecurrenceRule* stored = StoreRule(rules, values);
    EXPECT_EQ(stored->GetEndKind(), ekAfterRepeats);
    EXPECT_EQ(stored->GetRepeatCount(), 7);

    // Switching the same values to the once kind stores ekNever although the values say
    // ekAfterRepeats, and keeps the start.
    values.Kind = rkOnce;
    stored = StoreRule(rules, values);
    EXPECT_EQ(stored->GetKind(), rkOnce);
    EXPECT_EQ(stored->GetEndKind(), ekNever);
    EXPECT_EQ(Text(stored->GetStart()), Text(At(2023, 3, 1, 8)));
}

TEST_F(RecurrenceWizardRulesTest, hourCountsBeyondThirtyTwoBitsAreStoredAsTheLargestOne)
{
    TRecurrenceWizardValues values = ValuesFor(rkHourly, At(2023, 3, 1, 8));
    // 10 billion hours does not fit 32 bits and is clamped to 2147483647. 100 million minutes fits
    // and is stored as given.
    values.Hours = 10'000'000'000;
    values.Minutes = 100'000'000;
    auto& hourly = dynamic_cast<TTMRecurrenceRuleHourly&>(*StoreRule(rules, values));
    EXPECT_EQ(hourly.GetHours(), 2147483647);
    EXPECT_EQ(hourly.GetMinutes(), 100'000'000);
    // Storing exactly the largest int32 keeps it unchanged.
    values.Hours = 2147483647;
    StoreRule(rules, values);
    EXPECT_EQ(hourly.GetHours(), 2147483647);
}

TEST_F(RecurrenceWizardRulesTest, loadingShowsTheCurrentKindStartEndAndEveryPattern)
{
    auto& weekly = Weekly();
    // The rule is set through its setters, so loading shows the stored state rather than defaults.
    weekly.SetWeekMode(wmWeeksOfMonth);
    weekly.SetWeeksOfMonth(static_cast<std::uint8_t>(MemberBit(2)));
    // Months 0 loads as every month checked.
    weekly.SetMonths(0);
    // MemberBit(5) loads as the fifth day, "0000100".
    weekly.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(5)));
    weekly.SetStart(At(2023, 4, 7, 16, 45));
    weekly.SetEndKind(ekAfterRepeats);
    weekly.SetRepeatCount(12);
    // The daily interval is set on a rule other than the current one, to show that loading fills
    // every kind's page.
    dynamic_cast<TTMRecurrenceRuleDaily&>(*rules.FindByKind(rkDaily)).SetInterval(3);

    TRecurrenceWizardValues values;
    LoadRules(rules, &weekly, values);
    EXPECT_EQ(values.Kind, rkWeekly);
    EXPECT_EQ(Text(values.StartDate), Text(At(2023, 4, 7)));
    // Adding the time part back to the date part must give the stored start again.
    EXPECT_EQ(Text(values.StartDate + values.StartTime), Text(At(2023, 4, 7, 16, 45)));
    EXPECT_EQ(values.EndKind, ekAfterRepeats);
    EXPECT_EQ(values.EndAfterCount, 12);
    EXPECT_EQ(values.WeekMode, wmWeeksOfMonth);
    EXPECT_EQ(values.WeeksOfMonth, "01000");
    EXPECT_EQ(values.WeekMonths, "111111111111");
    EXPECT_EQ(values.WeekDays, "0000100");
    EXPECT_EQ(values.Days, 3);
}

TEST_F(RecurrenceWizardRulesTest, loadingAOnceRuleKeepsHourlyCheckedAndItsEndUntouched)
{
    ITMRecurrenceRule& once = *rules.FindByKind(rkOnce);
    once.SetStart(At(2023, 5, 1, 7));
    TRecurrenceWizardValues values;
    // The end kind is preset, so the test can show that loading a once rule leaves it as it was.
    values.EndKind = ekOnDate;
    LoadRules(rules, &once, values);
    // A once rule loads with the hourly kind selected.
    EXPECT_EQ(values.Kind, rkHourly);
    EXPECT_EQ(Text(values.StartDate + values.StartTime), Text(At(2023, 5, 1, 7)));
    EXPECT_EQ(values.EndKind, ekOnDate);
}

struct TCheckCase {
    const char* Name;
    int Kind;
    TDateTime Start;
    int EndKind;
    TDateTime EndOn;
    std::int64_t Hours;
    std::int64_t Minutes;
    const char* WeekDays;
    const char* Message; // null: passes
    // Page is only compared when Message is set.
    TWizardPage Page;
};

// Shown by name when a case fails.
void PrintTo(const TCheckCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Combines the rule-list fixture with a parameter table of check cases.
class RecurrenceWizardCheckTest : public RecurrenceWizardRulesTest, public testing::WithParamInterface<TCheckCase> {};

TEST_P(RecurrenceWizardCheckTest, checksInTheirOrder)
{
    const TCheckCase& c = GetParam();
    TRecurrenceWizardValues values = ValuesFor(c.Kind, c.Start);
    values.EndKind = c.EndKind;
    values.EndOnDate = c.EndOn;
    values.Hours = c.Hours;
    values.Minutes = c.Minutes;
    values.WeekDays = c.WeekDays;
    // The rule as the summary page stored it.
    const ITMRecurrenceRule* current = StoreRule(rules, values);
    // ValidateRule returns only the first failing check, with its message, page and field.
    const std::optional<TWizardCheckFailure> failure = ValidateRule(values, current);
    if (c.Message == nullptr) {
        EXPECT_FALSE(failure.has_value()) << c.Name << ": " << failure->Message;
        return;
    }
    ASSERT_TRUE(failure.has_value()) << c.Name;
    EXPECT_EQ(failure->Message, c.Message) << c.Name;
    EXPECT_EQ(failure->Page, c.Page) << c.Name;
    // An hourly failure points at the Hours field, and every other failure in the table points at
    // EndOnDate.
    EXPECT_EQ(failure->Field, c.Page == TWizardPage::Hourly ? TWizardField::Hours : TWizardField::EndOnDate) << c.Name;
}

// An end on the start's own day passes even at 23:59, because the end is stored as 23:59. An end
// date is ignored unless the end kind is ekOnDate. Hourly with no step and an early end reports
// the end failure, so the end check runs before the step check. Mondays from a Tuesday fail until
// the end reaches the next Monday.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecurrenceWizardCheckTest,
    testing::Values(TCheckCase{"end on the start's own day at 10:00", rkDaily, At(2023, 3, 15, 10), ekOnDate,
                               At(2023, 3, 15), 1, 0, "1111111", nullptr, TWizardPage::Summary},
                    TCheckCase{"end on the start's own day at 23:59", rkDaily, At(2023, 3, 15, 23, 59), ekOnDate,
                               At(2023, 3, 15), 1, 0, "1111111", nullptr, TWizardPage::Summary},
                    TCheckCase{"end a day before the start", rkDaily, At(2023, 3, 15, 10), ekOnDate, At(2023, 3, 14), 1,
                               0, "1111111", StartAfterEndMessage, TWizardPage::EndRecurrence},
                    TCheckCase{"end before the start does not count without End on", rkDaily, At(2023, 3, 15, 10),
                               ekNever, At(2023, 3, 14), 1, 0, "1111111", nullptr, TWizardPage::Summary},
                    TCheckCase{"hourly without a step", rkHourly, At(2023, 3, 15, 10), ekNever, 0, 0, 0, "1111111",
                               NoHourlyStepMessage, TWizardPage::Hourly},
                    TCheckCase{"hourly every 15 minutes", rkHourly, At(2023, 3, 15, 10), ekNever, 0, 0, 15, "1111111",
                               nullptr, TWizardPage::Summary},
                    TCheckCase{"the end date comes first", rkHourly, At(2023, 3, 15, 10), ekOnDate, At(2023, 3, 1), 0,
                               0, "1111111", StartAfterEndMessage, TWizardPage::EndRecurrence},
                    TCheckCase{"Mondays from a Tuesday ending that Saturday", rkWeekly, At(2023, 3, 14, 9), ekOnDate,
                               At(2023, 3, 18), 1, 0, "1000000", NoOccurrenceMessage, TWizardPage::EndRecurrence},
                    TCheckCase{"Mondays from a Tuesday ending the next Monday", rkWeekly, At(2023, 3, 14, 9), ekOnDate,
                               At(2023, 3, 20), 1, 0, "1000000", nullptr, TWizardPage::Summary}),
    [](const testing::TestParamInfo<TCheckCase>& param) { return "case" + std::to_string(param.index); });

TEST(RecurrenceWizardPages, aKindShowsItsOwnPageBetweenStartAndEnd)
{
    // A kind with its own page gets it third, between the start date page and the end page.
    const std::vector<TWizardPage> weekly = VisiblePages(rkWeekly);
    EXPECT_EQ(weekly, (std::vector<TWizardPage>{TWizardPage::TimeInterval, TWizardPage::StartDate, TWizardPage::Weekly,
                                                TWizardPage::EndRecurrence, TWizardPage::Summary}));
    EXPECT_EQ(VisiblePages(rkAnnually)[2], TWizardPage::Annually);
    // The once kind has only the first two pages.
    EXPECT_EQ(VisiblePages(rkOnce), (std::vector<TWizardPage>{TWizardPage::TimeInterval, TWizardPage::StartDate}));
}

} // namespace
} // namespace orlo
