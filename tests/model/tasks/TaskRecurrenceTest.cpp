/*
 * Covers the completion of recurring tasks. Completing one leaves the task open with its due date
 * moved to the next occurrence of the rule in force. A done copy of the once kind keeps the
 * finished occurrence. This goes on until the rule's end condition, or the lack of a later date,
 * leaves the task itself done. The TaskRecurrence fixture makes a task due by one rule kind from a
 * start and collects the due dates of the done copies in list order. TaskReminders sends the
 * manager's reminder callbacks to a recorder, so each check shows up as "Remind <name>" lines
 * followed by one "Done".
 */
#include "TaskTestFixture.h"

#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo::test {
namespace {

using Events = std::vector<std::string>;

class TaskRecurrence : public TaskFixture {
protected:
    // A task due by the rule of `kind`, started at `start`.
    TTMTask* RecurringTask(const std::string& name, std::uint8_t kind, TDateTime start)
    {
        TTMTask* task = AddTask(name);
        // The start is set on the rule of `kind` before that kind is put in force, so the due date
        // is derived from it.
        task->GetRecurrenceRules().FindByKind(kind)->SetStart(start);
        task->SetRecurrenceKind(kind);
        task->SetHasDueDate(true);
        return task;
    }
    template <class Rule>
    Rule& RuleOf(TTMTask* task)
    {
        // dynamic_cast to a reference throws std::bad_cast when the rule in force is not a `Rule`.
        return dynamic_cast<Rule&>(*task->GetRuleInForce());
    }
    // Due dates of the done copies, in list order.
    std::vector<std::string> DoneCopies(const TTMTask* except) const
    {
        std::vector<std::string> dues;
        for (std::size_t i = 0; i < manager.GetCount(); ++i) {
            const ITMTask* t = manager.GetTask(i);
            // `except` leaves out the series task itself, which is done too once its series has
            // ended.
            if (t != except && t->GetDone())
                dues.push_back(Text(t->GetDueDate()));
        }
        return dues;
    }
};

TEST_F(TaskRecurrence, dailySeriesEndingAfterThreeRepeats)
{
    const TDateTime start = At(2024, 3, 10, 9, 0);
    TTMTask* task = RecurringTask("daily", rkDaily, start);
    auto& rule = RuleOf<TTMRecurrenceRuleDaily>(task);
    rule.SetEndKind(ekAfterRepeats);
    // Three repeats: each completion lowers the count by one (3 to 2, then 2 to 1), and the
    // completion made at count 1 ends the series.
    rule.SetRepeatCount(3);
    task->SetStatus(tsOpen);
    task->SetComplete(50);
    task->SetActualTime(0.25);
    listener.events.clear();

    // The series task is reset (status created, 0% complete, no actual time), while the copy keeps
    // Ok, 100% and the 0.25 spent.
    task->SetDone(true);
    EXPECT_FALSE(task->GetDone());
    EXPECT_EQ(Text(task->GetDueDate()), Text(start + 1));
    EXPECT_EQ(rule.GetRepeatCount(), 2);
    EXPECT_EQ(task->GetStatus(), tsCreated);
    EXPECT_EQ(task->GetComplete(), 0);
    EXPECT_EQ(task->GetActualTime(), 0);
    // The copy is added at index 1 before the series task announces its change.
    EXPECT_EQ(listener.events, (Events{"Added daily 1", "Changed daily"}));
    const ITMTask* copy = manager.GetTask(1);
    EXPECT_TRUE(copy->GetDone());
    EXPECT_EQ(copy->GetRecurrenceKind(), rkOnce);
    EXPECT_EQ(copy->GetStatus(), tsOk);
    EXPECT_EQ(copy->GetComplete(), 100);
    EXPECT_EQ(copy->GetActualTime(), 0.25);

    task->SetDone(true);
    EXPECT_EQ(Text(task->GetDueDate()), Text(start + 2));
    EXPECT_EQ(rule.GetRepeatCount(), 1);

    // At count 1 the task itself becomes done and of the once kind, with its due date left at
    // start + 2. That gives three tasks: the series and two copies.
    task->SetDone(true);
    EXPECT_TRUE(task->GetDone());
    EXPECT_EQ(task->GetRecurrenceKind(), rkOnce);
    EXPECT_EQ(Text(task->GetDueDate()), Text(start + 2));
    EXPECT_EQ(manager.GetCount(), 3u);
    EXPECT_EQ(DoneCopies(task), (std::vector<std::string>{Text(start), Text(start + 1)}));
}

TEST_F(TaskRecurrence, completionWritesTheDebugLines)
{
    TTMTask* task = AddTask("daily");
    task->SetDueDate(At(2024, 1, 1)); // the once rule, which the copy starts from
    task->GetRecurrenceRules().FindByKind(rkDaily)->SetStart(At(2024, 3, 10, 9, 0));
    task->SetRecurrenceKind(rkDaily);
    debug.Lines.clear();
    task->SetDone(true);
    // Before completion, the once rule's date and the daily start differ; after it, both show the
    // daily start.
    EXPECT_EQ(debug.Lines, (std::vector<std::string>{"Before: Stamp - 2024-01-01,Src - 2024-03-10",
                                                     "After: Stamp - 2024-03-10,Src - 2024-03-10"}));
}

TEST_F(TaskRecurrence, seriesEndingOnADateEndsWhenTheNextOccurrencePassesIt)
{
    struct Case {
        const char* name;
        std::uint8_t kind;
        TDateTime end;
        std::vector<std::string> copies;
        TDateTime last;
    };
    const TDateTime start = At(2024, 3, 10, 9, 0);
    const Case cases[] = {
        {"daily", rkDaily, At(2024, 3, 12, 23, 59), {Text(start), Text(start + 1)}, start + 2},
        // An occurrence on the end date itself still comes.
        {"daily to the minute", rkDaily, start + 2, {Text(start), Text(start + 1)}, start + 2},
        {"hourly", rkHourly, start + 2.5 / 24, {Text(start), Text(start + 1.0 / 24)}, start + 2.0 / 24},
        {"weekly", rkWeekly, At(2024, 3, 12, 23, 59), {Text(start), Text(start + 1)}, start + 2},
        {"annually", rkAnnually, At(2026, 12, 31), {Text(start), Text(At(2025, 3, 10, 9, 0))}, At(2026, 3, 10, 9, 0)},
    };
    for (const Case& c : cases) {
        TTMTask* task = RecurringTask(c.name, c.kind, start);
        task->GetRuleInForce()->SetEndKind(ekOnDate);
        task->GetRuleInForce()->SetEndDate(c.end);
        // The limit of 10 completions keeps a series that never ends from looping.
        for (int i = 0; i < 10 && !task->GetDone(); ++i)
            task->SetDone(true);
        EXPECT_TRUE(task->GetDone()) << c.name;
        EXPECT_EQ(Text(task->GetDueDate()), Text(c.last)) << c.name;
        EXPECT_EQ(DoneCopies(task), c.copies) << c.name;
        // Clearing between cases keeps each case's done copies apart.
        manager.Clear();
    }
}

TEST_F(TaskRecurrence, hourlySeriesEndingAfterRepeatsYieldsEachOccurrenceOnce)
{
    const TDateTime start = At(2024, 3, 10, 10, 0);
    TTMTask* task = RecurringTask("hourly", rkHourly, start);
    auto& rule = RuleOf<TTMRecurrenceRuleHourly>(task);
    rule.SetHours(0);
    rule.SetMinutes(30);
    rule.SetEndKind(ekAfterRepeats);
    // Every 30 minutes, four repeats: copies at 10:00, 10:30 and 11:00, each once, and the task
    // ends done at 11:30.
    rule.SetRepeatCount(4);
    for (int i = 0; i < 10 && !task->GetDone(); ++i)
        task->SetDone(true);
    EXPECT_EQ(DoneCopies(task),
              (std::vector<std::string>{"2024-03-10 10:00:00", "2024-03-10 10:30:00", "2024-03-10 11:00:00"}));
    EXPECT_EQ(Text(task->GetDueDate()), "2024-03-10 11:30:00");
}

TEST_F(TaskRecurrence, monthlyStartBeforeItsDayDoesNotRepeatTheFirstOccurrence)
{
    TTMTask* task = RecurringTask("monthly", rkMonthly, At(2024, 1, 15, 9, 0));
    RuleOf<TTMRecurrenceRuleMonthly>(task).SetDayOfMonth(31);
    // A start on the 15th, before day 31, gives a first due date of January 31, which is not
    // repeated.
    EXPECT_EQ(Text(task->GetDueDate()), "2024-01-31 09:00:00");
    task->SetDone(true);
    // 2024 is a leap year, so day 31 falls to February 29, and March then returns to the 31st.
    EXPECT_EQ(Text(task->GetDueDate()), "2024-02-29 09:00:00");
    task->SetDone(true);
    EXPECT_EQ(Text(task->GetDueDate()), "2024-03-31 09:00:00");
    EXPECT_EQ(DoneCopies(task), (std::vector<std::string>{"2024-01-31 09:00:00", "2024-02-29 09:00:00"}));
}

TEST_F(TaskRecurrence, noFurtherDateEndsTheSeries)
{
    // The year after 9999 cannot be a date.
    TTMTask* annual = RecurringTask("annual", rkAnnually, At(9999, 3, 10, 9, 0));
    annual->SetDone(true);
    // With no later date, the task becomes done and of the once kind, and its due date is
    // unchanged.
    EXPECT_TRUE(annual->GetDone());
    EXPECT_EQ(annual->GetRecurrenceKind(), rkOnce);
    EXPECT_EQ(Text(annual->GetDueDate()), "9999-03-10 09:00:00");

    // A weekly rule without days (a damaged file) yields its start for ever: no progress.
    TTMTask* weekly = RecurringTask("weekly", rkWeekly, At(2024, 3, 10, 9, 0));
    RuleOf<TTMRecurrenceRuleWeekly>(weekly).SetDaysOfWeek(0);
    weekly->SetDone(true);
    EXPECT_TRUE(weekly->GetDone());
    // One done copy stands beside the series task, which ended done instead of looping.
    EXPECT_EQ(manager.GetCount(), 2u);
}

TEST_F(TaskRecurrence, statusOkCompletesTheOccurrence)
{
    TTMTask* task = RecurringTask("daily", rkDaily, At(2024, 3, 10, 9, 0));
    task->SetStatus(tsOpen);
    // Setting status Ok counts as completing the occurrence.
    task->SetStatus(tsOk);
    EXPECT_FALSE(task->GetDone());
    EXPECT_EQ(task->GetStatus(), tsCreated);
    EXPECT_EQ(task->GetComplete(), 0);
    EXPECT_EQ(Text(task->GetDueDate()), "2024-03-11 09:00:00");
    ASSERT_EQ(manager.GetCount(), 2u);
    EXPECT_EQ(manager.GetTask(1)->GetStatus(), tsOk);
}

TEST_F(TaskRecurrence, editorApplyingDoesNotComplete)
{
    TTMTask* task = RecurringTask("daily", rkDaily, At(2024, 3, 10, 9, 0));
    // While the editor is applying, SetDone on the recurring task makes no copy and changes
    // neither the done flag nor the due date.
    task->SetEditorApplying(true);
    task->SetDone(true);
    EXPECT_FALSE(task->GetDone());
    EXPECT_EQ(manager.GetCount(), 1u);
    EXPECT_EQ(Text(task->GetDueDate()), "2024-03-10 09:00:00");
}

class TaskReminders : public TaskFixture {
protected:
    // The recorder is registered before any test body runs.
    TaskReminders() { manager.SetReminderListener(&reminders); }
    TRecordingReminders reminders;
};

TEST_F(TaskReminders, atReminderFiresOnceAndSwitchesOff)
{
    TTMTask* task = AddTask("call");
    AddTask("quiet");
    task->SetReminderEnabled(true);
    task->SetReminderDate(At(2024, 3, 10));
    task->SetReminderTime(EncodeTime(14, 0, 0));
    task->UpdateReminderTime();
    // At 13:59 the reminder is not yet due, so the check only reports Done.
    manager.CheckReminders(At(2024, 3, 10, 13, 59));
    EXPECT_EQ(reminders.events, (Events{"Done"}));
    manager.CheckReminders(At(2024, 3, 10, 14, 0));
    manager.CheckReminders(At(2024, 3, 10, 14, 1));
    // It fires at 14:00 and is switched off, so the check at 14:01 is silent.
    EXPECT_EQ(reminders.events, (Events{"Done", "Remind call", "Done", "Done"}));
    EXPECT_FALSE(task->GetReminderEnabled());
    EXPECT_EQ(task->GetAlarmTime(), 0);
}

TEST_F(TaskReminders, beforeReminderOnARecurringTaskFiresOncePerOccurrence)
{
    TTMTask* task = AddTask("standup");
    task->GetRecurrenceRules().FindByKind(rkDaily)->SetStart(At(2024, 3, 11, 9, 0));
    task->SetRecurrenceKind(rkDaily);
    task->SetHasDueDate(true);
    task->SetReminderEnabled(true);
    task->SetReminderKind(rmBefore);
    task->SetReminderBeforeUnit(ruMinutes);
    task->SetReminderBeforeValue(15);
    task->UpdateReminderTime();
    // Fifteen minutes before the 9:00 occurrence.
    EXPECT_EQ(Text(task->GetAlarmTime()), "2024-03-11 08:45:00");

    clock.Current = At(2024, 3, 11, 8, 50);
    manager.CheckReminders();
    manager.CheckReminders();
    // The second check at the same time does not fire again, and a recurring task keeps its
    // reminder on.
    EXPECT_EQ(reminders.events, (Events{"Remind standup", "Done", "Done"}));
    EXPECT_TRUE(task->GetReminderEnabled());

    // Completing the occurrence sets the next alarm; the check that follows finds it not due.
    reminders.events.clear();
    task->SetDone(true);
    EXPECT_EQ(Text(task->GetAlarmTime()), "2024-03-12 08:45:00");
    EXPECT_EQ(reminders.events, (Events{"Done"}));
    manager.CheckReminders(At(2024, 3, 12, 8, 45));
    // It fires at exactly 8:45, and the check at 8:46 is silent.
    manager.CheckReminders(At(2024, 3, 12, 8, 46));
    EXPECT_EQ(reminders.events, (Events{"Done", "Remind standup", "Done", "Done"}));
    // The done copy carries no reminder.
    EXPECT_FALSE(manager.GetTask(1)->GetReminderEnabled());
}

TEST_F(TaskReminders, beforeReminderOnAnOrdinaryTaskSwitchesOffAndDoneTasksStaySilent)
{
    TTMTask* task = AddTask("report");
    task->SetHasDueDate(true);
    task->SetDueDate(At(2024, 3, 12, 12, 0));
    task->SetReminderEnabled(true);
    task->SetReminderKind(rmBefore);
    task->SetReminderBeforeUnit(ruDays);
    task->SetReminderBeforeValue(1);
    task->UpdateReminderTime();
    TTMTask* done = AddTask("done");
    done->SetReminderEnabled(true);
    done->SetReminderDate(At(2024, 3, 1));
    done->UpdateReminderTime();
    // Cancelled after its reminder was set, then switched on again, with a date already passed:
    // the check below still does not remind it.
    done->SetStatus(tsCancelled);
    done->SetReminderEnabled(true);

    // One day before 12:00 on the 12th is 12:00 on the 11th, so the reminder fires; as an ordinary
    // task, it is then switched off.
    manager.CheckReminders(At(2024, 3, 11, 12, 0));
    EXPECT_EQ(reminders.events, (Events{"Remind report", "Done"}));
    EXPECT_FALSE(task->GetReminderEnabled());
}

TEST_F(TaskReminders, withoutListenerNothingIsChecked)
{
    // With no listener, CheckReminders does nothing and the reminder stays on.
    manager.SetReminderListener(nullptr);
    TTMTask* task = AddTask("a");
    task->SetReminderEnabled(true);
    task->SetReminderDate(At(2024, 3, 1));
    task->UpdateReminderTime();
    manager.CheckReminders(At(2024, 3, 10));
    EXPECT_TRUE(task->GetReminderEnabled());
    EXPECT_TRUE(reminders.events.empty());
}

} // namespace
} // namespace orlo::test
