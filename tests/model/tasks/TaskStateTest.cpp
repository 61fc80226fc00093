/*
 * Tests the state rules of a single task against the fixture's settable clock. They cover the
 * defaults at creation, when the modification date is stamped, the priority bounds, and how
 * status, done and percent complete move together. They also cover the checkpoint dates, how the
 * recurrence kind affects done and the due date, and what Assign copies. Dates that come from
 * arithmetic on doubles are compared through Text rather than directly.
 */
#include "TaskTestFixture.h"

#include "model/recurrence/ITMRecurrenceRule.h"

namespace orlo::test {
namespace {

class TaskState : public TaskFixture {};

TEST_F(TaskState, newTaskHasTheDefaults)
{
    // The clock is set before AddTask so the creation, modification and once-rule dates all take
    // this exact moment.
    clock.Current = At(2024, 3, 10, 14, 25);
    TTMTask* task = AddTask("a");
    EXPECT_EQ(task->GetPriority(), prNormal);
    EXPECT_EQ(task->GetStatus(), tsCreated);
    EXPECT_EQ(task->GetComplete(), 0);
    EXPECT_FALSE(task->GetHasDueDate());
    EXPECT_FALSE(task->GetDone());
    EXPECT_FALSE(task->GetReminderEnabled());
    EXPECT_TRUE(task->GetReminderShowMessage());
    EXPECT_EQ(task->GetReminderBeforeValue(), 1);
    EXPECT_EQ(task->GetRecurrenceKind(), rkOnce);
    EXPECT_EQ(task->GetLastRecurrenceKind(), rkOnce);
    // A new task already holds six recurrence rules, and its once rule starts at the creation
    // moment.
    EXPECT_EQ(task->GetRecurrenceRules().GetCount(), 6u);
    EXPECT_EQ(task->GetRecurrenceRules().FindByKind(rkOnce)->GetStart(), clock.Current);
    // The reminder is split into a date part and a time part, so the 14:25 creation gives date
    // 2024-03-10 and a time that sums back to 14:25.
    EXPECT_EQ(task->GetReminderDate(), At(2024, 3, 10));
    EXPECT_EQ(Text(task->GetReminderDate() + task->GetReminderTime()), Text(clock.Current));
    EXPECT_EQ(task->GetDateCreated(), clock.Current);
    EXPECT_EQ(task->GetDateModified(), clock.Current);
    EXPECT_EQ(task->GetAlarmTime(), 0);
    EXPECT_EQ(task->GetTaskManager(), &manager);
}

// Each setter must stamp the modification date with the clock when it changes a value, and leave
// the date alone when the value is repeated.
TEST_F(TaskState, settersStampOnlyWhenTheValueChanges)
{
    TTMTask* task = AddTask("a");
    const TDateTime created = clock.Current;
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"priority", [&] { task->SetPriority(prHigh); }},
        {"url", [&] { task->SetURL("https://example.org"); }},
        {"note", [&] { task->SetNote({"line"}); }},
        {"estimated", [&] { task->SetEstimatedTime(1.5); }},
        {"has due date", [&] { task->SetHasDueDate(true); }},
        {"due date", [&] { task->SetDueDate(At(2024, 4, 1)); }},
        {"reminder e-mail", [&] { task->SetReminderEMail("a@example.org"); }},
        {"complete", [&] { task->SetComplete(40); }},
        {"priority up", [&] { task->PriorityUp(); }},
    };
    for (const auto& [name, set] : setters) {
        // The clock moves one hour before each call, so a fresh stamp can be told apart from the
        // previous one.
        clock.Current += 1.0 / 24;
        set();
        EXPECT_EQ(Text(task->GetDateModified()), Text(clock.Current)) << name;
        const TDateTime stamped = clock.Current;
        clock.Current += 1.0 / 24;
        // PriorityUp changes the priority on every call, so calling it again would stamp again; it
        // is the one setter not repeated.
        if (std::string(name) != "priority up")
            set(); // the same value again
        EXPECT_EQ(Text(task->GetDateModified()), Text(stamped)) << name << " again";
    }
    // Checkpoints, the rich-text note and the recurrence kind are stored without a stamp.
    const TDateTime modified = task->GetDateModified();
    // The clock moves a whole day so that any stamp from the next three calls would show up in the
    // check.
    clock.Current += 1;
    task->SetDateCreated(created - 1);
    task->SetNoteRTF({"{\\rtf1}"});
    task->SetRecurrenceKind(rkDaily);
    EXPECT_EQ(task->GetDateModified(), modified);
}

