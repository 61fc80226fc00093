/*
 * Tests task searching at two levels: the free helpers ContainsIgnoringAsciiCase and
 * AddRecentSearchText, and TTMSearchResultController wired by the fixture to the task manager, the
 * grid controller, a result list inside a dock panel, and a scripted prompt. Find calls Search
 * directly and returns the matching names in task order, while FindTasks and ShowSearch also fill
 * the list and show the panel. Task edits go through an update bracket on the facade plus
 * NotifyChanged, and deletions and Clear on the manager are expected to reach the result list
 * without a new search.
 */
#include <QDockWidget>
#include <QListWidget>
#include <QTest>

#include "TaskViewFixture.h"
#include "controllers/search/TMSearchResultController.h"
#include "controllers/search/TaskSearch.h"
#include "model/tasks/TMTaskTypes.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// One row of the parameterized table: the text searched in, the text searched for, and whether it
// should be found.
struct TextCase {
    const char* where;
    const char* text;
    bool found;
};

class ContainsIgnoringAsciiCaseTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ContainsIgnoringAsciiCaseTest, lettersAToZMatchTheirCapitalsOnly)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(ContainsIgnoringAsciiCase(c.where, c.text), c.found) << c.where << " / " << c.text;
}

// Only A to Z fold to their capitals, so accented capitals miss lowercase text; an empty needle
// matches anything; "aab" inside "aaab" needs matching to restart after a partial match; brackets
// are taken literally.
INSTANTIATE_TEST_SUITE_P(
    Texts, ContainsIgnoringAsciiCaseTest,
    ::testing::Values(TextCase{"Call BOB about the ROOF", "roof", true}, TextCase{"call bob", "BOB", true},
                      TextCase{"Mixed CaSe", "mixed case", true}, TextCase{"Résumé review", "résumé", true},
                      // Accented letters match only themselves: é is not é's capital here.
                      TextCase{"RÉSUMÉ REVIEW", "résumé", false}, TextCase{"Résumé review", "RÉSUMÉ", false},
                      TextCase{"Resume review", "résumé", false}, TextCase{"abc", "abcd", false},
                      TextCase{"", "x", false}, TextCase{"anything", "", true}, TextCase{"aaab", "aab", true},
                      TextCase{"x[y]z", "[Y]", true}));

class FindTasksTest : public TaskViewFixture {
protected:
    FindTasksTest()
    {
        // Every collaborator is set before any test calls Search or FindTasks.
        search.SetTaskManager(&manager);
        search.SetTaskView(controller.get());
        // The list is created with new and belongs to the panel after setWidget, so the fixture
        // never deletes it.
        panel.setWidget(&list); // owned by the panel from here on
        search.SetResultList(&list);
        search.SetPanel(&panel);
        search.Prompt = &prompt;
    }
    // The controller is detached from the manager before the base fixture that holds the manager
    // is torn down.
    ~FindTasksTest() override { search.SetTaskManager(nullptr); }

    std::vector<std::string> Find(const std::string& text, std::int32_t scope = TFindTaskParam::AllTasks,
                                  bool inNote = true)
    {
        TFindTaskParam param;
        param.Text = text;
        param.Scope = scope;
        param.InNote = inNote;
        std::vector<std::string> names;
        for (ITMTask* task : search.Search(param))
            names.push_back(task->GetName());
        return names;
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < list.count(); ++row)
            names.push_back(list.item(row)->text().toStdString());
        return names;
    }
    void SetDone(ITMTask* task)
    {
        // The bracket wraps the change and NotifyChanged reports it, so anything built on the
        // manager sees the new state.
        TTMUpdateBracket bracket(facade);
        task->SetStatus(5);
        manager.NotifyChanged(task);
    }
    void SetNote(ITMTask* task, const TTMLines& note)
    {
        TTMUpdateBracket bracket(facade);
        task->SetNote(note);
        manager.NotifyChanged(task);
    }

    QDockWidget panel;
    // Declared after the panel and before the controller: the controller is destroyed first, then
    // the panel deletes the list.
    QListWidget& list = *new QListWidget;
    TTMSearchResultController search;
};

using Names = std::vector<std::string>;

TEST_F(FindTasksTest, lowerCaseText_findsCapitalsButNotOtherAccentedLetters)
{
    AddTask("Repair the ROOF");
    AddTask("CAFÉ order");
    AddTask("café bills");
    AddTask("unrelated");
    EXPECT_EQ(Find("roof"), Names{"Repair the ROOF"});
    EXPECT_EQ(Find("café"), Names{"café bills"});
    // Uppercase "CAF" folds to match both names, while "café" misses "CAFÉ" because É is not
    // folded.
    EXPECT_EQ(Find("CAF"), (Names{"CAFÉ order", "café bills"}));
}

TEST_F(FindTasksTest, scopes_chooseAllDoneOrUndoneTasks)
{
    AddTask("paint the house");
    SetDone(AddTask("paint the fence"));
    AddTask("mow the lawn");
    // Each scope is checked against the same three tasks; "mow the lawn" never matches "PAINT".
    const struct {
        std::int32_t scope;
        Names found;
    } cases[] = {{TFindTaskParam::AllTasks, {"paint the house", "paint the fence"}},
                 {TFindTaskParam::DoneTasks, {"paint the fence"}},
                 {TFindTaskParam::UndoneTasks, {"paint the house"}}};
    for (const auto& c : cases)
        EXPECT_EQ(Find("PAINT", c.scope), c.found) << "scope " << c.scope;
}

