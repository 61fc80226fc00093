/*
 * Test scaffolding for resource tests. Two listeners turn each item or task notification into one
 * text line and append it to a log vector that the fixture owns. The fixture builds a facade over
 * test services, keeps references to the facade's task, resource and assignment managers, and adds
 * a category "Work" under the root. Tests register the listeners with the managers they watch and
 * then compare `log` with expected lines, so the vector's order is the order in which
 * notifications arrived.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/ITMItemListener.h"
#include "model/core/TMFacade.h"
#include "model/resources/TMResourceManager.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/ITaskEventListener.h"

namespace orlo::test {

// Writes every item notification into a log shared by several listeners, prefixed with the
// listener's label ("resource", "assignment", "task").
class TLoggingItemListener final : public ITMItemListener {
public:
    // `log_` is a reference, so the vector must outlive the listener; the fixture's `log` member
    // does.
    TLoggingItemListener(std::string label, std::vector<std::string>& log) : label_(std::move(label)), log_(log) {}

    void ItemAdded(TTMBaseItem* item, int index) override { Add("Added", item, index); }
    // A deleted item is no longer passed, so only the label and the index are logged.
    void ItemDeleted(int index) override { log_.push_back(label_ + " Deleted " + std::to_string(index)); }
    void ItemDeleting(TTMBaseItem* item, int index) override { Add("Deleting", item, index); }
    void ItemChanged(TTMBaseItem* item, int index) override { Add("Changed", item, index); }

private:
    // The name is left out when it is empty, giving e.g. "assignment Changed 3" instead of
    // "resource Added Ann 0".
    void Add(const std::string& what, TTMBaseItem* item, int index)
    {
        std::string line = label_ + " " + what;
        if (!item->GetName().empty())
            line += " " + item->GetName();
        log_.push_back(line + " " + std::to_string(index));
    }

    std::string label_;
    std::vector<std::string>& log_;
};

// Every line gets the fixed prefix "task". Changes and moves are not logged, so tests see only
// adds, deletes and clears.
class TLoggingTaskListener final : public ITaskEventListener {
public:
    explicit TLoggingTaskListener(std::vector<std::string>& log) : log_(log) {}
    void TaskAdded(ITMTask* task, int index) override { Add("Added " + task->GetName(), index); }
    void TaskDeleted(int index) override { Add("Deleted", index); }
    void TaskDeleting(ITMTask* task, int index) override { Add("Deleting " + task->GetName(), index); }
    void TaskChanged(ITMTask*) override {}
    void TasksMoved(int, int) override {}
    void TasksCleared() override { log_.push_back("task Cleared"); }

private:
    void Add(const std::string& what, int index) { log_.push_back("task " + what + " " + std::to_string(index)); }
    std::vector<std::string>& log_;
};

// A facade with one category "Work"; helpers make named tasks and resources.
class ResourceFixture : public ::testing::Test {
protected:
    ResourceFixture()
    {
        category = facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Work", 0);
    }

    // Every task made here is put in the fixture's "Work" category.
    ITMTask* AddTask(const std::string& name)
    {
        ITMTask* task = tasks.NewTask();
        task->SetName(name);
        task->SetCategory(category);
        return task;
    }
    // With no department given, an empty department is set.
    ITMResource* AddResource(const std::string& name, const std::string& department = {})
    {
        ITMResource* resource = resources.CreateResource();
        resource->SetName(name);
        resource->SetDepartment(department);
        return resource;
    }
    std::vector<std::string> ResourceNamesOf(const ITMTask* task) const
    {
        std::vector<ITMResource*> list;
        // The names come back in the order that GetResourcesOfTask fills `list`.
        assignments.GetResourcesOfTask(task, list);
        std::vector<std::string> names;
        for (const ITMResource* resource : list)
            names.push_back(resource->GetName());
        return names;
    }

    // Declaration order is initialisation order: the services must exist before the facade, and
    // the facade before the manager references taken from it.
    TTestServices testServices;
    TTMFacade facade{testServices.Get()};
    ITMTaskManager& tasks = facade.GetTaskManager();
    ITMResourceManager& resources = facade.GetResourceManager();
    ITMAssignmentManager& assignments = facade.GetAssignmentManager();
    ITMCategory* category = nullptr;
    std::vector<std::string> log;
};

} // namespace orlo::test