TEST_F(TaskState, priorityStopsAtItsEnds)
{
    TTMTask* task = AddTask("a");
    // Ten steps are more than the range in either direction, so priority must stop at prUrgent
    // going up and at prLowest going down.
    for (int i = 0; i < 10; ++i)
        task->PriorityUp();
    EXPECT_EQ(task->GetPriority(), prUrgent);
    for (int i = 0; i < 10; ++i)
        task->PriorityDown();
    EXPECT_EQ(task->GetPriority(), prLowest);
}

// Status, done and percent complete move together.
TEST_F(TaskState, statusDoneCompleteCoupling)
{
    // Each case sets a starting status and percentage, runs one action, then checks status,
    // percentage and done together.
    struct Case {
        const char* name;
        std::uint8_t status;
        std::int32_t complete;
        std::function<void(ITMTask&)> act;
        std::uint8_t expectedStatus;
        std::int32_t expectedComplete;
        bool expectedDone;
    };
    // Ok and Cancelled force 100 and done. Open keeps the percentage strictly between 0 and 100,
    // so 100 becomes 99, 0 becomes 1 and 50 stays. Created resets to 0. Undoing a done task always
    // gives Open at 1.
    const Case cases[] = {
        {"Ok on Created", tsCreated, 0, [](ITMTask& t) { t.SetStatus(tsOk); }, tsOk, 100, true},
        {"Cancelled", tsOpen, 30, [](ITMTask& t) { t.SetStatus(tsCancelled); }, tsCancelled, 100, true},
        {"Open with 100", tsWaiting, 100, [](ITMTask& t) { t.SetStatus(tsOpen); }, tsOpen, 99, false},
        {"Open with 0", tsWaiting, 0, [](ITMTask& t) { t.SetStatus(tsOpen); }, tsOpen, 1, false},
        {"Open keeps 50", tsWaiting, 50, [](ITMTask& t) { t.SetStatus(tsOpen); }, tsOpen, 50, false},
        {"Created resets", tsOpen, 60, [](ITMTask& t) { t.SetStatus(tsCreated); }, tsCreated, 0, false},
        {"Waiting keeps", tsOpen, 60, [](ITMTask& t) { t.SetStatus(tsWaiting); }, tsWaiting, 60, false},
        {"done marks Ok", tsWaiting, 20, [](ITMTask& t) { t.SetDone(true); }, tsOk, 100, true},
        {"undone Ok gives Open 1", tsOk, 100, [](ITMTask& t) { t.SetDone(false); }, tsOpen, 1, false},
        {"undone Cancelled gives Open 1", tsCancelled, 100, [](ITMTask& t) { t.SetDone(false); }, tsOpen, 1, false},
    };
    for (const Case& c : cases) {
        TTMTask* task = AddTask(c.name);
        // The status is set before the percentage so that the percentage each case starts from is
        // the one it names, not one derived from the status.
        task->SetStatus(c.status);
        task->SetComplete(c.complete);
        c.act(*task);
        EXPECT_EQ(task->GetStatus(), c.expectedStatus) << c.name;
        EXPECT_EQ(task->GetComplete(), c.expectedComplete) << c.name;
        EXPECT_EQ(task->GetDone(), c.expectedDone) << c.name;
    }
}

// Going straight from Created to Ok stamps both the opened and the completed date with the current
// clock, and switches the reminder off.
TEST_F(TaskState, okOnCreatedStampsOpenedAndCompletedAndSwitchesTheReminderOff)
{
    TTMTask* task = AddTask("a");
    task->SetReminderEnabled(true);
    clock.Current = At(2024, 3, 11, 8, 0);
    task->SetStatus(tsOk);
    EXPECT_EQ(task->GetDateOpened(), clock.Current);
    EXPECT_EQ(task->GetDateCompleted(), clock.Current);
    EXPECT_FALSE(task->GetReminderEnabled());

    // The clock is still at 2024-03-11 08:00, so leaving Created for Waiting stamps that moment as
    // the opened date. The later Open on 03-12 keeps it.
    TTMTask* waiting = AddTask("b");
    waiting->SetStatus(tsWaiting);
    clock.Current = At(2024, 3, 12, 8, 0);
    waiting->SetStatus(tsOpen); // opening from another status than Created keeps the date
    EXPECT_EQ(waiting->GetDateOpened(), At(2024, 3, 11, 8, 0));
}

TEST_F(TaskState, recurrenceKindClearsDone)
{
    // Setting a recurrence kind on a done task clears done and leaves the status Open.
    TTMTask* task = AddTask("a");
    task->SetDone(true);
    task->SetRecurrenceKind(rkWeekly);
    EXPECT_FALSE(task->GetDone());
    EXPECT_EQ(task->GetStatus(), tsOpen);
}

