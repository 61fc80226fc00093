/*
 * Exercises category deletion and clearing through the category manager, watching the
 * notifications that result. TTaskLog listens on the task manager and writes into the same vector
 * as the fixture's category log, so one list shows how category and task events interleave.
 * CategoryDeleteTest registers that listener and reaches the filter work item's "FCategory" field.
 * The checks cover the tasks a deletion removes, the condition entries it drops and the identities
 * that stop resolving. Tests clear the log just before the step under test, so setup events are
 * left out.
 */
#include <functional>

#include "CategoryTestFixture.h"
#include "model/core/TMContract.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/tasks/ITaskEventListener.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// Writes task deletions into the same log as the category notifications.
class TTaskLog final : public ITaskEventListener {
public:
    // Holds a reference, not a copy, so the vector must outlive this listener.
    explicit TTaskLog(std::vector<std::string>& events) : events_(events) {}
    void TaskAdded(ITMTask*, int) override {}
    void TaskDeleted(int) override {}
    // Called before the task goes, so its name can still be read; the entry is "Task " plus that
    // name.
    void TaskDeleting(ITMTask* task, int) override { events_.push_back("Task " + task->GetName()); }
    void TaskChanged(ITMTask*) override {}
    void TasksMoved(int, int) override {}
    void TasksCleared() override { events_.push_back("Tasks cleared"); }

private:
    std::vector<std::string>& events_;
};

class CategoryDeleteTest : public CategoryFixture {
protected:
    // Registered in the constructor, so task deletions from every test's own step reach the shared
    // log.
    CategoryDeleteTest() { facade.GetTaskManager().AddListener(&tasks); }

    TTMFilterItemField_Array& CategoryCondition()
    {
        // The reference dynamic_cast throws std::bad_cast if the "FCategory" field of the work
        // item is not an array field.
        return dynamic_cast<TTMFilterItemField_Array&>(*facade.GetFilterManager().WorkItem()->FindField("FCategory"));
    }

    // Built from log.Events, a member of the base fixture, which is constructed before this
    // derived member.
    TTaskLog tasks{log.Events};
};

} // namespace

TEST_F(CategoryDeleteTest, deletingACategoryTakesItsTasksAndItsPlaceInTheCategoryCondition)
{
    ITMCategory* keep = Add("Keep");
    ITMCategory* gone = Add("Gone");
    AddTask("kept", keep);
    AddTask("first", gone);
    AddTask("second", gone);
    CategoryCondition().AddItem(keep->GetIDString(), "Keep");
    CategoryCondition().AddItem(gone->GetIDString(), "Gone");
    // Copied now because the pointer to the deleted category cannot be used after DeleteChild.
    const std::string goneId = gone->GetIDString();
    log.Events.clear();

    // Index 1 is "Gone", since "Keep" was added first at index 0.
    root->DeleteChild(1);

    // The order the test expects is the announcement with the category's index, then its tasks
    // with the newest first, then "Deleted" with the same index.
    EXPECT_EQ(log.Events, (std::vector<std::string>{"Deleting Gone 1", "Task second", "Task first", "Deleted 1"}));
    EXPECT_EQ(TaskNames(), std::vector<std::string>{"kept"});
    EXPECT_FALSE(CategoryCondition().Contains(goneId));
    EXPECT_TRUE(CategoryCondition().Contains(keep->GetIDString()));
    EXPECT_EQ(manager.FindByID(goneId), nullptr);
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"Keep"});
}

// Root holds Before at 0 and C at 1, with S at index 0 inside C. The expected log announces C,
// then C's own tasks, then S with its index inside C and S's tasks. S's removal is reported before
// C's.
TEST_F(CategoryDeleteTest, deletingACategoryWithASubCategoryAnnouncesBothDepthFirst)
{
    Add("Before");
    ITMCategory* c = Add("C");
    ITMCategory* s = Add("S", c);
    AddTask("in C", c);
    AddTask("in S", s);
    AddTask("elsewhere", root->GetChild(0));
    CategoryCondition().AddItem(s->GetIDString(), "S");
    const std::string sId = s->GetIDString();
    log.Events.clear();

    root->DeleteChild(1);

    EXPECT_EQ(log.Events, (std::vector<std::string>{"Deleting C 1", "Task in C", "Deleting S 0", "Task in S",
                                                    "Deleted 0", "Deleted 1"}));
    EXPECT_EQ(TaskNames(), std::vector<std::string>{"elsewhere"});
    EXPECT_FALSE(CategoryCondition().Contains(sId));
    // Two left: the root and "Before".
    EXPECT_EQ(manager.GetCount(), 2u);
}

// ItemDeleting must see the category with its task still attached, so tasks are removed only after
// the announcement; tasksSeen starts at -1 to show the callback ran.
TEST_F(CategoryDeleteTest, whileBeingAnnouncedTheCategoryIsStillWhole)
{
    ITMCategory* c = Add("C");
    AddTask("t", c);
    int tasksSeen = -1;
    struct TPeek final : ITMCategoryListener {
        std::function<void(TTMBaseItem*)> OnDeleting;
        void ItemAdded(TTMBaseItem*, int) override {}
        void ItemDeleted(int) override {}
        void ItemDeleting(TTMBaseItem* item, int) override { OnDeleting(item); }
        void ItemChanged(TTMBaseItem*, int) override {}
        void CategoryMoved(ITMCategory*, int, int) override {}
        void CategoriesSorted(ITMCategory*) override {}
    } peek;
    peek.OnDeleting = [&](TTMBaseItem* item) { tasksSeen = dynamic_cast<ITMCategory*>(item)->CountTasks(); };
    manager.AddListener(&peek);
    root->DeleteChild(0);
    EXPECT_EQ(tasksSeen, 1);
    // peek lives on this stack frame, so it is unregistered before it goes out of scope.
    manager.RemoveListener(&peek);
}

// Clear must open and close exactly one bracket with the registered participant and leave only the
// root. The first logged event is A's announcement at index 0 and the last is a removal at index
// 0.
TEST_F(CategoryDeleteTest, clearDeletesEveryCategoryWithItsTasksInOneBracketAndKeepsTheRoot)
{
    ITMCategory* a = Add("A");
    Add("A1", a);
    ITMCategory* b = Add("B");
    AddTask("a", a);
    AddTask("b", b);
    TBracketCounter brackets;
    facade.AddParticipant(&brackets);
    log.Events.clear();
    manager.Clear();
    EXPECT_EQ(brackets.Begins, 1);
    EXPECT_EQ(brackets.Ends, 1);
    EXPECT_EQ(root->GetChildCount(), 0u);
    EXPECT_EQ(manager.GetCount(), 1u);
    EXPECT_TRUE(TaskNames().empty());
    EXPECT_EQ(log.Events.front(), "Deleting A 0");
    EXPECT_EQ(log.Events.back(), "Deleted 0");
    facade.RemoveParticipant(&brackets);
}

TEST_F(CategoryDeleteTest, deletingAChildThatIsNotThereIsRefused)
{
    Add("Only");
    // With one child, index 1 is out of range; the contract check throws before anything is
    // changed.
    EXPECT_THROW(root->DeleteChild(1), EContractViolation);
    EXPECT_EQ(ChildNames(root), std::vector<std::string>{"Only"});
}
