// Undo and redo over a real database file: each kind of edit undone gives the model it had
// before, redone the one after, and both are journaled like any edit.
#include <random>

#include "JournalEdits.h"
#include "JournalFixture.h"
#include "model/core/TMKernel.h"
#include "model/filters/ITMFilter.h"

namespace orlo::test {
namespace {

// Where two serialised models part, for a readable failure.
std::string FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return "equal";
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
           std::to_string(at);
}
#define EXPECT_SAME_MODEL(a, b) EXPECT_EQ(FirstDifference(a, b), "equal")

class UndoEachEdit : public JournalTest, public ::testing::WithParamInterface<TJournalEdit> {};

// Some kinds are several edits in a row: each is undone and redone as a whole.
TEST_P(UndoEachEdit, undoGivesTheModelBefore_redoTheOneAfter_andBothReachTheJournal)
{
    std::vector<std::uint8_t> before, after;
    {
        TJournalModel model(database);
        ASSERT_TRUE(model.loaded);
        before = model.Bytes();
        GetParam().Apply(model.facade);
        ASSERT_TRUE(model.facade.CanUndo());
        model.facade.GoToHistoryPosition(0);
        EXPECT_SAME_MODEL(model.Bytes(), before);
    }
    {
        TJournalModel model(database);
        ASSERT_TRUE(model.loaded);
        EXPECT_SAME_MODEL(model.Bytes(), before) << "the undo was not journaled";
        EXPECT_FALSE(model.facade.CanUndo()) << "the history is of this run only";
        GetParam().Apply(model.facade);
        after = model.Bytes();
        const std::size_t edits = model.facade.GetHistory().Position();
        model.facade.GoToHistoryPosition(0);
        EXPECT_SAME_MODEL(model.Bytes(), before);
        model.facade.GoToHistoryPosition(edits);
        EXPECT_SAME_MODEL(model.Bytes(), after);
        EXPECT_FALSE(model.facade.CanRedo());
    }
    TJournalModel model(database);
    EXPECT_SAME_MODEL(model.Bytes(), after) << "the redo was not journaled";
}

std::vector<TJournalEdit> UndoableEdits()
{
    // Besides the journal's kinds: what only undo brings back (a deleted preset or layout), and
    // pasting, which the journal carries as added tasks.
    std::vector<TJournalEdit> edits = {
        {"pasteTasks",
         [](TTMFacade& f) {
             ITMTaskManager& tasks = f.GetTaskManager();
             f.CopyTasksToClipboard({tasks.GetTask(3), tasks.GetTask(8)});
             std::vector<ITMTask*> pasted;
             f.PasteTasksFromClipboard(FirstCategory(f), pasted);
         }},
        {"savePresetThenDeleteIt",
         [](TTMFacade& f) {
             {
                 TTMUpdateBracket bracket(f);
                 f.GetFilterManager().SaveAsPreset("soon gone");
             }
             TTMUpdateBracket bracket(f);
             f.GetFilterManager().DeletePreset(f.GetFilterManager().PresetCount() - 1);
         }},
        {"addLayoutThenDeleteIt",
         [](TTMFacade& f) {
             {
                 TTMUpdateBracket bracket(f);
                 f.GetColumnLayouts().AddLayout("soon gone");
             }
             TTMUpdateBracket bracket(f);
             f.GetColumnLayouts().DeleteLayout("soon gone");
         }},
    };
    for (const TJournalEdit& edit : JournalEdits()) {
        const std::string name = edit.Name;
        if (name != "clearEverything" && name != "password")
            edits.push_back(edit);
    }
    return edits;
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoEachEdit, ::testing::ValuesIn(UndoableEdits()),
                         [](const auto& edit) { return std::string(edit.param.Name); });

TEST_F(JournalTest, editsAreNamedForTheMenu_theOutermostNameWins)
{
    TJournalModel model(database);
    ITMTaskManager& tasks = model.facade.GetTaskManager();
    const std::string name = tasks.GetTask(3)->GetName();
    tasks.ToggleDone(3);
    EXPECT_EQ(model.facade.GetHistory().UndoText(), "Tick '" + name + "' done");
    {
        TTMEditScope outer(model.facade, "Tidy up");
        tasks.ToggleDone(4);
        tasks.DeleteTask(6, false);
    }
    EXPECT_EQ(model.facade.GetHistory().UndoText(), "Tidy up");
    ASSERT_TRUE(model.facade.Undo());
    EXPECT_EQ(model.facade.GetHistory().RedoText(), "Tidy up");
    EXPECT_EQ(model.facade.GetHistory().UndoText(), "Tick '" + name + "' done");
}

TEST_F(JournalTest, thePasswordIsNotUndone_andAReadOnlyDatabaseHasNoHistory)
{
    {
        TJournalModel model(database);
        TTMUpdateBracket bracket(model.facade);
        model.facade.SetPasswordProtected(true);
        model.facade.SetPassword("secret");
    }
    {
        TJournalModel model(database);
        model.facade.GetTaskManager().ToggleDone(1);
        {
            TTMUpdateBracket bracket(model.facade);
            model.facade.SetPassword("other");
        }
        EXPECT_EQ(model.facade.GetHistory().Descriptions().size(), 1u);
    }
    TJournalModel model(database, SystemFileSystem(), TDatabaseFile::TAccess::ReadOnly);
    ASSERT_TRUE(model.loaded);
    EXPECT_FALSE(model.facade.CanUndo());
}

// The history keeps the newest edits up to its limit; a limit of none keeps nothing to undo.
TEST_F(JournalTest, theHistoryKeepsTheNewestEditsUpToItsLimit)
{
    TJournalModel model(database);
    ITMTaskManager& tasks = model.facade.GetTaskManager();
    model.facade.SetHistoryLimit(2);
    for (int index : {1, 2, 3})
        tasks.ToggleDone(index);
    const std::vector<std::string> kept = model.facade.GetHistory().Descriptions();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0].find(tasks.GetTask(2)->GetName()), std::string::npos);
    model.facade.SetHistoryLimit(0);
    EXPECT_FALSE(model.facade.CanUndo());
    tasks.ToggleDone(4);
    EXPECT_FALSE(model.facade.CanUndo());
}

