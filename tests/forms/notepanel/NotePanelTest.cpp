// The note panel of the main window: it follows the focused task, asks before an edit is lost,
// writes both notes back, keeps out of the grid's way while it has the focus, and reacts when
// its task changes or goes or the database is read again.

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTextDocument>

#include "NotePanelFixture.h"
#include "RichTextTestSupport.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "richtext/NotePlainText.h"
#include "richtext/RichTextFormat.h"
#include "richtext/RtfReader.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo::test {
namespace {

// This is the exact text the prompt double records. Questions counts it, which tells the save
// question apart from a deletion question.
constexpr const char* SaveQuestion = "'Note' have been modified. Do you want to save changing?";

// The rich note has "note" in bold and "First" not. Its plain text equals the plain note "First
// note", so either source shows the same text.
const std::string FirstRich = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}}
\f0\fs20 First \b note\b0\par
})";
const std::string SecondRich = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}}
\f0\fs20 Second note\par
})";

// Each test opens a fresh database through Open, which takes a name, a plain note and a rich note
// for each task.
class NotePanelTest : public NotePanelFixture {
protected:
    void OpenTwoTasks(bool readOnly = false)
    {
        Open({{"one", "First note", FirstRich}, {"two", "Second note", SecondRich}}, readOnly);
    }
    // Counts exact matches among all the questions asked so far, so a count of 1 proves that no
    // second question came.
    int Questions(const std::string& text) const
    {
        return static_cast<int>(std::count(services.Prompt.Questions.begin(), services.Prompt.Questions.end(), text));
    }
    // Reads the stored rich note back through the RTF reader and flattens it to text, so a test
    // can check that the rich note, not only the plain one, carries the edit. A failed read marks
    // the test failed but still returns the text read.
    QString RichNoteText(ITMTask& task)
    {
        QTextDocument document;
        EXPECT_TRUE(ReadRtf(QString::fromStdString(JoinedLines(task.GetNoteRTF())), document).ok);
        return NotePlainText(document);
    }
};

TEST_F(NotePanelTest, showsTheFocusedTasksNote_andLoadingItDoesNotEnableApply)
{
    OpenTwoTasks();
    FocusTask(0);
    EXPECT_EQ(box->toPlainText(), "First note");
    EXPECT_TRUE(box->isEnabled());
    FocusTask(1);
    EXPECT_EQ(box->toPlainText(), "Second note");

    // Loading with the box focused is still no edit.
    box->setFocus();
    QCoreApplication::processEvents();
    FocusTask(0);
    // Command states are recomputed only by UpdateCommands, so they are read after calling it.
    UpdateCommands();
    EXPECT_FALSE(note->IsModified());
    EXPECT_FALSE(Command(TCommand::PostDataToTask)->isEnabled());

    // A single typed key enables apply, and typing asks no question.
    QTest::keyClicks(box, "x");
    UpdateCommands();
    EXPECT_TRUE(Command(TCommand::PostDataToTask)->isEnabled());
    EXPECT_TRUE(services.Prompt.Questions.empty());
}

TEST_F(NotePanelTest, withoutAFocusedTask_theBoxIsEmptyAndDisabled)
{
    OpenTwoTasks();
    View().SetFocusedTask(nullptr);
    note->FocusedTaskChanged(nullptr);
    EXPECT_TRUE(box->toPlainText().isEmpty());
    EXPECT_FALSE(box->isEnabled());
    // With no task, the formatting commands go off as well as the box.
    UpdateCommands();
    EXPECT_FALSE(Command(TCommand::Bold)->isEnabled());
}

// Typing, then moving to another row: the question comes before the other note shows.
struct MoveAwayCase {
    // Name becomes the suffix of the test's name. Answer is what the prompt gives to the save
    // question.
    const char* Name;
    bool Answer;
};

class NotePanelMoveAwayTest : public NotePanelTest, public ::testing::WithParamInterface<MoveAwayCase> {};

