/*
 * Tests the task dialog through TaskEditorFixture, whose helpers build a task data object, open
 * the form in New or Edit mode, collect shown messages, script the recurrence wizard and add
 * categories. Most tests change controls, call ActionOk and read back the data object or the
 * placement file, where the form keeps what a new task remembers. Covered here: pages and
 * defaults, where a new task's category comes from, the order of validation with its page and
 * focus, the status/complete link, the shared note editors, the recurrence switch, reminder
 * controls, remembered settings, accessible names, note formatting, the category drop-down and the
 * sound buttons. A closing test covers the sound player alone.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include "TaskEditorFixture.h"
#include "controllers/notes/RichEditController.h"
#include "forms/categories/FrmCategoryTree.h"
#include "platform/SoundPlayer.h"
#include "forms/taskeditor/TaskCategoryBox.h"
#include "controllers/framework/DateConversion.h"
#include "model/core/TMDateTime.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/filters/TMFilterKeys.h"
#include "model/filters/TMFilterManager.h"
#include "widgets/editors/OptionalDateTimeEdit.h"

namespace orlo::test {
namespace {

using TMode = TFrmBaseEdit::TMode;

// An empty subclass that gives these tests their own suite name.
class FrmTaskTest : public TaskEditorFixture {};

// A new task shows five pages in this order and opens on General. It starts with Normal priority
// and Created status, and OK is disabled since nothing is modified yet.
TEST_F(FrmTaskTest, captionAndPagesOfBothModes)
{
    auto data = NewData();
    auto created = Open(TMode::New, *data);
    EXPECT_EQ(created->windowTitle(), QStringLiteral("Create Task"));
    ASSERT_EQ(created->Pages()->count(), 5);
    const QStringList pages = {"General", "Reminder", "Hyperlink", "Note", "Info"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(created->Pages()->tabText(i), pages[i]);
    EXPECT_EQ(created->Pages()->currentIndex(), 0);
    EXPECT_EQ(created->PriorityBox()->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(created->StatusBox()->currentText(), QStringLiteral("Created"));
    EXPECT_EQ(created->BeforeValueSpin()->maximum(), 10000000);
    EXPECT_EQ(created->NameEdit()->accessibleName(), QStringLiteral("Task"));
    EXPECT_FALSE(created->OkButton()->isEnabled());
    auto edited = Open(TMode::Edit, *data);
    EXPECT_EQ(edited->windowTitle(), QStringLiteral("Edit Task"));
}

// Where a new task's category comes from when the user chooses none.
TEST_F(FrmTaskTest, newTaskCategoryComesFromFilterStoredValueOrFirstCategory)
{
    // Both are added after the database's own category, so root child 0 stays the first top-level
    // category.
    ITMCategory* work = AddCategory("Work");
    ITMCategory* home = AddCategory("Home");
    const ITMCategory* first = root()->GetChild(0);
    struct TCase {
        const char* label;
        const ITMCategory* stored;
        const ITMCategory* filtered;
        const ITMCategory* expected;
    };
    // Precedence, from the lowest: the first category, then the stored one, then the category in
    // the filter.
    const TCase cases[] = {
        {"nothing stored: the first top-level category", nullptr, nullptr, first},
        {"the stored category", work, nullptr, work},
        {"the filtered category wins over the stored one", work, home, home},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Removing the file for each case keeps a category stored by the previous case out of this
        // one.
        QFile::remove(PlacementFile());
        if (c.stored != nullptr) {
            QSettings settings(PlacementFile(), QSettings::IniFormat);
            // The stored category is kept as its id under History/Category.
            settings.setValue("History/Category", IdOf(c.stored));
        }
        // The Category condition of the filter manager's work item. It is emptied before and after
        // each case so one case's filter does not carry into the next.
        auto* condition = dynamic_cast<TTMFilterItemField_Array*>(
            facade.GetFilterManager().WorkItem()->FindField(FilterKey::Category));
        ASSERT_NE(condition, nullptr);
        condition->Clear();
        if (c.filtered != nullptr)
            condition->AddItem(c.filtered->GetIDString(), c.filtered->GetName());
        auto data = NewData();
        auto form = Open(TMode::New, *data);
        form->NameEdit()->setText("only a name");
        // OK with only a name is accepted with no message, so the category is filled in without
        // the user choosing one.
        form->ActionOk();
        EXPECT_TRUE(Messages.empty());
        EXPECT_TRUE(form->Accepted());
        EXPECT_EQ(data->CategoryID, c.expected->GetIDString());
        condition->Clear();
    }
}

TEST_F(FrmTaskTest, newTaskWithOnlyANameNeedsACategoryWhenThereIsNone)
{
    // With every top-level category gone there is nothing to fall back on, so validation asks for
    // one and switches to General, page 0.
    while (root()->GetChildCount() > 0)
        root()->DeleteChild(0);
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    form->show();
    form->NameEdit()->setText("only a name");
    form->ActionOk();
    EXPECT_EQ(Messages, std::vector<std::string>{"You must select 'Category'"});
    EXPECT_FALSE(form->Accepted());
    EXPECT_EQ(form->Pages()->currentIndex(), 0);
}

TEST_F(FrmTaskTest, validationMessagesInOrderWithTheirPageAndControl)
{
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    form->show();
    // Starting on Info, page 4, shows the form switching back to the page of the failing control.
    form->Pages()->setCurrentIndex(4);
    // The checks run in this order, one message per OK: name, reminder date, reminder time, sound
    // file, due date. Each failure switches to the failing control's page and focuses the control.
    form->ActionOk();
    EXPECT_EQ(Messages.back(), "You must fill 'Name'");
    EXPECT_EQ(form->Pages()->currentIndex(), 0);

    form->NameEdit()->setText("Call the plumber");
    form->ReminderCheck()->setChecked(true);
    form->ReminderAtButton()->setChecked(true);
    form->ReminderDateEdit()->Clear();
    form->ActionOk();
    EXPECT_EQ(Messages.back(), "You must fill 'Reminder Date'");
    EXPECT_EQ(form->Pages()->currentWidget()->objectName(), QStringLiteral("tabReminder"));
    EXPECT_EQ(form->focusWidget(), form->ReminderDateEdit());
    EXPECT_FALSE(form->Accepted());

    form->ReminderDateEdit()->SetValue(QDateTime(QDate(2023, 3, 20), QTime(0, 0)));
    form->ReminderTimeEdit()->Clear();
    form->ActionOk();
    EXPECT_EQ(Messages.back(), "You must fill 'Reminder Time'");

    form->ReminderTimeEdit()->SetValue(QDateTime(QDate(2023, 3, 20), QTime(9, 0)));
    form->SoundFileEdit()->setText("/no/such/bell.wav");
    form->ActionOk();
    // The sound file must exist on disk, and the message quotes the path as typed.
    EXPECT_EQ(Messages.back(), "Sound file ('/no/such/bell.wav') wasn't found");
    EXPECT_EQ(form->focusWidget(), form->SoundFileEdit());

    form->SoundFileEdit()->clear();
    form->DueDateCheck()->setChecked(true);
    form->DueDateEdit()->Clear();
    form->ActionOk();
    EXPECT_EQ(Messages.back(), "You must fill 'Due Date'");
    EXPECT_EQ(form->Pages()->currentIndex(), 0);

    form->DueDateEdit()->SetValue(QDateTime(QDate(2023, 3, 21), QTime(0, 0)));
    form->ActionOk();
    EXPECT_TRUE(form->Accepted());
    // Five OK presses failed before this one, each adding one message.
    EXPECT_EQ(Messages.size(), 5u);
    // ReminderDate keeps only the date. ReminderTime holds date plus time of day, here 20 March
    // plus 9:00.
    EXPECT_EQ(data->ReminderDate, EncodeDate(2023, 3, 20));
    EXPECT_DOUBLE_EQ(data->ReminderTime, EncodeDate(2023, 3, 20) + EncodeTime(9, 0, 0));
    // The once rule starts on the due date, 21 March, at the time of day of the clock's Now().
    EXPECT_DOUBLE_EQ(data->RecurrenceRules.FindByKind(rkOnce)->GetStart(),
                     EncodeDate(2023, 3, 21) + TimeOf(services.Clock.Now()));
}

TEST_F(FrmTaskTest, statusAndCompleteKeepInStep)
{
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    QComboBox& status = *form->StatusBox();
    QSpinBox& complete = *form->CompleteSpin();
    // Statuses are picked by their item data, not by row.
    const auto setStatus = [&status](int value) { status.setCurrentIndex(status.findData(value)); };
    struct TCase {
        const char* label;
        int statusBefore;
        int completeBefore;
        int statusAfter;
        int expectedComplete;
        bool expectedEnabled;
    };
    // statusBefore and completeBefore set the start, statusAfter is the change under test, and the
    // label names the effect.
    const TCase cases[] = {
        {"Open takes 100 back to 99", 5, 100, 1, 99, true},    {"Open lifts 0 to 1", 0, 0, 1, 1, true},
        {"Put On Hold turns 100 into 0", 5, 100, 3, 0, false}, {"Waiting keeps the value", 1, 40, 2, 40, false},
        {"Created starts again at 0", 1, 40, 0, 0, true},      {"Cancelled is complete", 1, 40, 4, 100, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        setStatus(c.statusBefore);
        // Some statuses disable the spin and force its value, so the value is set only while it is
        // enabled.
        if (complete.isEnabled())
            complete.setValue(c.completeBefore);
        // Setting complete may itself move the status (100 turns it to Ok), so the starting status
        // is set again before the change.
        setStatus(c.statusBefore);
        setStatus(c.statusAfter);
        EXPECT_EQ(complete.value(), c.expectedComplete);
        EXPECT_EQ(complete.isEnabled(), c.expectedEnabled);
    }

    // Any value above 0 turns Created into Open. Reaching 100 turns it into Ok and disables the
    // spin.
    setStatus(0);
    complete.setValue(30);
    EXPECT_EQ(status.currentText(), QStringLiteral("Open"));
    complete.setValue(100);
    EXPECT_EQ(status.currentText(), QStringLiteral("Ok"));
    EXPECT_FALSE(complete.isEnabled());

    setStatus(0);
    // The check button sets Ok and 100 at once and counts as a modification.
    form->CheckButton()->click();
    EXPECT_EQ(status.currentText(), QStringLiteral("Ok"));
    EXPECT_EQ(complete.value(), 100);
    EXPECT_TRUE(form->Modified());
}

TEST_F(FrmTaskTest, enterInTheNoteInsertsALineAndKeepsTheDialogOpen)
{
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    form->show();
    form->NameEdit()->setText("Notes");
    // The big note is on page 3 and the small one on General. Each is typed into on its own page,
    // and Enter in either adds a line without closing the form (result stays 0).
    for (QTextEdit* note : {form->NoteEdit(), form->NoteSmallEdit()}) {
        form->Pages()->setCurrentIndex(note == form->NoteEdit() ? 3 : 0);
        note->setFocus();
        QTest::keyClicks(note, "first");
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, "second");
        EXPECT_FALSE(form->Accepted());
        EXPECT_EQ(form->result(), 0);
    }
    // Both boxes show the one note.
    EXPECT_EQ(form->NoteEdit()->toPlainText(), form->NoteSmallEdit()->toPlainText());
    // The two boxes share one text, and the second pass continues at its end. That gives three
    // lines: "first", "secondfirst", "second".
    EXPECT_EQ(form->NoteEdit()->document()->blockCount(), 3);
    // Enter outside the notes takes the dialog.
    form->NameEdit()->setFocus();
    // Outside the notes, Enter accepts the dialog and saves the note in both RTF and plain form.
    QTest::keyClick(form->NameEdit(), Qt::Key_Return);
    EXPECT_TRUE(form->Accepted());
    ASSERT_FALSE(data->NoteRTF.empty());
    EXPECT_EQ(data->NotePlain, (TTMLines{"first", "secondfirst", "second"}));
}

TEST_F(FrmTaskTest, firstSwitchToRecurrenceCancelledReturnsToOnce)
{
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    form->DueDateCheck()->setChecked(true);
    EXPECT_TRUE(form->OnceButton()->isChecked());
    EXPECT_TRUE(form->DueDateEdit()->isEnabled());
    EXPECT_FALSE(form->NextDueDateEdit()->isEnabled());

    // No wizard answer is queued, so the wizard counts as cancelled. The form stays on Once, the
    // kind stays rkOnce and the next due date shows "-".
    form->RecurrenceButton()->click();
    EXPECT_EQ(WizardRuns, 1);
    EXPECT_TRUE(form->OnceButton()->isChecked());
    EXPECT_EQ(data->RecurrenceKind, rkOnce);
    EXPECT_EQ(form->NextDueDateEdit()->text(), QStringLiteral("-"));

    // With rkWeekly queued, the switch is taken. The next-due editor now holds a date and a
    // tooltip and replaces the due-date editor.
    WizardAnswers = {rkWeekly};
    form->RecurrenceButton()->click();
    EXPECT_EQ(WizardRuns, 2);
    EXPECT_TRUE(form->RecurrenceButton()->isChecked());
    EXPECT_EQ(data->RecurrenceKind, rkWeekly);
    EXPECT_EQ(data->LastRecurrenceKind, rkWeekly);
    EXPECT_TRUE(form->NextDueDateEdit()->isEnabled());
    EXPECT_FALSE(form->DueDateEdit()->isEnabled());
    EXPECT_NE(form->NextDueDateEdit()->text(), QStringLiteral("-"));
    EXPECT_FALSE(form->NextDueDateEdit()->toolTip().isEmpty());
    // A recurring task reminds only before its occurrences.
    form->ReminderCheck()->setChecked(true);
    EXPECT_TRUE(form->ReminderBeforeButton()->isChecked());
    EXPECT_FALSE(form->ReminderAtButton()->isEnabled());

    // Back and forth again: the chosen kind returns without the wizard.
    form->OnceButton()->click();
    form->RecurrenceButton()->click();
    EXPECT_EQ(WizardRuns, 2);
    EXPECT_EQ(data->RecurrenceKind, rkWeekly);
}

TEST_F(FrmTaskTest, turningTheReminderOnCopiesTheDueDateAndTime)
{
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    form->DueDateCheck()->setChecked(true);
    form->DueDateEdit()->SetValue(QDateTime(QDate(2023, 4, 2), QTime(0, 0)));
    form->DueTimeEdit()->SetValue(QDateTime(QDate(2023, 4, 2), QTime(16, 30)));
    // Turning the reminder on copies the due date and time (2 April, 16:30) and starts in At mode.
    // That is why the date editor is on and the before spin is off until Before is chosen.
    form->ReminderCheck()->setChecked(true);
    EXPECT_EQ(form->ReminderDateEdit()->Value().date(), QDate(2023, 4, 2));
    EXPECT_EQ(form->ReminderTimeEdit()->Value().time(), QTime(16, 30));
    EXPECT_TRUE(form->ReminderDateEdit()->isEnabled());
    EXPECT_FALSE(form->BeforeValueSpin()->isEnabled());
    form->ReminderBeforeButton()->setChecked(true);
    EXPECT_TRUE(form->BeforeValueSpin()->isEnabled());
    EXPECT_FALSE(form->ReminderDateEdit()->isEnabled());
    // Without a due date there is nothing to remind before.
    form->DueDateCheck()->setChecked(false);
    // With no due date, Before is disabled and the choice falls back to At.
    EXPECT_FALSE(form->ReminderBeforeButton()->isEnabled());
    EXPECT_TRUE(form->ReminderAtButton()->isChecked());
}

TEST_F(FrmTaskTest, eMailBoxKeepsTheTenMostRecentEntries)
{
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    QComboBox& box = *form->EMailBox();
    form->ReminderCheck()->setChecked(true);
    // Twelve addresses are entered. Only the ten newest stay, oldest first: user1 and user2 drop
    // out, item 0 is user3 and item 9 is user12.
    for (int i = 1; i <= 12; ++i) {
        box.setEditText(QStringLiteral("user%1@example.org").arg(i));
        // editingFinished is emitted by hand, since no focus change happens here to finish the
        // edit.
        emit box.lineEdit()->editingFinished();
    }
    ASSERT_EQ(box.count(), TFrmTask::MaxRecentEMails);
    EXPECT_EQ(box.itemText(0), QStringLiteral("user3@example.org"));
    EXPECT_EQ(box.itemText(9), QStringLiteral("user12@example.org"));
    // The same address again is not a second entry.
    box.setEditText(QStringLiteral("user5@example.org"));
    emit box.lineEdit()->editingFinished();
    EXPECT_EQ(box.count(), TFrmTask::MaxRecentEMails);
    EXPECT_EQ(box.itemText(9), QStringLiteral("user5@example.org"));
}

TEST_F(FrmTaskTest, newTaskSettingsAndRecentEMailsAreRememberedForTheNextNewTask)
{
    ITMCategory* work = AddCategory("Work");
    {
        auto data = NewData();
        auto form = Open(TMode::New, *data);
        form->show();
        form->NameEdit()->setText("first");
        form->ChooseCategory(work);
        form->DueDateCheck()->setChecked(true);
        form->DueDateEdit()->SetValue(QDateTime(QDate(2023, 5, 6), QTime(0, 0)));
        form->DueTimeEdit()->SetValue(QDateTime(QDate(2023, 5, 6), QTime(8, 15)));
        form->ReminderCheck()->setChecked(true);
        form->ReminderBeforeButton()->setChecked(true);
        form->BeforeValueSpin()->setValue(5);
        form->BeforeUnitBox()->setCurrentIndex(1);
        form->EMailBox()->setEditText("me@example.org, you@example.org");
        emit form->EMailBox()->lineEdit()->editingFinished();
        form->ActionOk();
        ASSERT_TRUE(form->Accepted());
    }
    QSettings stored(PlacementFile(), QSettings::IniFormat);
    // Dates are stored as text (date, time, and Y for the due-date flag), and the category as its
    // id.
    EXPECT_EQ(stored.value("History/DueDate1").toString(), QStringLiteral("2023-05-06"));
    EXPECT_EQ(stored.value("History/DueTime1").toString(), QStringLiteral("08:15:00"));
    EXPECT_EQ(stored.value("History/IsDueDate").toString(), QStringLiteral("Y"));
    EXPECT_EQ(stored.value("History/Category").toString(), IdOf(work));
    EXPECT_TRUE(stored.contains("Default/Geometry"));

    auto data = NewData();
    auto again = Open(TMode::New, *data);
    EXPECT_EQ(again->ChosenCategoryID(), IdOf(work));
    EXPECT_TRUE(again->DueDateCheck()->isChecked());
    EXPECT_EQ(again->DueDateEdit()->Value().date(), QDate(2023, 5, 6));
    EXPECT_EQ(again->DueTimeEdit()->Value().time(), QTime(8, 15));
    EXPECT_TRUE(again->ReminderBeforeButton()->isChecked());
    EXPECT_EQ(again->BeforeValueSpin()->value(), 5);
    // Before-unit index 1, set on the first form, reads "Hours" here.
    EXPECT_EQ(again->BeforeUnitBox()->currentText(), QStringLiteral("Hours"));
    EXPECT_EQ(again->EMailBox()->currentText(), QStringLiteral("me@example.org, you@example.org"));
    ASSERT_EQ(again->EMailBox()->count(), 1);
    EXPECT_EQ(again->EMailBox()->itemText(0), QStringLiteral("me@example.org, you@example.org"));
    // The remembered values count as the starting state, not as edits.
    EXPECT_FALSE(again->Modified());

    // An existing task shows its own values, only the recent e-mails come from the file.
    auto existing = NewData();
    existing->Name = "kept";
    existing->ReminderEMail = "";
    // In Edit mode the stored due date and category are ignored, so the check is off and no
    // category is chosen. The e-mail box still holds the one remembered entry.
    auto edited = Open(TMode::Edit, *existing);
    EXPECT_FALSE(edited->DueDateCheck()->isChecked());
    EXPECT_TRUE(edited->ChosenCategoryID().isEmpty());
    EXPECT_EQ(edited->EMailBox()->count(), 1);
}

TEST_F(FrmTaskTest, rememberedDatesReadAndWriteTheirTextForm)
{
    struct TCase {
        const char* text;
        TDateTime value;
    };
    // Each value is written in the shortest form that keeps it: date and time, date alone when the
    // time part is 0, time alone when the date part is 0.
    const TCase cases[] = {
        {"2023-05-06 08:15:00", EncodeDate(2023, 5, 6) + EncodeTime(8, 15, 0)},
        {"2023-05-06", EncodeDate(2023, 5, 6)},
        {"08:15:00", EncodeTime(8, 15, 0)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatHistoryDate(c.value), QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(ParseHistoryDate(QString::fromLatin1(c.text), -1), c.value);
    }
    // Text that does not parse gives back the fallback passed in, here 42.5.
    EXPECT_EQ(ParseHistoryDate(QStringLiteral("next tuesday"), 42.5), 42.5);
}

TEST_F(FrmTaskTest, editModeShowsTheTaskAndAnUntouchedNoteStaysAsStored)
{
    ITMCategory* work = AddCategory("Work");
    auto data = NewData();
    data->Name = "Report";
    data->CategoryID = work->GetIDString();
    data->Priority = 4;
    data->Status = 1;
    data->Complete = 40;
    data->URL = "https://example.org/report";
    data->EstimatedTime = 1.5;
    data->NoteRTF = {"{\\rtf1\\ansi {\\b bold} text}"};
    data->NotePlain = {"bold text"};
    data->DateCreatedText = "2023-03-01 10:00";
    auto form = Open(TMode::Edit, *data);
    EXPECT_EQ(form->NameEdit()->text(), QStringLiteral("Report"));
    EXPECT_EQ(form->CategoryBox()->CategoryName(), QStringLiteral("Work"));
    // Priority 4 shows as Highest and status 1 as Open.
    EXPECT_EQ(form->PriorityBox()->currentText(), QStringLiteral("Highest"));
    EXPECT_EQ(form->StatusBox()->currentText(), QStringLiteral("Open"));
    EXPECT_EQ(form->CompleteSpin()->value(), 40);
    EXPECT_EQ(form->HyperlinkEdit()->text(), QStringLiteral("https://example.org/report"));
    EXPECT_EQ(form->NoteEdit()->toPlainText(), QStringLiteral("bold text"));
    EXPECT_EQ(form->CheckpointEdit(0)->text(), QStringLiteral("2023-03-01 10:00"));
    EXPECT_FALSE(form->Modified());
    form->NameEdit()->setText("Report 2");
    form->ActionOk();
    ASSERT_TRUE(form->Accepted());
    // An unchanged note is stored back exactly as given, although the name changed.
    EXPECT_EQ(data->NoteRTF, (TTMLines{"{\\rtf1\\ansi {\\b bold} text}"}));
    EXPECT_DOUBLE_EQ(data->EstimatedTime, 1.5);
    EXPECT_FALSE(data->Done);
}

TEST_F(FrmTaskTest, everyControlHasAnAccessibleName)
{
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    // Every child widget is walked, including those on tab pages that are not shown.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(control) != nullptr || qobject_cast<QComboBox*>(control) ||
                           qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
                           qobject_cast<QTextEdit*>(control);
        // Parts of a compound control (a combo box's own line edit, a spin box's) take its name.
        if (!input || qobject_cast<QComboBox*>(control->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(control->parentWidget()) || control->objectName().startsWith("qt_"))
            continue;
        // Hidden controls are skipped unless they sit on one of the pages, so controls on other
        // tabs are still checked.
        if (!control->isVisibleTo(form.get()) && !form->Pages()->isAncestorOf(control))
            continue;
        // Buttons are not required to have an accessible name; every other input must have one.
        EXPECT_FALSE(control->accessibleName().isEmpty() && qobject_cast<QAbstractButton*>(control) == nullptr)
            << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
}

} // namespace
} // namespace orlo::test

namespace orlo::test {
namespace {

TEST_F(FrmTaskTest, noteToolbarFormatsTheNoteThatIsSaved)
{
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    form->show();
    form->NameEdit()->setText("Formatted");
    form->Pages()->setCurrentIndex(3);
    QTextEdit& note = *form->NoteEdit();
    note.setFocus();
    QTest::keyClicks(&note, "Bring the figures");
    QTextCursor cursor = note.textCursor();
    cursor.setPosition(0);
    // Selects the first word, "Bring", from position 0 to the end of the word.
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    note.setTextCursor(cursor);
    QAction* bold = form->NoteFormatting()->GetAction(TRichEditCommand::Bold);
    ASSERT_NE(bold, nullptr);
    // Refreshes the actions so Bold's enabled state follows the new selection before it is
    // triggered.
    form->NoteFormatting()->UpdateActions();
    ASSERT_TRUE(bold->isEnabled());
    bold->trigger();
    form->NameEdit()->setFocus();
    form->ActionOk();
    ASSERT_TRUE(form->Accepted());
    ASSERT_FALSE(data->NoteRTF.empty());
    std::string rtf;
    for (const std::string& line : data->NoteRTF)
        rtf += line + "\n";
    // The saved RTF carries the bold control word, while the plain lines keep the text unchanged.
    EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
    EXPECT_EQ(data->NotePlain, TTMLines{"Bring the figures"});
}

} // namespace
} // namespace orlo::test

namespace orlo::test {
namespace {

TEST_F(FrmTaskTest, categoryIsChosenInTheDropDownTreeAndADeletedOneIsCleared)
{
    ITMCategory* work = AddCategory("Work");
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    form->show();
    form->CategoryBox()->showPopup();
    QTreeView* tree = form->CategoryTree()->Tree();
    ASSERT_TRUE(form->CategoryTree()->isVisible());
    tree->setFocus();
    // End moves to the last category, Work, added last. Return chooses it, closes the drop-down
    // and marks the form modified.
    QTest::keyClick(tree, Qt::Key_End);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_FALSE(form->CategoryTree()->isVisible());
    EXPECT_EQ(form->ChosenCategoryID(), IdOf(work));
    EXPECT_EQ(form->CategoryBox()->CategoryName(), QStringLiteral("Work"));
    EXPECT_TRUE(form->Modified());

    // Deleted while the drop-down was open: the choice is gone when it closes.
    form->CategoryBox()->showPopup();
    // The category is deleted while the drop-down is open. Hiding the tree clears the choice, so
    // OK asks for a category again.
    root()->DeleteChild(static_cast<std::size_t>(work->GetIndex()));
    form->CategoryTree()->hide();
    EXPECT_TRUE(form->ChosenCategoryID().isEmpty());
    form->NameEdit()->setText("x");
    form->ActionOk();
    EXPECT_EQ(Messages.back(), "You must select 'Category'");
}

TEST_F(FrmTaskTest, soundIsChosenFromTheSoundFolderAndPlayedOnlyWhenItExists)
{
    auto data = NewData();
    auto form = Open(TMode::New, *data);
    QStringList played;
    QString askedFolder, askedFilter;
    // Both hooks are replaced, so nothing plays and no file dialog opens.
    form->PlaySound = [&played](const QString& file) { played << file; };
    form->SoundFolder = QString::fromStdString(folder.Path().string());
    const QString bell = QString::fromStdString(folder.File("bell.wav"));
    // Writes four bytes so the chosen file exists on disk.
    test::WriteFileBytes(bell.toStdString(), {'R', 'I', 'F', 'F'});
    form->BrowseFile = [&](const QString&, const QString& start, const QString& filter) {
        askedFolder = start;
        askedFilter = filter;
        return bell;
    };
    form->ReminderCheck()->setChecked(true);
    // The tool buttons are found by accessible name. Browse starts in SoundFolder with a filter
    // that includes *.wav.
    for (QToolButton* button : form->findChildren<QToolButton*>())
        if (button->accessibleName() == QStringLiteral("Browse Sound"))
            button->click();
    EXPECT_EQ(askedFolder, form->SoundFolder);
    EXPECT_TRUE(askedFilter.contains("*.wav"));
    EXPECT_EQ(form->SoundFileEdit()->text(), bell);
    for (QToolButton* button : form->findChildren<QToolButton*>())
        if (button->accessibleName() == QStringLiteral("Play Sound"))
            button->click();
    EXPECT_EQ(played, QStringList{bell});
    // A path that does not exist is not passed to the hook, so played keeps one entry.
    form->SoundFileEdit()->setText(bell + ".missing");
    for (QToolButton* button : form->findChildren<QToolButton*>())
        if (button->accessibleName() == QStringLiteral("Play Sound"))
            button->click();
    EXPECT_EQ(played.size(), 1);
}

// A file that is there goes to Qt's sound effect, whose sample cache keeps a little memory the
// leak checker counts; only the cases that never reach it run here.
TEST(SoundPlayer, noFileOrAMissingOneFailsQuietly)
{
    test::TTempDir folder;
    // An empty name, a missing file and a folder each return false.
    EXPECT_FALSE(PlaySoundAndWait(QString()));
    EXPECT_FALSE(PlaySoundAndWait(QString::fromStdString(folder.File("none.wav"))));
    EXPECT_FALSE(PlaySoundAndWait(QString::fromStdString(folder.Path().string()))); // a folder
}

} // namespace
} // namespace orlo::test