TEST_F(FindTasksTest, useFilterSettings_leavesOutTasksTheGridFiltersOut)
{
    AddTask("report low", prLow);
    AddTask("report high", prHigh);
    // Filtering the grid to high priority makes the FilteredTasks scope follow the grid, while
    // AllTasks ignores the filter.
    controller->UserFiltering(Column(TaskColumn::Priority), prHigh, "High");
    ASSERT_EQ(Rows(), Names{"report high"});
    EXPECT_EQ(Find("report", TFindTaskParam::FilteredTasks), Names{"report high"});
    EXPECT_EQ(Find("report", TFindTaskParam::AllTasks), (Names{"report low", "report high"}));
}

TEST_F(FindTasksTest, aTextOnlyInTheNote_isFoundOnlyWithSearchInNote)
{
    ITMTask* task = AddTask("call someone");
    SetNote(task, {"first line", "ask the PLUMBER about the tap"});
    AddTask("plain task");
    EXPECT_EQ(Find("plumber", TFindTaskParam::AllTasks, true), Names{"call someone"});
    // With the note flag off only names are searched, so the text in the note line is missed.
    EXPECT_EQ(Find("plumber", TFindTaskParam::AllTasks, false), Names{});
}

TEST_F(FindTasksTest, findTasks_startsWithTheFocusedNameAndListsTheResultsInThePanel)
{
    AddTask("alpha one");
    ITMTask* focused = AddTask("beta");
    AddTask("alpha two");
    Focus(focused);
    std::string offered;
    // The dialog is replaced by a lambda that records the offered text, which is the focused
    // task's name, swaps in a search text and returns true as if Ok were clicked.
    search.ShowFindDialog = [&](TFindTaskParam& param) {
        offered = param.Text;
        param.Text = "ALPHA";
        return true;
    };
    search.FindTasks();
    EXPECT_EQ(offered, "beta");
    EXPECT_EQ(Listed(), (Names{"alpha one", "alpha two"}));
    // The first result is selected, and a successful search raises no message.
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(prompt.Informations.empty());
}

TEST_F(FindTasksTest, noMatch_saysSoAndLeavesThePanelAlone)
{
    AddTask("alpha");
    search.ShowFindDialog = [](TFindTaskParam& param) {
        param.Text = "zeta";
        return true;
    };
    search.FindTasks();
    // A search with no match shows one message and leaves the panel hidden and the list empty.
    EXPECT_EQ(prompt.Informations, Names{"Search task for 'zeta' not found"});
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(list.count(), 0);

    // A cancelled dialog searches nothing.
    search.ShowFindDialog = [](TFindTaskParam&) { return false; };
    search.FindTasks();
    // The count stays at one: a cancelled dialog adds no message.
    EXPECT_EQ(prompt.Informations.size(), 1u);
}

TEST_F(FindTasksTest, aDeletedTask_leavesTheResultsWithoutANewSearch)
{
    AddTask("task A");
    ITMTask* doomed = AddTask("task B");
    AddTask("task C");
    TFindTaskParam param;
    param.Text = "task";
    search.ShowSearch(param);
    ASSERT_EQ(Listed(), (Names{"task A", "task B", "task C"}));
    {
        TTMUpdateBracket bracket(facade);
        // Deleting a task inside a bracket removes its row and result without a new search.
        manager.DeleteTask(manager.IndexOf(doomed->GetIDString()), false);
    }
    EXPECT_EQ(Listed(), (Names{"task A", "task C"}));
    EXPECT_EQ(search.Results().size(), 2u);

    // All tasks removed (the database closed or replaced): the list empties.
    manager.Clear();
    EXPECT_TRUE(search.Results().empty());
    EXPECT_EQ(list.count(), 0);
}

TEST_F(FindTasksTest, enterOnAResult_focusesItsTaskAndOpensTheEditor_escapeHidesThePanel)
{
    AddTask("first match");
    ITMTask* second = AddTask("second match");
    AddTask("other");
    ITMTask* edited = nullptr;
    controller->OnNewTask = [] {};
    controller->OnEditTask = [&](ITMTask* task) { edited = task; };
    TFindTaskParam param;
    param.Text = "match";
    search.ShowSearch(param);
    list.setCurrentRow(1);
    // Return on the current row focuses that task and passes it to OnEditTask.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(edited, second);
    EXPECT_EQ(FocusedName(), "second match");

    ASSERT_TRUE(panel.isVisible());
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
}

TEST(RecentSearchTexts, theEleventhTextPushesOutTheOldest_aListedTextStaysWhereItIs)
{
    // AddRecentSearchText returns a new list with the newest text first, capped at ten entries.
    std::vector<std::string> recent;
    for (int n = 1; n <= 10; ++n)
        recent = AddRecentSearchText(recent, "text " + std::to_string(n));
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.front(), "text 10");
    EXPECT_EQ(recent.back(), "text 1");

    // A text already listed, compared without case, leaves the order as it was, so "text 10" stays
    // first.
    recent = AddRecentSearchText(recent, "TEXT 5"); // listed already, in another case
    EXPECT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.front(), "text 10");

    recent = AddRecentSearchText(recent, "text 11");
    EXPECT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.front(), "text 11");
    EXPECT_EQ(recent.back(), "text 2");
}

} // namespace