TEST_P(NotePanelMoveAwayTest, typingThenMovingToAnotherRow_asksFirst)
{
    OpenTwoTasks();
    FocusTask(0);
    TypeIntoNote(" added");
    QString shownWhenAsked;
    // The callback runs while the question is open, so it records the box at that moment. It still
    // holds the edited first note, which shows that the question comes before the second note
    // loads.
    services.Prompt.OnQuestion = [&] { shownWhenAsked = box->toPlainText(); };
    services.Prompt.Answers = {GetParam().Answer};
    // Appends on the stored stream grows with each save, so a higher count after Yes proves the
    // database was saved.
    const int savesBefore = stored->Appends;

    FocusTask(1);

    EXPECT_EQ(Questions(SaveQuestion), 1);
    EXPECT_EQ(shownWhenAsked, "First note added");
    EXPECT_EQ(box->toPlainText(), "Second note");
    EXPECT_EQ(View().GetFocusedTask(), Task(1)); // the grid stays where the user went
    if (GetParam().Answer) {
        // After Yes, both the plain note and the rich note carry the edit.
        EXPECT_EQ(JoinedLines(Task(0)->GetNote()), "First note added");
        EXPECT_EQ(RichNoteText(*Task(0)), "First note added");
        EXPECT_GT(stored->Appends, savesBefore);
    } else {
        // After No, the rich note stays byte for byte as stored.
        EXPECT_EQ(JoinedLines(Task(0)->GetNote()), "First note");
        EXPECT_EQ(JoinedLines(Task(0)->GetNoteRTF()), FirstRich);
    }
    // Back on the first task: what it now holds, and no second question.
    FocusTask(0);
    EXPECT_EQ(box->toPlainText(), GetParam().Answer ? "First note added" : "First note");
    EXPECT_EQ(Questions(SaveQuestion), 1);
}

// The naming lambda turns each case's Name into the test's suffix, so each answer appears as a
// test of its own.
INSTANTIATE_TEST_SUITE_P(Answers, NotePanelMoveAwayTest,
                         ::testing::Values(MoveAwayCase{"No_dropsTheEdit", false},
                                           MoveAwayCase{"Yes_writesBothNotes", true}),
                         [](const ::testing::TestParamInfo<MoveAwayCase>& param) {
                             return std::string(param.param.Name);
                         });

TEST_F(NotePanelTest, apply_writesBothNotesKeepsTheFormattingAndSaves)
{
    OpenTwoTasks();
    FocusTask(0);
    TypeIntoNote("!");
    UpdateCommands();
    const int savesBefore = stored->Appends;
    Command(TCommand::PostDataToTask)->trigger();

    EXPECT_EQ(JoinedLines(Task(0)->GetNote()), "First note!");
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(QString::fromStdString(JoinedLines(Task(0)->GetNoteRTF())), document).ok);
    EXPECT_EQ(NotePlainText(document), "First note!");
    // Bold stays on "note" and stays off "First", so applying keeps the box's formatting in the
    // rich note.
    EXPECT_GE(FormatOf(document, "note").fontWeight(), QFont::Bold);
    EXPECT_LT(FormatOf(document, "First").fontWeight(), QFont::Bold);
    EXPECT_GT(stored->Appends, savesBefore);
    // The apply is one undo step, named after the task.
    EXPECT_EQ(facade.GetHistory().UndoText(), "Edit the note of '" + Task(0)->GetName() + "'");
    EXPECT_FALSE(note->IsModified());
    UpdateCommands();
    EXPECT_FALSE(Command(TCommand::PostDataToTask)->isEnabled());
    // The saved file holds it.
    TTestServices readerServices;
    // A second facade with services of its own loads a copy of the stored stream, so the check
    // reads what was saved, not the task in memory.
    TTMFacade reader(readerServices.Get());
    reader.SetStream(stored->Copy());
    ASSERT_TRUE(reader.Load(false));
    EXPECT_EQ(JoinedLines(reader.GetTaskManager().GetTask(0)->GetNote()), "First note!");
    EXPECT_TRUE(services.Prompt.Questions.empty());
}

