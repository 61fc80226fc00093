// The reminder window and its controller over an in-memory database with a settable clock;
// the listener's sound, mail and notification hooks recorded; the hot keys' key table.

#include <QDBusConnection>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "TestDoubles.h"
#include "forms/reminders/FrmReminder.h"
#include "forms/reminders/Reminders.h"
#include "forms/reminders/TMReminderController.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"
#include "platform/DesktopNotifier.h"
#include "platform/GlobalHotKeys.h"

namespace orlo::test {
namespace {

// One e-mail as the QueueMail hook received it: the recipient text, the subject and the body
// lines. Tests compare what the listener built without sending anything.
struct TMail {
    std::string To, Subject;
    std::vector<std::string> Lines;
};

// Fixture: a facade over a memory store, driven by the test services' settable clock, with a
// TReminders listener whose hooks only record into the fields below. Tests add tasks with AddTask
// and move time with Tick. They then read the window rows, the recorded mails, sounds and
// counters, and the undo text.
class RemindersTest : public ::testing::Test {
protected:
    RemindersTest()
    {
        // The clock starts at 10:00:30 on the day every test uses, so an alarm set for 10:00 is
        // already due when a test first ticks at 10:00:30.
        services.Clock.Current = At(2024, 3, 10, 10, 0, 30);
        facade.SetStream(std::make_unique<TMemoryStore>());
        facade.Load(false); // every edit from here on enters the history, as in the program
        // The first child of the root is the category a new database comes with. AddTask puts
        // every task there, and the expected mail subjects start with its name.
        category = facade.GetCategoryManager().GetRoot()->GetChild(0);
        // Every hook captures this, so each one writes into fields of the fixture that holds the
        // listener.
        TReminderSetup setup{
            .Kernel = facade,
            .QueueMail =
                [this](const std::string& to, const std::string& subject, const std::vector<std::string>& lines) {
                    mails.push_back({to, subject, lines});
                },
            .SendQueuedMail = [this] { ++sends; },
            .ShowNotifications = [this] { return notificationsOn; },
            .EditTask = [this](ITMTask* task) { edited.push_back(task->GetName()); },
            .OfferNoteSave = [this] { ++noteOffers; },
            .PlaySound = [this](const std::string& file) { sounds.push_back(file); }};
        // No bus: notifications go nowhere, and nothing waits for them.
        reminders = std::make_unique<TReminders>(std::move(setup), QDBusConnection(QStringLiteral("no bus")));
    }

    // Builds a task with an enabled "At" reminder due at alarm, all inside one update bracket, and
    // announces it with NotifyAdded. Passing false for showMessage gives a task that still mails
    // and plays but is kept out of the window.
    ITMTask* AddTask(const std::string& name, TDateTime alarm, bool showMessage = true)
    {
        TTMUpdateBracket bracket(facade);
        ITMTask* task = manager.NewTask();
        task->SetName(name);
        task->SetCategory(category);
        task->SetReminderKind(rmAt);
        task->SetReminderEnabled(true);
        task->SetReminderShowMessage(showMessage);
        task->SetAlarmTime(alarm);
        manager.NotifyAdded(task);
        return task;
    }

    // The clock is set before the check, so whatever the listener reads from it (a snooze
    // interval, for one) starts from the same moment that was checked.
    void Tick(TDateTime now)
    {
        services.Clock.Current = now;
        manager.CheckReminders(now);
    }

    TFrmReminder& Window() { return reminders->Controller().Window(); }
    // Reads the name column of each row, top to bottom, so a test can compare both the listed
    // tasks and their order with one QStringList.
    QStringList Names()
    {
        QStringList names;
        for (int row = 0; row < Window().RowCount(); ++row)
            names << Window().Table().item(row, TFrmReminder::ColName)->text();
        return names;
    }

