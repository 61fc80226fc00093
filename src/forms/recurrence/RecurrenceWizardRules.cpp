/*
 * Moves the recurrence wizard's control values to and from a rule list. LoadRules takes the
 * current rule's kind, start and end through LoadStartAndEnd, then each kind's pattern from the
 * list's rule of that kind. StoreRule writes the values back only into the list's rule of the
 * checked kind. Check-list states and rule sets are converted by SetToStates and StatesToSet, and
 * both treat an empty selection as the whole set. ValidateRule checks the values together with the
 * rule as already stored, and VisiblePages with KindPage derive the page sequence from the checked
 * kind.
 */
#include "forms/recurrence/RecurrenceWizardRules.h"

#include <algorithm>
#include <cmath>

#include "model/core/TMDateTime.h"
#include "model/recurrence/TMRecurrenceDates.h"
#include "model/recurrence/TMRecurrenceNames.h"
#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo {
namespace {

// Pins a 64-bit count into 0..MaxStoredCount. For example, 10,000,000,000 hours becomes
// 2,147,483,647, and -5 becomes 0.
std::int32_t ClampCount(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, MaxStoredCount));
}

// Every kind's pattern comes from the list's rule of that kind, not just the current one, so
// checking another kind in the wizard shows that kind's stored settings. A kind whose rule is
// missing, or is of another class, keeps the defaults of TRecurrenceWizardValues.
void LoadPatterns(const ITMRecurrenceRuleList& rules, TRecurrenceWizardValues& values)
{
    if (const auto* hourly = dynamic_cast<const TTMRecurrenceRuleHourly*>(rules.FindByKind(rkHourly))) {
        values.Hours = hourly->GetHours();
        values.Minutes = hourly->GetMinutes();
    }
    if (const auto* daily = dynamic_cast<const TTMRecurrenceRuleDaily*>(rules.FindByKind(rkDaily)))
        values.Days = daily->GetInterval();
    if (const auto* weekly = dynamic_cast<const TTMRecurrenceRuleWeekly*>(rules.FindByKind(rkWeekly))) {
        // A week mode numbered above wmWeeksOfMonth leaves no week-mode radio button checked.
        values.WeekMode = weekly->GetWeekMode() <= wmWeeksOfMonth ? weekly->GetWeekMode() : NoWeekModeChecked;
        if (weekly->GetWeekMode() == wmEveryNWeeks)
            values.Weeks = weekly->GetInterval();
        // The weeks-of-month and months lists are filled only in that mode; otherwise they keep
        // their all-checked defaults.
        if (weekly->GetWeekMode() == wmWeeksOfMonth) {
            values.WeeksOfMonth = SetToStates(weekly->GetWeeksOfMonth(), WeeksOfMonthItems);
            values.WeekMonths = SetToStates(weekly->GetMonths(), MonthItems);
        }
        // Days of week are read in every mode, because StoreWeekly writes them in every mode too.
        values.WeekDays = SetToStates(weekly->GetDaysOfWeek(), DayOfWeekItems);
    }
    if (const auto* monthly = dynamic_cast<const TTMRecurrenceRuleMonthly*>(rules.FindByKind(rkMonthly))) {
        values.DayOfMonth = monthly->GetDayOfMonth();
        values.MonthlyMonths = SetToStates(monthly->GetMonths(), MonthItems);
    }
    if (const auto* annually = dynamic_cast<const TTMRecurrenceRuleAnnually*>(rules.FindByKind(rkAnnually)))
        values.Years = annually->GetInterval();
}