TEST_F(NotePanelTest, deletingTheTaskWhoseNoteIsModified_asksThenEmptiesAndDisablesTheBox)
{
    OpenTwoTasks();
    FocusTask(0);
    TypeIntoNote(" edited");
    // Selecting the edited task makes it the one DeleteTasks removes.
    View().RestoreSelection({Task(0)}, false);
    // Yes to the deletion, No to saving the note.
    services.Prompt.OnQuestion = [&] {
        if (services.Prompt.Questions.back() == SaveQuestion)
            services.Prompt.Answers = {false};
        else
            services.Prompt.Answers = {true};
    };
    View().DeleteTasks();

    EXPECT_EQ(Questions(SaveQuestion), 1);
    ASSERT_EQ(facade.GetTaskManager().GetCount(), 1u);
    EXPECT_EQ(Task(0)->GetName(), "two");
    EXPECT_EQ(JoinedLines(Task(0)->GetNote()), "Second note");
    // The deleted task's note left the box; it shows the task focused now, if any.
    EXPECT_FALSE(box->toPlainText().contains("edited"));
    // Which task gets the focus after the deletion is up to the grid, so these checks follow
    // whether the panel now has a task.
    EXPECT_EQ(box->toPlainText(), note->GetTask() ? QString("Second note") : QString());
    EXPECT_EQ(box->isEnabled(), note->GetTask() != nullptr);
}

TEST_F(NotePanelTest, theTaskDeletedByTheModel_emptiesAndDisablesTheBox)
{
    OpenTwoTasks();
    FocusTask(0);
    TypeIntoNote(" edited");
    services.Prompt.Answers = {false};
    // Sends the model's deletion notice directly, with the task and index 0. The panel asks once
    // about the edit, then lets the task go.
    note->TaskDeleting(Task(0), 0);
    EXPECT_EQ(Questions(SaveQuestion), 1);
    EXPECT_EQ(note->GetTask(), nullptr);
    EXPECT_TRUE(box->toPlainText().isEmpty());
    EXPECT_FALSE(box->isEnabled());
}

TEST_F(NotePanelTest, theSameTaskChangedElsewhere_reloadsTheNoteWithoutAsking)
{
    OpenTwoTasks();
    FocusTask(0);
    TypeIntoNote(" typed");
    {
        // The change is made inside an update bracket that ends at the closing brace. The change
        // notice for the same task reloads its note, dropping the typed text without a question.
        TTMUpdateBracket bracket(facade);
        Task(0)->SetDone(true);
        facade.GetTaskManager().NotifyChanged(Task(0));
    }
    EXPECT_EQ(box->toPlainText(), "First note");
    EXPECT_FALSE(note->IsModified());
}

TEST_F(NotePanelTest, theDatabaseReadAgain_dropsTheEditWithoutAskingAndShowsTheStoredNote)
{
    OpenTwoTasks();
    FocusTask(0);
    TypeIntoNote(" typed");
    // Reading the database again replaces the tasks. processEvents lets any queued notices reach
    // the panel before the checks.
    ASSERT_TRUE(facade.Load(true));
    QCoreApplication::processEvents();
    EXPECT_EQ(Questions(SaveQuestion), 0);
    EXPECT_FALSE(note->IsModified());
    EXPECT_FALSE(box->toPlainText().contains("typed"));
}

TEST_F(NotePanelTest, whileTheNoteHasTheFocus_theGridsCopyPasteAndDeleteStayOutOfTheWay)
{
    OpenTwoTasks();
    FocusTask(0);
    View().RestoreSelection({Task(0)}, false);
    // With the grid focused and a task selected, copy is on. The ASSERT confirms this before the
    // box takes the focus.
    window->Grid().view()->setFocus();
    QCoreApplication::processEvents();
    UpdateCommands();
    ASSERT_TRUE(Command(TCommand::CopyTasks)->isEnabled());

    box->setFocus();
    QCoreApplication::processEvents();
    UpdateCommands();
    // While the box has the focus, the grid's copy and paste commands are off.
    EXPECT_FALSE(Command(TCommand::CopyTasks)->isEnabled());
    EXPECT_FALSE(Command(TCommand::PasteTasks)->isEnabled());

    // Ctrl+C copies the selected note text, Ctrl+V pastes it into the note; Delete deletes a
    // character, not the task.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "First note");
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->toPlainText(), "First noteFirst note");
    box->moveCursor(QTextCursor::Start);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->toPlainText(), "irst noteFirst note");
    // The task count is unchanged, so Delete removed a character, not the task.
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 2u);
    EXPECT_TRUE(services.Prompt.Questions.empty());
}

