/*
 * Exercises the task manager through the TaskFixture: moves, lookups by identity text, deletes
 * with and without a prompt, bulk edits by identity lists, import from text, duplication, done
 * toggling and listener registration. Each test starts from named tasks made by AddTasks, which
 * also empties the recorded events, so expectations see only the notifications of the step under
 * test. The prompt double answers from its `Answers` list in order and records each question in
 * `Questions`. The listener double records events as text in call order.
 */
#include "TaskTestFixture.h"

namespace orlo::test {
namespace {

using Events = std::vector<std::string>;
using List = std::vector<std::string>;

class TaskManager : public TaskFixture {
protected:
    // Tasks "t0" .. "t<n-1>", then a clean event record.
    void AddTasks(int count)
    {
        for (int i = 0; i < count; ++i)
            AddTask(std::string("t").append(std::to_string(i))); // not "t" + ...: a GCC 12 false -Wrestrict
        // Without this, the Added events of the setup tasks would appear in every expectation.
        listener.events.clear();
    }
    // Identity text of the task now at `index`.
    std::string Id(std::size_t index) const { return manager.GetTask(index)->GetIDString(); }
};

TEST_F(TaskManager, moveTaskTwoFiveMovesTheTaskAtFiveToTwo)
{
    AddTasks(7);
    TBracketCounter brackets;
    facade.AddParticipant(&brackets);
    // MoveTask(a, b) takes the task at b and puts it at a. From t0..t6, t5 goes to 2 and t2, t3,
    // t4 each shift one place later.
    EXPECT_TRUE(manager.MoveTask(2, 5));
    EXPECT_EQ(Names(), (List{"t0", "t1", "t5", "t2", "t3", "t4", "t6"}));
    // Now the task at 5, which is t4, goes to 2, and t5, t2, t3 shift one place later.
    EXPECT_TRUE(manager.MoveTask(5, 2));
    EXPECT_EQ(Names(), (List{"t0", "t1", "t4", "t5", "t2", "t3", "t6"}));
    EXPECT_TRUE(manager.MoveTask(3, 4)); // neighbours swap
    EXPECT_EQ(Names(), (List{"t0", "t1", "t4", "t2", "t5", "t3", "t6"}));
    // With seven tasks, index 7 is out of range and so is -1. Both moves are refused, raising no
    // event and no bracket.
    EXPECT_FALSE(manager.MoveTask(0, 7));
    EXPECT_FALSE(manager.MoveTask(-1, 0));
    EXPECT_EQ(listener.events, (Events{"Moved 2 5", "Moved 5 2", "Moved 3 4"}));
    // Each move that succeeds opens and closes exactly one bracket; refused moves add none.
    EXPECT_EQ(brackets.Begins, 3);
    EXPECT_EQ(brackets.Ends, 3);
    // The counter is a local object, so it must leave the facade before it goes out of scope.
    facade.RemoveParticipant(&brackets);
}

TEST_F(TaskManager, indexOfAndFindByIdFollowMovesDeletesAndNewIdentities)
{
    AddTasks(5);
    const std::string id3 = Id(3);
    EXPECT_EQ(manager.IndexOf(id3), 3);
    // The task at 3 moves to 0, and its index follows.
    manager.MoveTask(0, 3);
    EXPECT_EQ(manager.IndexOf(id3), 0);
    ASSERT_TRUE(manager.DeleteTask(0, false));
    EXPECT_EQ(manager.IndexOf(id3), -1);
    EXPECT_EQ(manager.FindByID(id3), nullptr);
    // The tasks after the deleted one have shifted back by one, and each is found at its new
    // position.
    for (std::size_t i = 0; i < manager.GetCount(); ++i) {
        EXPECT_EQ(manager.IndexOf(Id(i)), static_cast<int>(i));
        EXPECT_EQ(manager.FindByID(Id(i)), manager.GetTask(i));
    }

    ITMTask* task = manager.GetTask(1);
    const std::string old = task->GetIDString();
    task->SetIDString("{0A1B2C3D-0000-4000-8000-00000000ABCD}");
    EXPECT_EQ(manager.FindByID(old), nullptr);
    EXPECT_EQ(manager.FindByID("{0A1B2C3D-0000-4000-8000-00000000ABCD}"), task);
    EXPECT_EQ(manager.IndexOf("{0A1B2C3D-0000-4000-8000-00000000ABCD}"), 1);
    // Identity texts compare exactly: lower case is not the same text.
    EXPECT_EQ(manager.IndexOf("{0a1b2c3d-0000-4000-8000-00000000abcd}"), -1);
    // The lower-case text parses to the same identity. The upper-case lookup still finds the task,
    // so the stored text is the upper-case form.
    task->SetIDString("{0a1b2c3d-0000-4000-8000-00000000abcd}"); // the same identity
    EXPECT_EQ(manager.FindByID("{0A1B2C3D-0000-4000-8000-00000000ABCD}"), task);
}

TEST_F(TaskManager, duplicateIdentitiesResolveToTheFirstInListOrder)
{
    AddTasks(3);
    const std::string id = Id(0);
    // t0 and t2 now share one identity.
    manager.GetTask(2)->SetIDString(id);
    EXPECT_EQ(manager.IndexOf(id), 0);
    manager.MoveTask(0, 2); // the task at 2 moves to 0
    EXPECT_EQ(manager.IndexOf(id), 0);
    EXPECT_EQ(manager.FindByID(id)->GetName(), "t2");
    // Deleting t2 at 0 leaves t0 as the first task with that identity, so it is now the one found.
    manager.DeleteTask(0, false);
    EXPECT_EQ(manager.FindByID(id)->GetName(), "t0");
}

TEST_F(TaskManager, deleteTaskAsksAndNotifiesInOrder)
{
    AddTasks(3);
    // The first question is refused and the second accepted.
    prompt.Answers = {false, true};
    EXPECT_FALSE(manager.DeleteTask(1, true));
    EXPECT_EQ(manager.GetCount(), 3u);
    EXPECT_TRUE(manager.DeleteTask(1, true));
    EXPECT_EQ(prompt.Questions, (List{"Are you sure you want to delete this task?\r't1'",
                                      "Are you sure you want to delete this task?\r't1'"}));
    EXPECT_EQ(Names(), (List{"t0", "t2"}));
    // Only the accepted delete notifies, first with Deleting and then with Deleted, both at the
    // same index.
    EXPECT_EQ(listener.events, (Events{"Deleting t1 1", "Deleted 1"}));
    // After the delete only two tasks remain, so index 2 is out of range.
    EXPECT_FALSE(manager.DeleteTask(2, false));
    EXPECT_FALSE(manager.DeleteTask(-1, false));
}

TEST_F(TaskManager, deleteWhileADeleteIsAskingIsRefused)
{
    AddTasks(2);
    auto& own = dynamic_cast<TTMTaskManager&>(manager);
    bool nested = true;
    // The answer to the question starts a second delete while the first one is still asking.
    prompt.OnQuestion = [&] {
        EXPECT_TRUE(own.IsDeleting());
        nested = manager.DeleteTask(0, false);
    };
    prompt.Answers = {true};
    EXPECT_TRUE(manager.DeleteTask(1, true));
    // The nested delete was refused, and the deleting flag is cleared once the outer delete ends.
    EXPECT_FALSE(nested);
    EXPECT_FALSE(own.IsDeleting());
    EXPECT_EQ(Names(), (List{"t0"}));
}

TEST_F(TaskManager, deleteTasksAsksOnceAndSkipsUnknownIdentities)
{
    AddTasks(4);
    const List ids = {Id(1), "{00000000-0000-0000-0000-000000000000}", Id(3)};
    prompt.Answers = {false};
    // One question covers the whole list; refusing it deletes nothing.
    manager.DeleteTasks(ids);
    EXPECT_EQ(manager.GetCount(), 4u);
    prompt.Answers = {true};
    manager.DeleteTasks(ids);
    EXPECT_EQ(prompt.Questions.back(), "Do you want to delete all selected tasks?");
    EXPECT_EQ(prompt.Questions.size(), 2u);
    EXPECT_EQ(Names(), (List{"t0", "t2"}));
    // The identity that matches no task is skipped. t3 is reported at 2 because t1 had already
    // gone, so each index is the one at the time of that delete.
    EXPECT_EQ(listener.events, (Events{"Deleting t1 1", "Deleted 1", "Deleting t3 2", "Deleted 2"}));
}

TEST_F(TaskManager, deleteTasksOfCategoryFromLastToFirst)
{
    ITMCategory* home = facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Home", 0);
    AddTasks(4);
    manager.GetTask(1)->SetCategory(home);
    manager.GetTask(3)->SetCategory(home);
    manager.GetTask(2)->SetCategory(nullptr);
    listener.events.clear();
    // Deleting from the last task backwards (t3 at 3, then t1 at 1) keeps the lower indexes valid.
    // t2, which has no category, stays.
    manager.DeleteTasksOfCategory(home->GetIDString());
    EXPECT_EQ(Names(), (List{"t0", "t2"}));
    EXPECT_EQ(listener.events, (Events{"Deleting t3 3", "Deleted 3", "Deleting t1 1", "Deleted 1"}));
}

TEST_F(TaskManager, moveTasksToCategory)
{
    ITMCategory* home = facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Home", 0);
    AddTasks(3);
    // No category has this identity, so nothing moves and no event is raised.
    manager.MoveTasksToCategory({Id(0), Id(2), "nonsense"}, "{00000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(listener.events.empty());
    // "nonsense" matches no task and is skipped. Each task that moves raises one Changed event.
    manager.MoveTasksToCategory({Id(0), Id(2), "nonsense"}, home->GetIDString());
    EXPECT_EQ(manager.GetTask(0)->GetCategory(), home);
    EXPECT_EQ(manager.GetTask(1)->GetCategory(), category);
    EXPECT_EQ(manager.GetTask(2)->GetCategory(), home);
    EXPECT_EQ(listener.events, (Events{"Changed t0", "Changed t2"}));
}

TEST_F(TaskManager, createTasksFromTextSkipsBlankLines)
{
    AddTasks(1);
    // Lines split at CRLF or LF. A line of only spaces and tabs is skipped; any other line becomes
    // a name verbatim, with its surrounding spaces kept.
    manager.CreateTasksFromText(category->GetIDString(), "  first\r\n \t \nsecond ");
    EXPECT_EQ(Names(), (List{"t0", "  first", "second "}));
    EXPECT_EQ(manager.GetTask(1)->GetCategory(), category);
    // The double spaces come from the names "  first" and "second " placed inside "Added <name>
    // <index>".
    EXPECT_EQ(listener.events, (Events{"Added   first 1", "Added second  2"}));

    // An identity that matches no category creates no task.
    manager.CreateTasksFromText("{00000000-0000-0000-0000-000000000000}", "third");
    EXPECT_EQ(manager.GetCount(), 3u);
}

TEST_F(TaskManager, duplicateTaskGetsFreshCheckpointsAndIsAppended)
{
    AddTasks(2);
    ITMTask* source = manager.GetTask(0);
    source->SetPriority(prHigh);
    listener.events.clear();
    // Moving the clock forward by 3 makes the copy's dates differ from the source's; both are set
    // to the current time.
    clock.Current += 3;
    ITMTask* copy = manager.DuplicateTask(source);
    EXPECT_EQ(manager.GetTask(2), copy);
    EXPECT_EQ(copy->GetName(), "t0");
    EXPECT_EQ(copy->GetPriority(), prHigh);
    EXPECT_EQ(copy->GetDateCreated(), clock.Current);
    EXPECT_EQ(copy->GetDateCompleted(), clock.Current);
    EXPECT_NE(copy->GetIDString(), source->GetIDString());
    EXPECT_EQ(listener.events, (Events{"Added t0 2"}));
}

TEST_F(TaskManager, bulkDueDateAndStatus)
{
    AddTasks(3);
    manager.GetTask(0)->SetDueDate(At(2024, 1, 1, 16, 30));
    manager.GetTask(1)->SetRecurrenceKind(rkDaily);
    const TDateTime recurringDue = manager.GetTask(1)->GetDueDate();
    manager.SetDueDateForTasks({manager.GetTask(0), manager.GetTask(1)}, At(2024, 5, 6, 8, 0));
    // For a task without recurrence, only the date of the given value is taken and the time of day
    // is kept: 8:00 on May 6 becomes 16:30 on May 6.
    EXPECT_EQ(Text(manager.GetTask(0)->GetDueDate()), Text(At(2024, 5, 6, 16, 30)));
    EXPECT_TRUE(manager.GetTask(0)->GetHasDueDate());
    // The recurring task keeps its due date, and it does not get a due-date flag.
    EXPECT_EQ(manager.GetTask(1)->GetDueDate(), recurringDue);
    EXPECT_FALSE(manager.GetTask(1)->GetHasDueDate());

    listener.events.clear();
    manager.GetTask(2)->SetStatus(tsWaiting);
    // t2 is already waiting, so only t0 raises Changed here. The "Changed t2" event comes from the
    // direct set on the line above.
    manager.SetStatusForTasks(tsWaiting, {Id(0), Id(2), "nonsense"});
    // A field set outside any edit is an edit of its own, announced like one.
    EXPECT_EQ(listener.events, (Events{"Changed t2", "Changed t0"}));
    EXPECT_EQ(manager.GetTask(0)->GetStatus(), tsWaiting);
}

TEST_F(TaskManager, toggleDoneAndClear)
{
    AddTasks(2);
    manager.ToggleDone(1);
    EXPECT_TRUE(manager.GetTask(1)->GetDone());
    manager.ToggleDone(1);
    EXPECT_FALSE(manager.GetTask(1)->GetDone());
    // Index 5 is out of range; nothing changes and no event is raised.
    manager.ToggleDone(5);
    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(listener.events, (Events{"Changed t1", "Changed t1", "Cleared"}));
}

TEST_F(TaskManager, listenersAreAddedOnceAndMayLeaveDuringANotification)
{
    TRecordingListener second;
    // Adding the same listener twice registers it once, so it records each Changed only once.
    manager.AddListener(&second);
    manager.AddListener(&second);
    struct TLeaving final : ITaskEventListener {
        ITMTaskManager* manager = nullptr;
        int calls = 0;
        void TaskAdded(ITMTask*, int) override {}
        void TaskDeleted(int) override {}
        void TaskDeleting(ITMTask*, int) override {}
        void TaskChanged(ITMTask*) override
        {
            ++calls;
            // The listener removes itself in the middle of a notification. It is not called again,
            // and the other listener still gets both events.
            manager->RemoveListener(this);
        }
        void TasksMoved(int, int) override {}
        void TasksCleared() override {}
    } leaving;
    leaving.manager = &manager;
    manager.AddListener(&leaving);
    AddTasks(1);
    manager.NotifyChanged(manager.GetTask(0));
    manager.NotifyChanged(manager.GetTask(0));
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(second.events, (Events{"Changed t0", "Changed t0"}));
    manager.RemoveListener(&second);
}

} // namespace
} // namespace orlo::test