// Opening or closing a node of the category tree is written with the tree, but is no edit of
// the user's to undo.
TEST_F(JournalTest, aCategoryNodeOpenedOrClosedAloneLeavesNoHistoryEntry)
{
    TJournalModel model(database);
    ITMCategory* category = FirstCategory(model.facade);
    category->SetExpanded(0, !category->GetExpanded(0));
    {
        TTMUpdateBracket bracket(model.facade);
    }
    EXPECT_FALSE(model.facade.CanUndo());
    category->SetName("Renamed");
    EXPECT_EQ(model.facade.GetHistory().Descriptions().size(), 1u);
}

// The working filter is the user's view: changed alone it is saved but leaves nothing to undo,
// and undoing an edit made after it leaves it as it is.
TEST_F(JournalTest, theWorkingFilterChangedAloneLeavesNoHistoryEntry)
{
    TJournalModel model(database);
    ITMFilterManager& filters = model.facade.GetFilterManager();
    const std::size_t presets = filters.PresetCount();
    {
        TTMEditScope save(model.facade, "Save filter preset 'Later'");
        filters.SaveAsPreset("Later");
    }
    ASSERT_EQ(model.facade.GetHistory().Descriptions().size(), 1u);
    {
        TTMUpdateBracket bracket(model.facade);
        filters.WorkItem()->AddField(FilterFieldStringClass, "FStatus");
    }
    const std::vector<std::uint8_t> filtered = model.Bytes();
    EXPECT_EQ(model.facade.GetHistory().Descriptions().size(), 1u);
    model.facade.GetTaskManager().ToggleDone(2);
    ASSERT_TRUE(model.facade.Undo());
    EXPECT_SAME_MODEL(model.Bytes(), filtered);
    ASSERT_TRUE(model.facade.Undo());
    EXPECT_EQ(filters.PresetCount(), presets);
}

// What a save writes of the views into the model (the grid's arrangement into its layout) is
// no edit: a later edit's undo leaves it alone.
TEST_F(JournalTest, whatASaveWritesOfTheViewsIsNoEditToUndo)
{
    TJournalModel model(database);
    struct TGridLayoutWriter final : IDatabaseParticipant {
        TTMFacade* facade = nullptr;
        void BeforeSave(TStream&) override { facade->GetColumnLayouts().AddLayout("as the grid stands"); }
        void AfterSave(TStream&) override {}
        void AfterLoad(TStream*, bool) override {}
        void BeginUpdate() override {}
        void EndUpdate() override {}
    } writer;
    writer.facade = &model.facade;
    model.facade.AddParticipant(&writer);
    model.facade.Save();
    model.facade.RemoveParticipant(&writer);
    const std::vector<std::uint8_t> saved = model.Bytes();
    model.facade.GetTaskManager().ToggleDone(2);
    EXPECT_EQ(model.facade.GetHistory().Descriptions().size(), 1u);
    ASSERT_TRUE(model.facade.Undo());
    EXPECT_SAME_MODEL(model.Bytes(), saved);
}