// Only the fields of the checked mode are written, so the other modes' settings survive in the
// rule.
void StoreWeekly(TTMRecurrenceRuleWeekly& rule, const TRecurrenceWizardValues& values)
{
    switch (values.WeekMode) {
    case wmEveryNWeeks:
        rule.SetInterval(values.Weeks);
        rule.SetWeekMode(wmEveryNWeeks);
        break;
    case wmEvenWeeks:
    case wmOddWeeks:
        // The months and weeks of month of the other mode are kept for a later switch back.
        rule.SetWeekMode(static_cast<std::uint8_t>(values.WeekMode));
        break;
    case wmWeeksOfMonth:
        rule.SetWeekMode(wmWeeksOfMonth);
        rule.SetWeeksOfMonth(static_cast<std::uint8_t>(StatesToSet(values.WeeksOfMonth, WeeksOfMonthItems)));
        rule.SetMonths(static_cast<std::uint16_t>(StatesToSet(values.WeekMonths, MonthItems)));
        break;
    default:
        break; // no mode checked: the rule keeps its own
    }
    // AlignStart runs last, after the days of week are set, so it works on the new day set.
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(StatesToSet(values.WeekDays, DayOfWeekItems)));
    rule.AlignStart();
}

// Whole milliseconds, so that 23:59 plus one minute is exactly the next midnight.
std::int64_t Milliseconds(TDateTime value)
{
    // For example, half a day gives 43,200,000. Rounding removes the floating-point error that
    // would make two equal moments compare unequal.
    return std::llround(value * SecondsPerDay * 1000.0);
}

} // namespace

// For example, set 0b101 with 7 items gives "1010000", and set 0 gives "1111111". Bits above
// `items` are ignored.
std::string SetToStates(std::uint32_t set, int items)
{
    std::string states(static_cast<std::size_t>(items), '0');
    bool any = false;
    for (int member = 1; member <= items; ++member) {
        if (HasMember(set, member)) {
            states[static_cast<std::size_t>(member - 1)] = '1';
            any = true;
        }
    }
    return any ? states : std::string(static_cast<std::size_t>(items), '1');
}

// Any character other than '1' counts as unchecked, and items past the end of a short string stay
// unchecked. For example, "0100000" gives 0b10, while "" or "0000000" gives 0x7F for 7 items.
std::uint32_t StatesToSet(const std::string& states, int items)
{
    std::uint32_t set = 0;
    for (int member = 1; member <= items && member <= static_cast<int>(states.size()); ++member) {
        if (states[static_cast<std::size_t>(member - 1)] == '1')
            set |= MemberBit(member);
    }
    if (set == 0) {
        for (int member = 1; member <= items; ++member)
            set |= MemberBit(member);
    }
    return set;
}

// A once rule leaves the end fields at their current values. An end kind above ekOnDate is shown
// as never.
void LoadStartAndEnd(const ITMRecurrenceRule& rule, TRecurrenceWizardValues& values)
{
    values.StartDate = DateOf(rule.GetStart());
    values.StartTime = TimeOf(rule.GetStart());
    if (rule.GetKind() == rkOnce)
        return;
    values.EndKind = rule.GetEndKind() <= ekOnDate ? int{rule.GetEndKind()} : int{ekNever};
    values.EndAfterCount = rule.GetRepeatCount();
    values.EndOnDate = DateOf(rule.GetEndDate());
}

// With no current rule nothing is loaded. A once rule leaves Kind unchanged, so the kind buttons
// keep their checked kind.
void LoadRules(const ITMRecurrenceRuleList& rules, const ITMRecurrenceRule* current, TRecurrenceWizardValues& values)
{
    if (current == nullptr)
        return;
    if (current->GetKind() != rkOnce)
        values.Kind = current->GetKind();
    LoadStartAndEnd(*current, values);
    LoadPatterns(rules, values);
}