// For a once task the due date is stored as the start of its once rule, so SetDueDate moves that
// rule.
TEST_F(TaskState, dueDateOfANonRecurringTaskIsItsOnceRule)
{
    TTMTask* task = AddTask("a");
    task->SetDueDate(At(2024, 5, 1, 17, 0));
    EXPECT_EQ(task->GetRecurrenceRules().FindByKind(rkOnce)->GetStart(), At(2024, 5, 1, 17, 0));
    EXPECT_EQ(Text(task->GetDueDate()), Text(At(2024, 5, 1, 17, 0)));

    // A recurring task's due date comes from its rule; SetDueDate leaves the rule alone.
    ITMRecurrenceRule* daily = task->GetRecurrenceRules().FindByKind(rkDaily);
    // The daily rule starts on 06-01 09:00. While the kind is daily, the due date reads from that
    // rule, and SetDueDate with 07-01 changes nothing visible.
    daily->SetStart(At(2024, 6, 1, 9, 0));
    task->SetRecurrenceKind(rkDaily);
    task->SetDueDate(At(2024, 7, 1));
    EXPECT_EQ(Text(task->GetDueDate()), Text(At(2024, 6, 1, 9, 0)));
    // Back on kind once, the due date is the once rule's 05-01 17:00, so the 07-01 call made while
    // daily left no trace.
    task->SetRecurrenceKind(rkOnce);
    EXPECT_EQ(Text(task->GetDueDate()), Text(At(2024, 5, 1, 17, 0)));
    // Kind once again: the stored due date differs from the once rule's start, so it is set.
    task->SetDueDate(At(2024, 7, 1));
    EXPECT_EQ(Text(task->GetDueDate()), Text(At(2024, 7, 1)));
}

// Assign copies every field, including name, created date, category and recurrence rules; only the
// ID string stays the copy's own.
TEST_F(TaskState, assignCopiesEverythingButIdentity)
{
    TTMTask* source = AddTask("source");
    source->SetURL("file:///a");
    source->SetHasDueDate(true);
    source->SetDueDate(At(2024, 4, 2, 10, 0));
    source->SetNote({"n1", "n2"});
    source->SetNoteRTF({"{\\rtf1 x}"});
    source->SetPriority(prHighest);
    source->SetReminderEnabled(true);
    source->SetReminderKind(rmBefore);
    source->SetReminderBeforeUnit(ruHours);
    source->SetReminderBeforeValue(3);
    source->SetReminderSoundFile("ding.wav");
    source->SetReminderEMail("a@example.org");
    source->SetStatus(tsWaiting);
    source->SetComplete(45);
    source->SetEstimatedTime(2);
    source->SetActualTime(1);
    source->SetLastRecurrenceKind(rkMonthly);
    // Changing the daily rule's repeat count makes the source's rules differ from the defaults, so
    // IsEqual proves that the rules were really copied.
    source->GetRecurrenceRules().FindByKind(rkDaily)->SetRepeatCount(4);

    TTMTask* copy = AddTask("copy");
    copy->Assign(*source);
    EXPECT_NE(copy->GetIDString(), source->GetIDString());
    EXPECT_EQ(copy->GetName(), "source");
    EXPECT_EQ(copy->GetURL(), "file:///a");
    EXPECT_EQ(copy->GetDueDate(), source->GetDueDate());
    EXPECT_EQ(copy->GetNote(), source->GetNote());
    EXPECT_EQ(copy->GetNoteRTF(), source->GetNoteRTF());
    EXPECT_EQ(copy->GetPriority(), prHighest);
    // Three hours before, in days: 3 / 24 = 0.125.
    EXPECT_EQ(copy->GetReminderBeforeSpan(), 3.0 / 24);
    EXPECT_EQ(copy->GetReminderSoundFile(), "ding.wav");
    EXPECT_EQ(copy->GetReminderEMail(), "a@example.org");
    EXPECT_EQ(copy->GetStatus(), tsWaiting);
    EXPECT_EQ(copy->GetComplete(), 45);
    EXPECT_EQ(copy->GetEstimatedTime(), 2);
    EXPECT_EQ(copy->GetActualTime(), 1);
    EXPECT_EQ(copy->GetCategory(), category);
    EXPECT_EQ(copy->GetLastRecurrenceKind(), rkMonthly);
    EXPECT_TRUE(copy->GetRecurrenceRules().IsEqual(source->GetRecurrenceRules()));
    EXPECT_EQ(copy->GetDateCreated(), source->GetDateCreated());
}

} // namespace
} // namespace orlo::test