    TTestServices services;
    // Member order matters: services, then this view of it, then the facade built on the view,
    // then the manager reference taken from the facade.
    TTMServices servicesView = services.Get();
    TTMFacade facade{servicesView};
    ITMTaskManager& manager = facade.GetTaskManager();
    ITMCategory* category = nullptr;
    std::vector<TMail> mails;
    std::vector<std::string> sounds, edited;
    int sends = 0;
    int noteOffers = 0;
    // The edit the user would undo next: each button is one edit of its own.
    std::string LastEdit() const { return facade.GetHistory().UndoText(); }
    // The ShowNotifications hook reads this flag at the moment it is called, so a test can change
    // it before a Tick.
    bool notificationsOn = true;
    // Declared last, so it is destroyed first: before the vectors and counters its hooks write to,
    // and before the facade it listens on.
    std::unique_ptr<TReminders> reminders;
};

// An alarm at 10:00 checked at 10:00:30 fires. The task is listed and the window shown, the alarm
// time drops to 0 and the reminder is switched off. One mail is queued and sent, and the sound
// hook gets the file even though no such file exists.
TEST_F(RemindersTest, anAtReminderFiresOnceAndIsConsumed)
{
    ITMTask* task = AddTask("Call the bank", At(2024, 3, 10, 10, 0));
    task->SetReminderEMail("me@example.org");
    task->SetNote({"Line one", "Line two"});
    task->SetReminderSoundFile("/nowhere/ding.wav");

    Tick(At(2024, 3, 10, 10, 0, 30));
    EXPECT_EQ(Names(), QStringList{"Call the bank"});
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(task->GetAlarmTime(), 0);
    EXPECT_FALSE(task->GetReminderEnabled());
    ASSERT_EQ(mails.size(), 1U);
    EXPECT_EQ(mails[0].To, "me@example.org");
    // Without a due date the subject ends in "(Due on: )" with nothing between the colon and the
    // bracket. The category name and task name are joined by one backslash.
    EXPECT_EQ(mails[0].Subject, "Reminder: " + category->GetName() + "\\Call the bank (Due on: )");
    EXPECT_EQ(mails[0].Lines, (std::vector<std::string>{"Line one", "Line two"}));
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"/nowhere/ding.wav"});

    // A minute later nothing is due any more, because the alarm was consumed on firing. So no
    // second mail or sound comes, and the row stays.
    Tick(At(2024, 3, 10, 10, 1, 30));
    EXPECT_EQ(Names(), QStringList{"Call the bank"});
    EXPECT_EQ(mails.size(), 1U);
    EXPECT_EQ(sounds.size(), 1U);
}

