// The assignment list knows each assignment's position without searching, also after
// deletions at its front (as emptying it goes), in its middle and at its end: positions,
// notifications and the list itself must stay those of a plain ordered list.

#include <random>

#include "ResourceTestFixture.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// A prefix and a number (built without the literal-plus-string form GCC 12 warns about).
std::string Numbered(const char* prefix, int number)
{
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// Records each notification's position and the item it names.
class TPositionLog final : public ITMItemListener {
public:
    void ItemAdded(TTMBaseItem* item, int index) override { Add('A', item, index); }
    void ItemDeleted(int index) override { Add('D', nullptr, index); }
    void ItemDeleting(TTMBaseItem* item, int index) override { Add('d', item, index); }
    void ItemChanged(TTMBaseItem* item, int index) override { Add('C', item, index); }

    struct TEntry {
        char What;
        TTMBaseItem* Item;
        int Index;
        bool operator==(const TEntry&) const = default;
    };
    std::vector<TEntry> Entries;

private:
    void Add(char what, TTMBaseItem* item, int index) { Entries.push_back({what, item, index}); }
};

class AssignmentList : public ResourceFixture {
protected:
    // Beyond the point where the list drops the slots emptied at its front.
    static constexpr int Tasks = 300;

    void SetUp() override
    {
        ann = AddResource("Ann");
        bob = AddResource("Bob");
        for (int i = 0; i < Tasks; ++i) {
            ITMTask* task = AddTask(Numbered("T", i));
            expected.push_back(assignments.AssignResource(task, i % 3 == 0 ? bob : ann));
        }
        assignments.AddListener(&positions);
    }
    void TearDown() override { assignments.RemoveListener(&positions); }

    void ExpectList(const std::string& step) const
    {
        ASSERT_EQ(assignments.GetCount(), expected.size()) << step;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(assignments.GetItem(i), expected[i]) << step << " at " << i;
        EXPECT_EQ(assignments.GetItem(expected.size()), nullptr) << step;
    }

    ITMResource* ann = nullptr;
    ITMResource* bob = nullptr;
    std::vector<ITMAssignment*> expected;
    TPositionLog positions;
};

TEST_F(AssignmentList, deletionsAnywhereAndNewAssignmentsKeepPositionsAndNotifications)
{
    std::mt19937 random(7);
    for (int step = 0; step < 400 && !expected.empty(); ++step) {
        positions.Entries.clear();
        const int choice = static_cast<int>(random() % 8);
        if (choice < 5) {
            // Mostly the front, as emptying the list goes; else anywhere.
            const std::size_t index = choice < 4 ? 0 : random() % expected.size();
            ITMAssignment* gone = expected[index];
            assignments.Delete(static_cast<int>(index));
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
            const std::vector<TPositionLog::TEntry> told = {{'d', gone, static_cast<int>(index)},
                                                            {'D', nullptr, static_cast<int>(index)}};
            ASSERT_EQ(positions.Entries, told) << step;
        } else if (choice < 7) {
            ITMTask* task = AddTask(Numbered("New ", step));
            ITMAssignment* made = assignments.AssignResource(task, bob);
            expected.push_back(made);
            const int last = static_cast<int>(expected.size()) - 1;
            const std::vector<TPositionLog::TEntry> told = {{'A', made, last}, {'C', made, last}};
            ASSERT_EQ(positions.Entries, told) << step;
        } else {
            // A task's deletion takes its assignments out where they are.
            ITMTask* task = expected[random() % expected.size()]->GetTask();
            const int taskIndex = tasks.IndexOf(task->GetIDString());
            ASSERT_GE(taskIndex, 0);
            std::vector<TPositionLog::TEntry> told;
            for (std::size_t i = expected.size(); i-- > 0;) {
                if (expected[i]->GetTask() == task) {
                    told.push_back({'d', expected[i], static_cast<int>(i)});
                    told.push_back({'D', nullptr, static_cast<int>(i)});
                    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            ASSERT_TRUE(tasks.DeleteTask(taskIndex, false));
            ASSERT_EQ(positions.Entries, told) << step;
        }
        ExpectList(Numbered("step ", step));
    }
}

TEST_F(AssignmentList, clearTakesEveryAssignmentFromTheFrontAndTheListStartsAgain)
{
    assignments.Delete(static_cast<int>(Tasks / 2));
    expected.erase(expected.begin() + Tasks / 2);
    positions.Entries.clear();

    assignments.Clear();
    ASSERT_EQ(positions.Entries.size(), 2 * expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(positions.Entries[2 * i], (TPositionLog::TEntry{'d', expected[i], 0})) << i;
        EXPECT_EQ(positions.Entries[2 * i + 1], (TPositionLog::TEntry{'D', nullptr, 0})) << i;
    }
    expected.clear();
    ExpectList("cleared");
    for (int i = 0; i < Tasks; ++i)
        EXPECT_TRUE(ResourceNamesOf(tasks.GetTask(static_cast<std::size_t>(i))).empty());

    ITMAssignment* made = assignments.AssignResource(tasks.GetTask(0), ann);
    expected.push_back(made);
    ExpectList("after a new one");
    EXPECT_EQ(ResourceNamesOf(tasks.GetTask(0)), std::vector<std::string>{"Ann"});
}

} // namespace

namespace {

using AssignmentTasks = ResourceFixture;

// An assignment moved to another task takes its place among that task's assignments in list
// order, wherever it stands in the list.
TEST_F(AssignmentTasks, anAssignmentMovedToAnotherTaskJoinsItInListOrder)
{
    ITMTask* report = AddTask("Report");
    ITMTask* review = AddTask("Review");
    ITMResource* ann = AddResource("Ann");
    ITMResource* bob = AddResource("Bob");
    ITMResource* cid = AddResource("Cid");
    ITMAssignment* first = assignments.AssignResource(report, ann);
    ITMAssignment* second = assignments.AssignResource(review, bob);
    assignments.AssignResource(report, cid);

    second->SetTask(report);
    EXPECT_EQ(ResourceNamesOf(report), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
    EXPECT_TRUE(ResourceNamesOf(review).empty());

    first->SetTask(review);
    EXPECT_EQ(ResourceNamesOf(report), (std::vector<std::string>{"Bob", "Cid"}));
    EXPECT_EQ(ResourceNamesOf(review), std::vector<std::string>{"Ann"});

    first->SetTask(nullptr);
    EXPECT_TRUE(ResourceNamesOf(review).empty());
    EXPECT_EQ(assignments.GetAssignedNames(report), "Bob, Cid");

    // Deleting the task takes the two it has, last first, and leaves the one without a task.
    ASSERT_TRUE(tasks.DeleteTask(tasks.IndexOf(report->GetIDString()), false));
    ASSERT_EQ(assignments.GetCount(), 1u);
    EXPECT_EQ(assignments.GetItem(0), first);
}

} // namespace