// A field set outside any edit (the reminder check consumes a fired reminder) is an edit of its
// own: journaled at once, so that a crash does not fire the reminder again.
TEST_F(JournalTest, aFieldSetOutsideAnyEditIsJournaledAtOnce)
{
    std::vector<std::uint8_t> live;
    {
        TJournalModel model(database);
        ITMTask* task = model.facade.GetTaskManager().GetTask(8);
        task->SetReminderEnabled(!task->GetReminderEnabled());
        task->SetAlarmTime(12345.5);
        live = model.Bytes();
        EXPECT_EQ(model.facade.GetHistory().Descriptions().size(), 2u);
    }
    TJournalModel model(database);
    EXPECT_SAME_MODEL(model.Bytes(), live);
}

// Hundreds of random edits, undos and redos (each edit also undone and redone at once): undone to the start the model is the file loaded
// (and compacts into the very same bytes), redone to the end it is as the edits left it.
TEST_F(JournalTest, aRandomRunUndoneToTheStartGivesTheFileBack_andRedoneGivesItsEnd)
{
    const std::vector<std::uint8_t> file = FileBytes(database);
    TJournalModel model(database);
    TTMFacade& f = model.facade;
    f.SetHistoryLimit(2000);
    ITMTaskManager& tasks = f.GetTaskManager();
    std::mt19937 random(20261214);
    const auto pick = [&](std::size_t count) {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, count - 1)(random));
    };
    const auto anyTask = [&] { return pick(tasks.GetCount()); };
    const auto category = [&] {
        return f.GetCategoryManager().GetItem(1 +
                                              static_cast<std::size_t>(pick(f.GetCategoryManager().GetCount() - 1)));
    };
    const std::vector<std::function<void()>> edits = {
        [&] { tasks.ToggleDone(anyTask()); },
        [&] { tasks.DeleteTask(anyTask(), false); },
        [&] { tasks.MoveTask(anyTask(), anyTask()); },
        [&] { tasks.CreateTasksFromText(category()->GetIDString(), "one\ntwo"); },
        [&] { tasks.DuplicateTask(tasks.GetTask(static_cast<std::size_t>(anyTask()))); },
        [&] {
            TTMUpdateBracket bracket(f);
            ITMTask* task = tasks.GetTask(static_cast<std::size_t>(anyTask()));
            task->SetName(task->GetName() + "!");
            task->PriorityUp();
            tasks.NotifyChanged(task);
        },
        [&] {
            tasks.SetDueDateForTasks({tasks.GetTask(static_cast<std::size_t>(anyTask())),
                                      tasks.GetTask(static_cast<std::size_t>(anyTask()))},
                                     f.GetServices().Clock.Now() + pick(30));
        },
        [&] {
            tasks.MoveTasksToCategory({tasks.GetTask(static_cast<std::size_t>(anyTask()))->GetIDString()},
                                      category()->GetIDString());
        },
        [&] {
            TTMUpdateBracket bracket(f);
            f.GetCategoryManager().AddCategory(category(), "added", 1);
        },
        [&] {
            ITMCategory* root = f.GetCategoryManager().GetRoot();
            if (root->GetChildCount() > 2) {
                TTMUpdateBracket bracket(f);
                root->DeleteChild(static_cast<std::size_t>(1 + pick(root->GetChildCount() - 1)));
            }
        },
        [&] {
            TTMUpdateBracket bracket(f);
            f.GetAssignmentManager().AssignResource(tasks.GetTask(static_cast<std::size_t>(anyTask())),
                                                    f.GetResourceManager().GetItem(0));
        },
        [&] {
            TTMUpdateBracket bracket(f);
            f.GetFilterManager().SaveAsPreset("preset");
        },
        [&] {
            TTMUpdateBracket bracket(f);
            f.GetColumnLayouts().AddLayout("layout " + std::to_string(pick(1000)));
        },
        [&] { f.Undo(); },
        [&] { f.Redo(); },
    };
    for (int i = 0; i < 300; ++i) {
        model.services.Clock.Current += 0.01;
        if (tasks.GetCount() < 5)
            tasks.CreateTasksFromText(category()->GetIDString(), "a\nb\nc\nd\ne");
        const std::size_t which = static_cast<std::size_t>(pick(edits.size()));
        edits[which]();
        // Each edit undone and redone at once comes back as it was made.
        if (which < edits.size() - 2 && f.CanUndo()) {
            const std::vector<std::uint8_t> made = model.Bytes();
            ASSERT_TRUE(f.Undo());
            ASSERT_TRUE(f.Redo());
            ASSERT_EQ(FirstDifference(made, model.Bytes()), "equal") << f.GetHistory().UndoText() << ", step " << i;
        }
    }
    const std::vector<std::uint8_t> end = model.Bytes();
    while (f.Undo()) {
    }
    EXPECT_SAME_MODEL(model.Bytes(), file);
    f.Save();
    EXPECT_SAME_MODEL(FileBytes(database), file);
    while (f.Redo()) {
    }
    EXPECT_SAME_MODEL(model.Bytes(), end);
}

} // namespace
} // namespace orlo::test