TEST_F(NotePanelTest, aReadOnlyDatabase_showsTheNoteButTakesNoEdit)
{
    // Passing true opens the database read-only.
    OpenTwoTasks(true);
    FocusTask(0);
    EXPECT_EQ(box->toPlainText(), "First note");
    EXPECT_TRUE(box->isReadOnly());
    box->setFocus();
    // Typing into the read-only box changes nothing, and neither apply nor the formatting commands
    // come on.
    QTest::keyClicks(box, "x");
    UpdateCommands();
    EXPECT_EQ(box->toPlainText(), "First note");
    EXPECT_FALSE(Command(TCommand::PostDataToTask)->isEnabled());
    EXPECT_FALSE(Command(TCommand::Bold)->isEnabled());
}

TEST_F(NotePanelTest, aNoteKeptOnlyAsPlainText_showsAndAppliesWithoutLoss)
{
    // The rich note is empty, so the box shows the plain note with its line break. Applying then
    // writes a rich note whose text matches.
    Open({{"plain", "line one\nline two", ""}});
    FocusTask(0);
    EXPECT_EQ(box->toPlainText(), "line one\nline two");
    TypeIntoNote("!");
    UpdateCommands();
    Command(TCommand::PostDataToTask)->trigger();
    EXPECT_EQ(JoinedLines(Task(0)->GetNote()), "line one\nline two!");
    EXPECT_EQ(RichNoteText(*Task(0)), "line one\nline two!");
}

TEST_F(NotePanelTest, aRichNoteThatCannotBeRead_showsThePlainNoteAndStaysReadOnly)
{
    // The RTF header is followed by kRtfMaxGroupDepth + 5 opening braces, more than the reader
    // accepts, so reading fails. The box falls back to the plain note and stays read-only, and the
    // stored rich note is left untouched.
    const std::string tooDeep = "{\\rtf1 " + std::string(kRtfMaxGroupDepth + 5, '{') + "x";
    Open({{"deep", "the plain note", tooDeep}});
    FocusTask(0);
    EXPECT_EQ(box->toPlainText(), "the plain note");
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(JoinedLines(Task(0)->GetNoteRTF()), tooDeep);
}

// The note column: the plain note, or the text of the rich note.
TEST_F(NotePanelTest, noteColumn_showsTheAppliedNoteInBothDisplays)
{
    OpenTwoTasks();
    FocusTask(0);
    TypeIntoNote(" new");
    UpdateCommands();
    Command(TCommand::PostDataToTask)->trigger();
    // Looks up the note column's index in the view's data source. The grid's model is read at that
    // index.
    const int column = View().GetTaskDataSource().ColumnOf(TaskColumn::Note);
    // Scans every grid row for the note starting with "First", since grid order need not match
    // task order. It returns empty text if no row matches.
    const auto shown = [&] {
        DataGrid& grid = window->Grid();
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            if (grid.model()->index(row, column).data().toString().startsWith("First"))
                return grid.model()->index(row, column).data().toString();
        return QString();
    };
    // Each display switch goes through the view callback to the window, so it takes effect before
    // the next check.
    options.SetViewChanged([&](TTMApplicationPropManager&) { window->ApplyViewOptions(); });
    options.SetNoteAsPlainText(true);
    // The plain display and the rich display both show the applied text.
    EXPECT_EQ(shown(), "First note new");
    options.SetNoteAsPlainText(false);
    EXPECT_EQ(shown(), "First note new");
}

} // namespace
} // namespace orlo::test