// With no e-mail and no sound file set, both hooks stay silent, but the row is still listed.
TEST_F(RemindersTest, aTaskWithoutAddressesOrSoundQueuesNothingAndPlaysNothing)
{
    AddTask("Quiet", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    EXPECT_TRUE(mails.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(Names(), QStringList{"Quiet"});
}

TEST_F(RemindersTest, theMailSubjectNamesTheDueDate)
{
    ITMTask* task = AddTask("Report", At(2024, 3, 10, 10, 0));
    task->SetHasDueDate(true);
    task->SetDueDate(At(2024, 3, 11, 9, 0));
    // Two addresses in one field still give a single queued mail, as the size check below shows.
    task->SetReminderEMail("a@example.org, b@example.org");
    Tick(At(2024, 3, 10, 10, 0, 30));
    ASSERT_EQ(mails.size(), 1U);
    EXPECT_EQ(mails[0].Subject,
              "Reminder: " + category->GetName() + "\\Report (Due on: " + task->GetDueDateText() + ")");
    // Guards against the subject check passing only because both sides had empty date text.
    EXPECT_FALSE(task->GetDueDateText().empty());
}

// Both alarms are due by 10:00:30, so one Tick lists them in the order they were added. The window
// focuses the last row, which is why Previous is enabled and Next is not.
TEST_F(RemindersTest, twoTasksInOneMinuteGiveTwoOfTwoWithTheButtonsStates)
{
    AddTask("First", At(2024, 3, 10, 10, 0));
    AddTask("Second", At(2024, 3, 10, 10, 0, 20));
    Tick(At(2024, 3, 10, 10, 0, 30));

    EXPECT_EQ(Names(), (QStringList{"First", "Second"}));
    EXPECT_EQ(Window().Counter().text(), "2 of 2");
    EXPECT_TRUE(Window().PreviousButton().isEnabled());
    EXPECT_FALSE(Window().NextButton().isEnabled());
    for (QPushButton* button : {&Window().EditButton(), &Window().DeleteButton(), &Window().CheckButton()})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();

    // Moving to row one of two flips both navigation buttons.
    QTest::mouseClick(&Window().PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(Window().Counter().text(), "1 of 2");
    EXPECT_FALSE(Window().PreviousButton().isEnabled());
    EXPECT_TRUE(Window().NextButton().isEnabled());
}

// Two hours from the clock's 10:00:30 gives an alarm at 12:00:30. Snoozing re-enables the
// reminder, removes the row, hides the window and records one undoable edit.
TEST_F(RemindersTest, snoozingInTwoHoursFiresAgainTwoHoursLater)
{
    ITMTask* task = AddTask("Stretch", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    Window().ChooseAt(false);
    Window().SetInterval(2, TFrmReminder::Hours);
    QTest::mouseClick(&Window().SnoozeButton(), Qt::LeftButton);

    EXPECT_TRUE(task->GetReminderEnabled());
    EXPECT_EQ(task->GetReminderKind(), rmAt);
    EXPECT_NEAR(task->GetAlarmTime(), At(2024, 3, 10, 12, 0, 30), 1e-9);
    EXPECT_EQ(Window().RowCount(), 0);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(reminders->Controller().Count(), 0);
    EXPECT_EQ(LastEdit(), "Snooze the reminder of 'Stretch'");

    // 11:59 is still before the new alarm, so nothing is listed; 12:00:30 reaches it.
    Tick(At(2024, 3, 10, 11, 59));
    EXPECT_EQ(Window().RowCount(), 0);
    Tick(At(2024, 3, 10, 12, 0, 30));
    EXPECT_EQ(Names(), QStringList{"Stretch"});
    EXPECT_TRUE(Window().isVisible());
}

// 9:59 lies before the clock's 10:00:30, so the snooze is refused. The row stays, the alarm stays
// 0, and the last undo text is still the one left by firing, so no edit was recorded.
TEST_F(RemindersTest, snoozingAtAMomentInThePastDoesNothing)
{
    ITMTask* task = AddTask("Late", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    Window().ChooseAt(true);
    Window().SetAtMoment(QDateTime(QDate(2024, 3, 10), QTime(9, 59)));
    QTest::mouseClick(&Window().SnoozeButton(), Qt::LeftButton);

    EXPECT_EQ(Names(), QStringList{"Late"});
    EXPECT_EQ(task->GetAlarmTime(), 0);
    EXPECT_FALSE(task->GetReminderEnabled());
    EXPECT_EQ(LastEdit(), "Reminder of 'Late'");

    // One in the future is taken.
    Window().SetAtMoment(QDateTime(QDate(2024, 3, 11), QTime(8, 15)));
    QTest::mouseClick(&Window().SnoozeButton(), Qt::LeftButton);
    EXPECT_EQ(Text(task->GetAlarmTime()), Text(At(2024, 3, 11, 8, 15)));
    EXPECT_EQ(Window().RowCount(), 0);
}

// The editors are found by object name. The At choice enables the date editor and disables the
// interval editor, and the other choice does the reverse.
TEST_F(RemindersTest, theDateAndIntervalEditorsFollowTheRadioChoice)
{
    AddTask("A", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    auto* date = Window().findChild<QWidget*>("deAtDate");
    auto* interval = Window().findChild<QWidget*>("seInterval");
    ASSERT_TRUE(date && interval);
    Window().ChooseAt(false);
    EXPECT_FALSE(date->isEnabled());
    EXPECT_TRUE(interval->isEnabled());
    Window().ChooseAt(true);
    EXPECT_TRUE(date->isEnabled());
    EXPECT_FALSE(interval->isEnabled());
}

TEST_F(RemindersTest, closingTheWindowDropsItsRowsForGood)
{
    AddTask("One", At(2024, 3, 10, 10, 0));
    AddTask("Two", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    Window().ChooseAt(false);
    Window().SetInterval(7, TFrmReminder::Days);
    // Close empties every row rather than only the current one.
    QTest::mouseClick(&Window().CloseButton(), Qt::LeftButton);

    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(reminders->Controller().Count(), 0);
    EXPECT_EQ(Window().RowCount(), 0);
    EXPECT_TRUE(Window().Counter().text().isEmpty());
    EXPECT_TRUE(Window().DueText().text().isEmpty());
    // The interval editor goes back to 1 minute, which is 1/1440 of a day, while the
    // At-or-interval choice keeps its value.
    EXPECT_NEAR(Window().IntervalDays(), 1.0 / 1440.0, 1e-12); // 1 "Minutes" again
    EXPECT_FALSE(Window().AtChosen()); // the choice stays

    // Both alarms were consumed on firing, so the closed rows do not come back on the next check.
    Tick(At(2024, 3, 10, 10, 1, 30));
    EXPECT_EQ(Window().RowCount(), 0);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(RemindersTest, escapeClosesTheWindowToo)
{
    AddTask("One", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    // Escape takes the same path as the Close button.
    QTest::keyClick(&Window(), Qt::Key_Escape);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(reminders->Controller().Count(), 0);
}

TEST_F(RemindersTest, aTaskRemindedAgainWhileListedIsNotAddedTwice)
{
    ITMTask* task = AddTask("Twice", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    // Re-arming the alarm while the row is still listed makes the task fire again at 10:01:30, but
    // the controller keeps one row for it.
    task->SetReminderEnabled(true);
    task->SetAlarmTime(At(2024, 3, 10, 10, 1));
    Tick(At(2024, 3, 10, 10, 1, 30));
    EXPECT_EQ(Names(), QStringList{"Twice"});
    EXPECT_EQ(reminders->Controller().Count(), 1);
    // Listed by identity text whatever its letter case.
    reminders->Controller().Add(task);
    EXPECT_EQ(Window().RowCount(), 1);
}

// A daily rule starting at 10:00, with a due date, makes the task recurring.
TEST_F(RemindersTest, checkOnARecurringTaskMovesItToItsNextOccurrence)
{
    ITMTask* task = AddTask("Water the plants", At(2024, 3, 10, 10, 0));
    {
        TTMUpdateBracket bracket(facade);
        task->SetHasDueDate(true);
        ITMRecurrenceRule* daily = task->GetRecurrenceRules().FindByKind(rkDaily);
        daily->SetStart(At(2024, 3, 10, 10, 0));
        task->SetRecurrenceKind(rkDaily);
        manager.NotifyChanged(task);
    }
    const TDateTime before = task->GetDueDate();
    Tick(At(2024, 3, 10, 10, 0, 30));
    ASSERT_EQ(Names(), QStringList{"Water the plants"});
    // Check on a recurring task offers the note save once. It leaves the task not done and moves
    // its due date past the one read before firing. The task was the only row, so the window
    // hides.
    QTest::mouseClick(&Window().CheckButton(), Qt::LeftButton);

    EXPECT_EQ(noteOffers, 1);
    EXPECT_FALSE(task->GetDone());
    EXPECT_GT(task->GetDueDate(), before);
    EXPECT_EQ(Window().RowCount(), 0);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(RemindersTest, checkMarksAPlainTaskDoneAndKeepsTheOtherRow)
{
    ITMTask* first = AddTask("First", At(2024, 3, 10, 10, 0));
    AddTask("Second", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    // FocusRow(0) picks First, so Check acts on it and not on the last row.
    Window().FocusRow(0);
    QTest::mouseClick(&Window().CheckButton(), Qt::LeftButton);
    EXPECT_TRUE(first->GetDone());
    EXPECT_EQ(LastEdit(), "Tick 'First' done");
    // Only the checked row goes; the window stays open with the counter renumbered.
    EXPECT_EQ(Names(), QStringList{"Second"});
    EXPECT_EQ(Window().Counter().text(), "1 of 1");
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(RemindersTest, deleteAsksAndRemovesTheRowOnlyWhenTheTaskWent)
{
    AddTask("Keep me", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    // The test prompt uses one answer per question it is asked. No keeps the task, the row and the
    // undo text; Yes deletes the task, and then its row.
    services.Prompt.Answers = {false};
    QTest::mouseClick(&Window().DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(services.Prompt.Questions.size(), 1U);
    EXPECT_EQ(Names(), QStringList{"Keep me"});
    EXPECT_EQ(manager.GetCount(), 1U);
    EXPECT_EQ(LastEdit(), "Reminder of 'Keep me'");

    services.Prompt.Answers = {true};
    QTest::mouseClick(&Window().DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(manager.GetCount(), 0U);
    EXPECT_EQ(Window().RowCount(), 0);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(RemindersTest, editOpensTheTaskEditorAndKeepsTheRow)
{
    ITMTask* task = AddTask("Edit me", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    // The note is changed before Edit is pressed, yet the window shows the new text afterwards. So
    // the row reflects the task's current note once Edit returns.
    task->SetNote({"changed in the editor"});
    QTest::mouseClick(&Window().EditButton(), Qt::LeftButton);
    EXPECT_EQ(edited, std::vector<std::string>{"Edit me"});
    EXPECT_EQ(Names(), QStringList{"Edit me"});
    EXPECT_EQ(Window().Note().toPlainText(), "changed in the editor");
}

TEST_F(RemindersTest, aTaskDeletedElsewhereStaysListedAndItsActionsDoNothing)
{
    ITMTask* task = AddTask("Gone", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    {
        TTMUpdateBracket bracket(facade);
        // The task is deleted straight through the manager, not from the window.
        manager.DeleteTask(manager.IndexOf(task->GetIDString()), false);
    }
    EXPECT_EQ(Names(), QStringList{"Gone"});
    QTest::mouseClick(&Window().CheckButton(), Qt::LeftButton);
    QTest::mouseClick(&Window().EditButton(), Qt::LeftButton);
    EXPECT_EQ(Names(), QStringList{"Gone"});
    EXPECT_TRUE(edited.empty());
    // The row keeps the name, but the controller no longer finds a task behind it, so Check and
    // Edit above had nothing to act on.
    EXPECT_EQ(reminders->Controller().Task(0), nullptr);
}

TEST_F(RemindersTest, withoutShowMessageTheTaskPlaysAndMailsButStaysOutOfTheWindow)
{
    ITMTask* task = AddTask("Silent window", At(2024, 3, 10, 10, 0), false);
    task->SetReminderEMail("me@example.org");
    task->SetReminderSoundFile("ding.wav");
    Tick(At(2024, 3, 10, 10, 0, 30));
    EXPECT_EQ(mails.size(), 1U);
    EXPECT_EQ(sounds.size(), 1U);
    EXPECT_EQ(Window().RowCount(), 0);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(RemindersTest, theNotificationsDoneActionMarksTheTaskDone)
{
    ITMTask* task = AddTask("From the desktop", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    // The id is passed in lower case and the task is still found.
    reminders->NotificationAction(QString::fromStdString(task->GetIDString()).toLower(),
                                  QString::fromLatin1(TDesktopNotifier::DoneAction));
    EXPECT_TRUE(task->GetDone());
    EXPECT_EQ(Window().RowCount(), 0);
}

TEST_F(RemindersTest, theNotificationsSnoozeActionRemindsInTenMinutes)
{
    ITMTask* task = AddTask("Later", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30));
    reminders->NotificationAction(QString::fromStdString(task->GetIDString()),
                                  QString::fromLatin1(TDesktopNotifier::SnoozeAction));
    EXPECT_TRUE(task->GetReminderEnabled());
    // The snooze action adds ten minutes to the clock's 10:00:30, giving 10:10:30.
    EXPECT_NEAR(task->GetAlarmTime(), At(2024, 3, 10, 10, 10, 30), 1e-9);
    EXPECT_EQ(Window().RowCount(), 0);
    // An id that names no task is ignored; the test only needs this call to return.
    reminders->NotificationAction(QStringLiteral("not a task"), QString::fromLatin1(TDesktopNotifier::DoneAction));
}

TEST_F(RemindersTest, theListenerLeavesTheTaskManagerWhenItGoes)
{
    // The listener is registered with the manager while it exists and is removed when it is
    // destroyed. After that, a due alarm is checked with no one to tell.
    EXPECT_EQ(manager.GetReminderListener(), reminders.get());
    reminders.reset();
    EXPECT_EQ(manager.GetReminderListener(), nullptr);
    AddTask("No listener", At(2024, 3, 10, 10, 0));
    Tick(At(2024, 3, 10, 10, 0, 30)); // nothing to tell, nothing fails
}

TEST(GlobalHotKeys, keysMapToTheirX11Symbols)
{
    // Qt keys paired with the symbol KeySymOf must return. Letters come out lower case, and an
    // unknown key gives 0.
    const struct {
        Qt::Key Key;
        std::uint32_t Sym;
    } cases[] = {{Qt::Key_A, 'a'},      {Qt::Key_S, 's'},       {Qt::Key_5, '5'},     {Qt::Key_F1, 0xffbe},
                 {Qt::Key_F12, 0xffc9}, {Qt::Key_Home, 0xff50}, {Qt::Key_Space, ' '}, {Qt::Key_Delete, 0xffff},
                 {Qt::Key_Comma, ','},  {Qt::Key_unknown, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TGlobalHotKeys::KeySymOf(c.Key), c.Sym) << c.Key;
}

TEST(GlobalHotKeys, outsideAnX11SessionNothingIsGrabbed)
{
    // The tests run on the offscreen platform.
    EXPECT_FALSE(TGlobalHotKeys::IsSupported());
    TGlobalHotKeys keys;
    // With no X11 session, registering a key sequence yields 0.
    EXPECT_EQ(keys.Register({{QKeySequence(QStringLiteral("Ctrl+Alt+S")), [] {}}}), 0);
}

} // namespace
} // namespace orlo::test
