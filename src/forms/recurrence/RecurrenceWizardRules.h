#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/core/TMServices.h"
#include "model/recurrence/ITMRecurrenceRule.h"

// What the recurrence wizard does with its rules, apart from its controls: the controls' values
// as plain data, how they are filled from the rules and written back, which pages a kind
// shows, and the checks before the wizard finishes. The wizard form only moves values between
// these and its widgets, so the rules can be tested without a dialog.

namespace orlo {

class ITMRecurrenceRuleList;

// The wizard's pages in their order.
enum class TWizardPage : std::uint8_t {
    TimeInterval,
    StartDate,
    Hourly,
    Daily,
    Weekly,
    Monthly,
    Annually,
    EndRecurrence,
    Summary,
};

// The fields a failed check puts the focus on.
enum class TWizardField : std::uint8_t { EndOnDate, Hours };

// The week pattern's radio buttons: the rule's week modes, or none checked.
constexpr int NoWeekModeChecked = -1;

// The check lists as states texts: one character per item in item order, "1" checked.
constexpr int WeeksOfMonthItems = 5;
constexpr int MonthItems = 12;
constexpr int DayOfWeekItems = 7;

// The largest count a rule stores; the hour field accepts more (up to 10,000,000,000).
constexpr std::int64_t MaxStoredCount = 2147483647;

// The values of the wizard's controls.
struct TRecurrenceWizardValues {
    int Kind = rkHourly; // the checked kind (rkOnce: none checked)
    TDateTime StartDate = 0; // a calendar day at 00:00
    TDateTime StartTime = 0; // the time of day
    std::int64_t Hours = 1;
    std::int64_t Minutes = 0;
    std::int32_t Days = 1;
    int WeekMode = 0; // TTMWeekMode, or NoWeekModeChecked
    std::int32_t Weeks = 1;
    std::string WeeksOfMonth = "11111";
    std::string WeekMonths = "111111111111";
    std::string WeekDays = "1111111";
    std::int32_t DayOfMonth = 1;
    std::string MonthlyMonths = "111111111111";
    std::int32_t Years = 1;
    int EndKind = ekNever;
    std::int32_t EndAfterCount = 1;
    TDateTime EndOnDate = 0; // a calendar day at 00:00
};

// A set (member n is bit n - 1) as states; an empty set shows every item checked.
std::string SetToStates(std::uint32_t set, int items);
// The checked items as a set; none checked is the whole set.
std::uint32_t StatesToSet(const std::string& states, int items);

// Start date and time from the rule; for a recurring rule also its end (kind, count, date).
void LoadStartAndEnd(const ITMRecurrenceRule& rule, TRecurrenceWizardValues& values);
// The kind of `current` (none for once, which leaves the checked kind), its start and end,
// and every kind's pattern from the list's rule of that kind.
void LoadRules(const ITMRecurrenceRuleList& rules, const ITMRecurrenceRule* current, TRecurrenceWizardValues& values);

// Writes the values into the list's rule of the checked kind and returns that rule (none when
// the list lacks it). The end date is 23:59 of the chosen day; check lists without a checked
// item store the whole set; a weekly start moves to the first matching day; an hour count
// beyond 32 bits is stored as the largest 32-bit count.
ITMRecurrenceRule* StoreRule(ITMRecurrenceRuleList& rules, const TRecurrenceWizardValues& values);

struct TWizardCheckFailure {
    std::string Message;
    TWizardPage Page;
    TWizardField Field;
};
inline constexpr const char* StartAfterEndMessage = "You have to select 'Start Date' less than 'End On Date'.";
inline constexpr const char* NoHourlyStepMessage =
    "Invalid value. You have to input values 'Hours' or 'Minutes' more than '0'.";
inline constexpr const char* NoOccurrenceMessage = "Incorrect ending date. The task will not occur.";

// The checks before finishing, in order: an end date before the start date, a start time later
// than the end day, an hourly rule without a step, a rule (as stored for the summary) that
// never occurs. No value when all pass.
std::optional<TWizardCheckFailure> ValidateRule(const TRecurrenceWizardValues& values,
                                                const ITMRecurrenceRule* current);

// Time Interval, Start Date, the kind's page, End of Recurrence, Summary; the first two alone
// when no kind is checked.
std::vector<TWizardPage> VisiblePages(int kind);
TWizardPage KindPage(int kind);

// The summary page's text: the description of the list's rule of `kind`.
std::string SummaryText(const ITMRecurrenceRuleList& rules, int kind, const ITMLocale& locale);

} // namespace orlo
