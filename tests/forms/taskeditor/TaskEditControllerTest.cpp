/*
 * Tests TTMTaskEditController with its dialog replaced by a lambda that records each dialog's mode
 * and the name it was shown, then either cancels or lets Answer edit the data object. Each test
 * sets Answer before calling NewTask or EditTask. It then checks the resulting task, the undo
 * text, how often a note save was offered, and the recurrence defaults file in the fixture's
 * temporary folder.
 */
#include "TaskEditorFixture.h"
#include "controllers/taskedit/TMTaskEditController.h"
#include "model/core/TMDateTime.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"

namespace orlo::test {
namespace {

using TMode = TTMTaskEditController::TDialogMode;

// The edit controller with the dialog replaced by a script that changes the data object.
class TaskEditControllerTest : public TaskEditorFixture {
protected:
    TaskEditControllerTest()
    {
        // Mode and name are recorded before Answer is checked, so cancelled dialogs are counted
        // too. Returning false is how a cancel reaches the controller.
        controller.ShowDialog = [this](TTaskDataObject& data, TMode mode) {
            Modes.push_back(mode);
            Seen.push_back(data.Name);
            if (!Answer)
                return false;
            Answer(data);
            return true;
        };
        facade.Load(false); // the dialog's edits enter the history, as in the program
        controller.OfferNoteSave = [this] { ++NoteOffers; };
    }
    std::string DefaultsFile() const { return folder.File("Recurrence.dsk"); }

    // Base-class members such as facade and folder are built before this member, so the controller
    // gets a ready facade and a valid defaults path.
    TTMTaskEditController controller{facade, DefaultsFile()};
    std::function<void(TTaskDataObject&)> Answer; // none: the dialog is cancelled
    std::vector<TMode> Modes;
    std::vector<std::string> Seen;
    int NoteOffers = 0;
};

TEST_F(TaskEditControllerTest, newTaskConfirmedIsCreatedWithTheDialogsValuesAndSaved)
{
    ITMCategory* work = AddCategory("Work");
    Answer = [work](TTaskDataObject& data) {
        data.Name = "Pay rent";
        data.CategoryID = work->GetIDString();
        data.Priority = 3;
        data.URL = "https://example.org";
        data.NotePlain = {"line one", "line two"};
        data.ReminderEnabled = true;
        data.ReminderKind = 0;
        data.ReminderDate = EncodeDate(2023, 3, 16);
        // ReminderTime carries the date as well as the time, and the expected next alarm is
        // exactly this value: 16 March 2023 at 09:00.
        data.ReminderTime = EncodeDate(2023, 3, 16) + EncodeTime(9, 0, 0);
    };
    ITMTask* task = controller.NewTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(Modes, std::vector<TMode>{TMode::New});
    EXPECT_EQ(NoteOffers, 1);
    EXPECT_EQ(facade.GetHistory().UndoText(), "New task 'Pay rent'");
    EXPECT_EQ(task->GetName(), "Pay rent");
    EXPECT_EQ(task->GetCategory(), work);
    EXPECT_EQ(task->GetPriority(), 3);
    EXPECT_EQ(task->GetURL(), "https://example.org");
    EXPECT_EQ(task->GetNote(), (TTMLines{"line one", "line two"}));
    EXPECT_DOUBLE_EQ(task->GetNextAlarm(), EncodeDate(2023, 3, 16) + EncodeTime(9, 0, 0));
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 1u);
    // The defaults file is expected to exist after a confirmed new task, with no explicit save
    // call in the test.
    EXPECT_TRUE(std::filesystem::exists(DefaultsFile()));
}

TEST_F(TaskEditControllerTest, cancelledDialogsChangeNothing)
{
    // Answer is still empty here, so the first dialog is cancelled and NewTask returns null.
    EXPECT_EQ(controller.NewTask(), nullptr);
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 0u);

