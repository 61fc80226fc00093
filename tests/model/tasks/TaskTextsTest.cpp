/*
 * Tests the text forms of durations, enumeration values and a task's dates, flags and alarm.
 * FormatDuration and the enumeration lookups are tested as free functions. The task texts use the
 * fixture's clock, and the duration format is set through the task manager.
 */
#include "TaskTestFixture.h"

#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/tasks/TMTaskTypes.h"

namespace orlo::test {
namespace {

// Durations are fractions of a day, so one hour is 1/24 and one minute is 1/1440.
constexpr double Hour = 1.0 / 24;
constexpr double Minute = 1.0 / 1440;

TEST(FormatDuration, threeFormats)
{
    struct Case {
        std::uint8_t format;
        double span;
        const char* text;
    };
    // Days-hours rounds to the nearest hour: 5h 30m gives 6h, 23h 45m carries to 3d 0h, and 23h
    // 29m stays at 2d 23h. Days-hours-minutes drops zero days and zero hours and keeps a leading
    // space. An unknown format, NaN or a huge span gives empty text.
    const Case cases[] = {
        {dfDaysHoursMinutes, 2 + 5 * Hour + 30 * Minute, "2d 5h 30m"},
        {dfHoursMinutes, 2 + 5 * Hour + 30 * Minute, "53h 30m"},
        {dfDaysHours, 2 + 5 * Hour + 30 * Minute, "2d 6h"},
        {dfDaysHoursMinutes, 45 * Minute, " 45m"},
        {dfDaysHoursMinutes, -1.5, "-1d 12h 0m"},
        {dfDaysHoursMinutes, Hour, " 1h 0m"},
        {dfHoursMinutes, Hour, "1h 0m"},
        {dfDaysHours, Hour, "0d 1h"},
        {dfDaysHours, 2 + 23 * Hour + 45 * Minute, "3d 0h"},
        {dfDaysHours, 2 + 23 * Hour + 29 * Minute, "2d 23h"},
        {dfDaysHoursMinutes, 0, " 0m"},
        {dfHoursMinutes, 0.5, "12h 0m"},
        {dfHoursMinutes, -0.75, "-18h 0m"},
        {3, 1, ""},
        {dfHoursMinutes, std::numeric_limits<double>::quiet_NaN(), ""},
        {dfHoursMinutes, 1e300, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDuration(c.format, c.span), c.text) << int(c.format) << " " << c.span;
}

// Enumeration values are looked up modulo 128, so 128 + prUrgent reads as Urgent. An out-of-range
// value such as 6 gives empty text.
TEST(EnumerationTexts, lookedUpModulo128)
{
    EXPECT_EQ(PriorityText(prNormal), "Normal");
    EXPECT_EQ(PriorityText(128 + prUrgent), "Urgent");
    EXPECT_EQ(PriorityText(6), "");
    EXPECT_EQ(StatusText(tsPutOnHold), "Put On Hold");
    EXPECT_EQ(StatusText(128 + tsOk), "Ok");
    EXPECT_EQ(ReminderUnitText(ruWeeks), "Weeks");
}

class TaskTexts : public TaskFixture {};

// Days left counts calendar days, not 24-hour spans. At 00:01 on 03-11, two minutes past a 23:59
// due time, it is already -1.
TEST_F(TaskTexts, daysLeftAroundMidnight)
{
    TTMTask* task = AddTask("a");
    task->SetHasDueDate(true);
    task->SetDueDate(At(2024, 3, 10, 23, 59));
    clock.Current = At(2024, 3, 10, 0, 1);
    EXPECT_EQ(task->GetDaysLeft(), 0);
    EXPECT_EQ(task->GetDaysLeftText(), "0");
    clock.Current = At(2024, 3, 11, 0, 1);
    EXPECT_EQ(task->GetDaysLeft(), -1);
    clock.Current = At(2024, 3, 9, 23, 59);
    EXPECT_EQ(task->GetDaysLeft(), 1);
    task->SetHasDueDate(false);
    EXPECT_EQ(task->GetDaysLeftText(), "");
}

TEST_F(TaskTexts, timeLeftAndDueDateTexts)
{
    TTMTask* task = AddTask("a");
    task->SetDueDate(At(2024, 3, 12, 14, 30));
    clock.Current = At(2024, 3, 10, 12, 0);
    // Without HasDueDate, both the time-left and the due-date text stay empty even though a date
    // is stored.
    EXPECT_EQ(task->GetTimeLeftText(), "");
    EXPECT_EQ(task->GetDueDateText(), "");
    task->SetHasDueDate(true);
    // From 03-10 12:00 to 03-12 14:30 is 2d 2h 30m. Half an hour past the due time gives "- 30m".
    EXPECT_EQ(task->GetTimeLeftText(), "2d 2h 30m");
    EXPECT_EQ(task->GetDueDateText(), "2024-03-12 14:30:00");
    clock.Current = At(2024, 3, 12, 15, 0);
    EXPECT_EQ(task->GetTimeLeftText(), "- 30m");
    task->SetDueDate(At(2024, 3, 13));
    // A due date at midnight is shown without its time part.
    EXPECT_EQ(task->GetDueDateText(), "2024-03-13");
}

TEST_F(TaskTexts, checkpointsCompleteAndDurations)
{
    // The seconds are cut, not rounded: 09:05:59 shows as 09:05.
    clock.Current = At(2024, 3, 10, 9, 5, 59);
    TTMTask* task = AddTask("a");
    EXPECT_EQ(task->GetDateCreatedText(), "2024-03-10 09:05");
    EXPECT_EQ(task->GetDateModifiedText(), "2024-03-10 09:05");
    EXPECT_EQ(task->GetDateOpenedText(), "");
    EXPECT_EQ(task->GetDateCompletedText(), "");
    clock.Current = At(2024, 3, 11, 17, 45);
    // Opening from Created stamps the opened date and raises the percentage to 1.
    task->SetStatus(tsOpen);
    EXPECT_EQ(task->GetDateOpenedText(), "2024-03-11 17:45");
    EXPECT_EQ(task->GetCompleteText(), "1 %");
    EXPECT_EQ(task->GetStatusText(), "Open");
    EXPECT_EQ(task->GetPriorityText(), "Normal");
    task->SetDone(true);
    EXPECT_EQ(task->GetDateCompletedText(), "2024-03-11 17:45");

    task->SetEstimatedTime(2 + 5 * Hour + 30 * Minute);
    task->SetActualTime(Hour);
    EXPECT_EQ(task->GetEstimatedTimeText(), "53h 30m"); // the option's default format
    // The task texts follow the manager's duration format at the time each text is read.
    manager.SetDurationFormat(dfDaysHoursMinutes);
    EXPECT_EQ(task->GetEstimatedTimeText(), "2d 5h 30m");
    EXPECT_EQ(task->GetActualTimeText(), " 1h 0m");
}

TEST_F(TaskTexts, flagsAndIndicatorText)
{
    TTMTask* task = AddTask("a");
    EXPECT_EQ(task->GetFlags(), 0);
    EXPECT_EQ(task->GetFlagsText(), "");
    task->SetNote({"x"});
    task->SetReminderEnabled(true);
    task->SetURL("https://example.org");
    task->SetRecurrenceKind(rkDaily);
    // The recurrence flag needs a due date, the indicator text does not.
    EXPECT_EQ(task->GetFlags(), tfNote | tfAlarm | tfLink);
    // Each flag name carries a trailing semicolon, in the order Note, Alarm, Recurrence, Link.
    EXPECT_EQ(task->GetFlagsText(), "Note;Alarm;Recurrence;Link;");
    task->SetHasDueDate(true);
    EXPECT_EQ(task->GetFlags(), tfNote | tfAlarm | tfRecurrence | tfLink);
}

TEST_F(TaskTexts, reminderBeforeSpanByUnit)
{
    TTMTask* task = AddTask("a");
    task->SetReminderBeforeValue(3);
    // With a value of 3, weeks give 21 days, minutes give 3/1440, and an unknown unit such as 9
    // gives 0.
    const std::pair<std::uint8_t, double> cases[] = {
        {ruMinutes, 3.0 / 1440}, {ruHours, 3.0 / 24}, {ruDays, 3.0}, {ruWeeks, 21.0}, {9, 0.0}};
    for (const auto& [unit, span] : cases) {
        task->SetReminderBeforeUnit(unit);
        EXPECT_DOUBLE_EQ(task->GetReminderBeforeSpan(), span) << int(unit);
    }
}

TEST_F(TaskTexts, alarmTextShowsThePendingAlarm)
{
    TTMTask* task = AddTask("a");
    task->SetReminderDate(At(2024, 3, 20));
    task->SetReminderTime(EncodeTime(8, 15, 0));
    // The alarm is worked out only by UpdateReminderTime and only while the reminder is enabled.
    // The first call therefore leaves the alarm text empty, and the call after enabling sets it to
    // 03-20 08:15.
    task->UpdateReminderTime();
    EXPECT_EQ(task->GetAlarmText(), "");
    task->SetReminderEnabled(true);
    task->UpdateReminderTime();
    EXPECT_EQ(task->GetAlarmText(), "2024-03-20 08:15:00");
    EXPECT_EQ(Text(task->GetNextAlarm()), Text(At(2024, 3, 20, 8, 15)));
}

} // namespace
} // namespace orlo::test