// The rule is chosen by values.Kind alone, so the other kinds' rules in the list are left
// untouched.
ITMRecurrenceRule* StoreRule(ITMRecurrenceRuleList& rules, const TRecurrenceWizardValues& values)
{
    ITMRecurrenceRule* rule = rules.FindByKind(values.Kind);
    if (rule == nullptr)
        return nullptr;
    rule->SetStart(CombineDateTime(values.StartDate, values.StartTime));
    if (rule->GetKind() != rkOnce) {
        rule->SetEndKind(static_cast<std::uint8_t>(values.EndKind));
        // The count and the date are each written only for their own end kind, so the rule keeps
        // the other end kind's value.
        if (values.EndKind == ekAfterRepeats)
            rule->SetRepeatCount(values.EndAfterCount);
        if (values.EndKind == ekOnDate)
            rule->SetEndDate(DateOf(values.EndOnDate) + 1.0 - 1.0 / MinutesPerDay);
    }
    // The cast chain picks the pattern setters by the rule's class. A rule of none of these
    // classes receives only its start and end.
    if (auto* hourly = dynamic_cast<TTMRecurrenceRuleHourly*>(rule)) {
        hourly->SetHours(ClampCount(values.Hours));
        hourly->SetMinutes(ClampCount(values.Minutes));
    } else if (auto* daily = dynamic_cast<TTMRecurrenceRuleDaily*>(rule)) {
        daily->SetInterval(values.Days);
    } else if (auto* weekly = dynamic_cast<TTMRecurrenceRuleWeekly*>(rule)) {
        StoreWeekly(*weekly, values);
    } else if (auto* monthly = dynamic_cast<TTMRecurrenceRuleMonthly*>(rule)) {
        monthly->SetDayOfMonth(values.DayOfMonth);
        monthly->SetMonths(static_cast<std::uint16_t>(StatesToSet(values.MonthlyMonths, MonthItems)));
    } else if (auto* annually = dynamic_cast<TTMRecurrenceRuleAnnually*>(rule)) {
        annually->SetInterval(values.Years);
    }
    return rule;
}

std::optional<TWizardCheckFailure> ValidateRule(const TRecurrenceWizardValues& values, const ITMRecurrenceRule* current)
{
    if (values.EndKind == ekOnDate) {
        const TDateTime endDay = DateOf(values.EndOnDate);
        const TDateTime startDay = DateOf(values.StartDate);
        if (endDay < startDay)
            return TWizardCheckFailure{StartAfterEndMessage, TWizardPage::EndRecurrence, TWizardField::EndOnDate};
        // A start at 23:59 gives exactly the next midnight, which equals the end of the end day,
        // so it passes. A start with seconds past 23:59 on the same day fails.
        const TDateTime lastMinuteAfterStart = startDay + values.StartTime + 1.0 / MinutesPerDay;
        if (endDay == startDay && Milliseconds(endDay + 1.0) < Milliseconds(lastMinuteAfterStart))
            return TWizardCheckFailure{StartAfterEndMessage, TWizardPage::EndRecurrence, TWizardField::EndOnDate};
    }
    if (values.Kind == rkHourly && values.Hours <= 0 && values.Minutes <= 0)
        return TWizardCheckFailure{NoHourlyStepMessage, TWizardPage::Hourly, TWizardField::Hours};
    // `current` is judged as it stands, so the values must already have been stored into it for
    // this check to reflect them.
    if (current != nullptr && current->HasNoOccurrence())
        return TWizardCheckFailure{NoOccurrenceMessage, TWizardPage::EndRecurrence, TWizardField::EndOnDate};
    return std::nullopt;
}

TWizardPage KindPage(int kind)
{
    switch (kind) {
    case rkHourly:
        return TWizardPage::Hourly;
    case rkDaily:
        return TWizardPage::Daily;
    case rkWeekly:
        return TWizardPage::Weekly;
    case rkMonthly:
        return TWizardPage::Monthly;
    case rkAnnually:
        return TWizardPage::Annually;
    default:
        return TWizardPage::Summary;
    }
}

// A kind outside hourly..annually, such as rkOnce for none checked, gives only the first two
// pages.
std::vector<TWizardPage> VisiblePages(int kind)
{
    if (kind < rkHourly || kind > rkAnnually)
        return {TWizardPage::TimeInterval, TWizardPage::StartDate};
    return {TWizardPage::TimeInterval, TWizardPage::StartDate, KindPage(kind), TWizardPage::EndRecurrence,
            TWizardPage::Summary};
}

// The text is empty when the list has no rule of `kind`.
std::string SummaryText(const ITMRecurrenceRuleList& rules, int kind, const ITMLocale& locale)
{
    const ITMRecurrenceRule* rule = rules.FindByKind(kind);
    return rule != nullptr ? rule->GetDescription(locale) : std::string();
}

} // namespace orlo