    Answer = [this](TTaskDataObject& data) {
        data.Name = "Original";
        data.CategoryID = root()->GetChild(0)->GetIDString();
    };
    ITMTask* task = controller.NewTask();
    ASSERT_NE(task, nullptr);
    const TDateTime modified = task->GetDateModified();
    Answer = nullptr;
    // The clock is advanced so that any write during the cancelled edit would change
    // GetDateModified.
    services.Clock.Current += 1;
    EXPECT_FALSE(controller.EditTask(task));
    EXPECT_EQ(Seen.back(), "Original"); // the dialog saw the task's values
    EXPECT_EQ(task->GetName(), "Original");
    EXPECT_EQ(task->GetDateModified(), modified);
    EXPECT_EQ(facade.GetHistory().UndoText(), "New task 'Original'");
    EXPECT_FALSE(controller.EditTask(nullptr));
    // There are three modes from two NewTask calls and one EditTask(task). The EditTask(nullptr)
    // call never reached the dialog.
    EXPECT_EQ(Modes.size(), 3u);
}

TEST_F(TaskEditControllerTest, confirmedRecurrenceBecomesTheNextNewTasksDefault)
{
    Answer = [this](TTaskDataObject& data) {
        data.Name = "Water the plants";
        data.CategoryID = root()->GetChild(0)->GetIDString();
        // ASSERT_NE inside this void lambda returns only from the lambda, and gtest then marks the
        // test as failed.
        auto* daily = dynamic_cast<TTMRecurrenceRuleDaily*>(data.RecurrenceRules.FindByKind(rkDaily));
        ASSERT_NE(daily, nullptr);
        daily->SetInterval(3);
        data.HasDueDate = true;
        data.RecurrenceKind = rkDaily;
        data.LastRecurrenceKind = rkDaily;
    };
    ASSERT_NE(controller.NewTask(), nullptr);

    int interval = 0;
    Answer = [&interval](TTaskDataObject& data) {
        interval = dynamic_cast<TTMRecurrenceRuleDaily*>(data.RecurrenceRules.FindByKind(rkDaily))->GetInterval();
        // This second dialog only reads the interval; whether the clear creates a task is not
        // checked.
        data.Name.clear();
    };
    controller.NewTask();
    // An interval of 3 shows that the daily rule confirmed in the first dialog was saved and
    // loaded as the next dialog's default.
    EXPECT_EQ(interval, 3);
}

TEST_F(TaskEditControllerTest, damagedDefaultsFileLeavesTheDefaultRules)
{
    // These bytes are not a readable defaults file, so the expected interval of 1 means the load
    // fell back to the default rules.
    test::WriteFileBytes(DefaultsFile(), {0xFF, 0x01, 0x02});
    int interval = 0;
    Answer = [&interval](TTaskDataObject& data) {
        interval = dynamic_cast<TTMRecurrenceRuleDaily*>(data.RecurrenceRules.FindByKind(rkDaily))->GetInterval();
    };
    controller.NewTask();
    EXPECT_EQ(interval, 1);
}

TEST_F(TaskEditControllerTest, unchangedReminderKeepsItsAlarmAndAChangedOneIsRecomputed)
{
    Answer = [this](TTaskDataObject& data) {
        data.Name = "Dentist";
        data.CategoryID = root()->GetChild(0)->GetIDString();
        data.ReminderEnabled = true;
        data.ReminderDate = EncodeDate(2023, 3, 16);
        data.ReminderTime = EncodeDate(2023, 3, 16) + EncodeTime(9, 0, 0);
    };
    ITMTask* task = controller.NewTask();
    ASSERT_NE(task, nullptr);
    const TDateTime snoozed = EncodeDate(2023, 3, 16) + EncodeTime(9, 30, 0);
    // This simulates a snooze, moving the alarm half an hour past the reminder time.
    task->SetAlarmTime(snoozed);

    // Only the name changes, so the reminder fields stay equal and the snoozed alarm is expected
    // to survive.
    Answer = [](TTaskDataObject& data) { data.Name = "Dentist at ten"; };
    ASSERT_TRUE(controller.EditTask(task));
    EXPECT_DOUBLE_EQ(task->GetNextAlarm(), snoozed);

    // A changed reminder time is expected to replace the snoozed 09:30 alarm with the new 10:00.
    // The undo text uses the name from the previous edit.
    Answer = [](TTaskDataObject& data) { data.ReminderTime = EncodeDate(2023, 3, 16) + EncodeTime(10, 0, 0); };
    ASSERT_TRUE(controller.EditTask(task));
    EXPECT_DOUBLE_EQ(task->GetNextAlarm(), EncodeDate(2023, 3, 16) + EncodeTime(10, 0, 0));
    EXPECT_EQ(facade.GetHistory().UndoText(), "Edit 'Dentist at ten'");
}

} // namespace
} // namespace orlo::test
