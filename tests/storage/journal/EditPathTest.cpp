// No stored field changes unseen: every setter of the task record and of the small sections,
// called on a loaded model outside any edit, reaches the journal at once.
#include "JournalFixture.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMLines.h"
#include "model/tasks/TMTaskTypes.h"

namespace orlo::test {
namespace {

// One changed stored field: Name becomes the test's name, and Set changes task 9, or a category
// through the facade.
struct TFieldSetter {
    const char* Name;
    std::function<void(TTMFacade&, ITMTask&)> Set;
};

// Wraps one line of text in the line list that note setters take.
TTMLines Lines(const std::string& text)
{
    TTMLines lines;
    lines.push_back(text);
    return lines;
}

// Each entry flips its field between two values depending on the current one, so the setter always
// changes something whatever the database holds. For example, complete set to 40 becomes 41, and
// any other value becomes 40.
std::vector<TFieldSetter> TaskRecordSetters()
{
    return {
        {"name", [](TTMFacade&, ITMTask& t) { t.SetName(t.GetName() + " renamed"); }},
        {"note",
         [](TTMFacade&, ITMTask& t) {
             // With a rich note of its own: a load copies the plain note into an empty one.
             t.SetNoteRTF(Lines("{\\rtf1 kept}"));
             t.SetNote(Lines("a new note"));
         }},
        {"richNote", [](TTMFacade&, ITMTask& t) { t.SetNoteRTF(Lines("{\\rtf1 new}")); }},
        {"priority", [](TTMFacade&, ITMTask& t) { t.SetPriority(t.GetPriority() == prHigh ? prLow : prHigh); }},
        {"priorityUp", [](TTMFacade&, ITMTask& t) { t.GetPriority() == prUrgent ? t.PriorityDown() : t.PriorityUp(); }},
        {"hasDueDate", [](TTMFacade&, ITMTask& t) { t.SetHasDueDate(!t.GetHasDueDate()); }},
        {"dueDate", [](TTMFacade&, ITMTask& t) { t.SetDueDate(t.GetDueDate() + 3); }},
        {"done", [](TTMFacade&, ITMTask& t) { t.SetDone(!t.GetDone()); }},
        {"category",
         [](TTMFacade& f, ITMTask& t) {
             // Moves the task between the root's first two categories, so the database needs at
             // least two.
             ITMCategory* root = f.GetCategoryManager().GetRoot();
             t.SetCategory(t.GetCategory() == root->GetChild(0) ? root->GetChild(1) : root->GetChild(0));
         }},
        {"reminderEnabled", [](TTMFacade&, ITMTask& t) { t.SetReminderEnabled(!t.GetReminderEnabled()); }},
        {"reminderDate", [](TTMFacade&, ITMTask& t) { t.SetReminderDate(t.GetReminderDate() + 1); }},
        {"reminderTime", [](TTMFacade&, ITMTask& t) { t.SetReminderTime(t.GetReminderTime() + 0.125); }},
        {"reminderSound", [](TTMFacade&, ITMTask& t) { t.SetReminderSoundFile("bell.wav"); }},
        {"reminderEMail", [](TTMFacade&, ITMTask& t) { t.SetReminderEMail("me@example.org"); }},
        {"reminderShowMessage", [](TTMFacade&, ITMTask& t) { t.SetReminderShowMessage(!t.GetReminderShowMessage()); }},
        {"complete", [](TTMFacade&, ITMTask& t) { t.SetComplete(t.GetComplete() == 40 ? 41 : 40); }},
        {"status", [](TTMFacade&, ITMTask& t) { t.SetStatus(t.GetStatus() == tsWaiting ? tsOpen : tsWaiting); }},
        {"dateCreated", [](TTMFacade&, ITMTask& t) { t.SetDateCreated(t.GetDateCreated() - 5); }},
        {"dateOpened", [](TTMFacade&, ITMTask& t) { t.SetDateOpened(t.GetDateOpened() - 5); }},
        {"dateCompleted", [](TTMFacade&, ITMTask& t) { t.SetDateCompleted(t.GetDateCompleted() - 5); }},
        {"dateModified", [](TTMFacade&, ITMTask& t) { t.SetDateModified(t.GetDateModified() - 5); }},
        {"url", [](TTMFacade&, ITMTask& t) { t.SetURL("https://example.org/task"); }},
        {"recurrenceRules",
         [](TTMFacade&, ITMTask& t) {
             // Works on a copy of the rules, then sets the whole list back, so the change goes
             // through the task's own setter. FindByKind's result is used unchecked: task 9 must
             // already have a daily rule.
             ITMRecurrenceRuleList rules;
             rules.Assign(t.GetRecurrenceRules());
             ITMRecurrenceRule* daily = rules.FindByKind(rkDaily);
             daily->SetStart(daily->GetStart() + 2);
             t.SetRecurrenceRules(rules);
         }},
        {"recurrenceKind",
         [](TTMFacade&, ITMTask& t) { t.SetRecurrenceKind(t.GetRecurrenceKind() == rkWeekly ? rkDaily : rkWeekly); }},
        {"lastRecurrenceKind",
         [](TTMFacade&, ITMTask& t) {
             t.SetLastRecurrenceKind(t.GetLastRecurrenceKind() == rkWeekly ? rkDaily : rkWeekly);
         }},
        {"reminderKind",
         [](TTMFacade&, ITMTask& t) { t.SetReminderKind(t.GetReminderKind() == rmAt ? rmBefore : rmAt); }},
        {"reminderBeforeValue",
         [](TTMFacade&, ITMTask& t) { t.SetReminderBeforeValue(t.GetReminderBeforeValue() + 7); }},
        {"reminderBeforeUnit",
         [](TTMFacade&, ITMTask& t) {
             t.SetReminderBeforeUnit(t.GetReminderBeforeUnit() == ruDays ? ruHours : ruDays);
         }},
        {"alarmTime", [](TTMFacade&, ITMTask& t) { t.SetAlarmTime(t.GetAlarmTime() + 0.5); }},
        {"estimatedTime", [](TTMFacade&, ITMTask& t) { t.SetEstimatedTime(t.GetEstimatedTime() + 0.25); }},
        {"actualTime", [](TTMFacade&, ITMTask& t) { t.SetActualTime(t.GetActualTime() + 0.25); }},
        {"reminderFired",
         [](TTMFacade& f, ITMTask& t) {
             // Makes the reminder due one clock unit before now, so CheckReminder fires. What the
             // firing records on the task is the change under test.
             t.SetDone(false);
             t.SetReminderKind(rmAt);
             t.SetReminderEnabled(true);
             t.SetAlarmTime(f.GetServices().Clock.Now() - 1);
             ASSERT_TRUE(t.CheckReminder(f.GetServices().Clock.Now()));
         }},
        {"categoryName",
         [](TTMFacade& f, ITMTask&) { f.GetCategoryManager().GetRoot()->GetChild(0)->SetName("Renamed"); }},
        {"categoryImage",
         [](TTMFacade& f, ITMTask&) {
             // Category edits go through the category manager, not the task, but they must reach
             // the journal the same way.
             ITMCategory* category = f.GetCategoryManager().GetRoot()->GetChild(0);
             category->SetImageIndex(category->GetImageIndex() + 1);
         }},
    };
}

// Combines the journal fixture's database with one setter per test instance.
class StoredField : public JournalTest, public ::testing::WithParamInterface<TFieldSetter> {};

TEST_P(StoredField, setOutsideAnyEdit_reachesTheJournalAtOnce)
{
    // Holds the model's bytes after the edit, kept past the end of the first model's scope.
    std::vector<std::uint8_t> live;
    {
        // Opened read-write, so edits are journaled. Nothing is saved before the scope ends.
        TJournalModel model(database);
        ASSERT_TRUE(model.loaded);
        const std::vector<std::uint8_t> before = model.Bytes();
        GetParam().Set(model.facade, *model.facade.GetTaskManager().GetTask(9));
        live = model.Bytes();
        // Guards the test itself: a setter that leaves the bytes unchanged would pass the final
        // comparison without proving anything.
        ASSERT_NE(live, before) << "the setter changed nothing";
        EXPECT_TRUE(model.facade.CanUndo()) << "an edit of its own enters the history";
    }
    // A second opening rebuilds the model from the file and its journal. It matches the live bytes
    // only if the setter's change was written at once.
    TJournalModel model(database);
    const std::vector<std::uint8_t> loaded = model.Bytes();
    // Finds the first differing byte only for the failure message. The comparison itself is the
    // whole-vector check.
    std::size_t at = 0;
    while (at < loaded.size() && at < live.size() && loaded[at] == live[at])
        ++at;
    EXPECT_TRUE(loaded == live) << "the change was not journaled (first difference at byte " << at << ")";
}

// Test names come from the setter names, so a failure names the field.
INSTANTIATE_TEST_SUITE_P(Setters, StoredField, ::testing::ValuesIn(TaskRecordSetters()),
                         [](const auto& setter) { return std::string(setter.param.Name); });

} // namespace
} // namespace orlo::test
