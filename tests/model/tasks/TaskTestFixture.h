/*
 * Shared setup for the task tests. TaskFixture builds a facade on the fixture services, adds a
 * category under the root, and registers a recording listener on the task manager.
 * TRecordingListener turns each task event into one line with the task's name and index, so a test
 * can compare the whole sequence as strings. TRecordingReminders does the same for reminder calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "model/tasks/IReminderListener.h"
#include "model/tasks/ITaskEventListener.h"
#include "model/tasks/TMTask.h"
#include "model/tasks/TMTaskManager.h"

namespace orlo::test {

// Every notification as one line, with task names.
class TRecordingListener final : public ITaskEventListener {
public:
    void TaskAdded(ITMTask* task, int index) override { Add("Added " + task->GetName() + " " + std::to_string(index)); }
    void TaskDeleted(int index) override { Add("Deleted " + std::to_string(index)); }
    void TaskDeleting(ITMTask* task, int index) override
    {
        Add("Deleting " + task->GetName() + " " + std::to_string(index));
    }
    void TaskChanged(ITMTask* task) override { Add("Changed " + task->GetName()); }
    void TasksMoved(int first, int second) override
    {
        Add("Moved " + std::to_string(first) + " " + std::to_string(second));
    }
    void TasksCleared() override { Add("Cleared"); }

    std::vector<std::string> events;

private:
    void Add(const std::string& event) { events.push_back(event); }
};

// Records reminder calls in order, each Remind with the task's name and each RemindDone as "Done".
class TRecordingReminders final : public IReminderListener {
public:
    void RemindDone() override { events.push_back("Done"); }
    void Remind(ITMTask* task) override { events.push_back("Remind " + task->GetName()); }
    std::vector<std::string> events;
};

// A facade with a settable clock, scripted answers and one category, "Work".
class TaskFixture : public ::testing::Test, protected TFixtureServices<TTMMemoryClipboard> {
protected:
    TaskFixture()
    {
        // Every test starts at 2024-03-10 12:00 unless it sets the clock itself before adding
        // tasks.
        clock.Current = At(2024, 3, 10, 12, 0);
        category = facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Work", 0);
        // The listener is registered before any task exists, so its events include the additions
        // made by AddTask.
        manager.AddListener(&listener);
    }

    TTMTask* AddTask(const std::string& name)
    {
        // The bracket is held across creation, naming and categorising of the new task.
        TTMUpdateBracket filling(facade);
        // NewTask returns the interface, and the tests need the concrete TTMTask for its full set
        // of getters and setters.
        auto* task = dynamic_cast<TTMTask*>(manager.NewTask());
        task->SetName(name);
        task->SetCategory(category);
        return task;
    }
    // Task names in the manager's current order, for checking moves and deletions.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < manager.GetCount(); ++i)
            names.push_back(manager.GetTask(i)->GetName());
        return names;
    }

    // Declaration order matters here: the facade needs the services from the base class, and the
    // manager reference is taken from the facade, so these members must stay in this order.
    TTMFacade facade{services};
    ITMTaskManager& manager = facade.GetTaskManager();
    ITMCategory* category = nullptr;
    TRecordingListener listener;
};

} // namespace orlo::test
