/*
 * Shared fixture for the category tests. TCategoryLog turns each category notification into one
 * string of the form "<event> <name> <index>" in Events. CategoryFixture builds a facade from test
 * services, takes its category manager and root, and registers the log. Its helpers add categories
 * and tasks and list child and task names in order. The members depend on declaration order:
 * services before facade, facade before the manager and root references taken from it.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/categories/TMCategory.h"
#include "model/categories/TMCategoryManager.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTask.h"

namespace orlo::test {

// Every category notification as one line, with category names.
class TCategoryLog final : public ITMCategoryListener {
public:
    void ItemAdded(TTMBaseItem* item, int index) override { Add("Added " + item->GetName(), index); }
    void ItemDeleted(int index) override { Add("Deleted", index); }
    void ItemDeleting(TTMBaseItem* item, int index) override { Add("Deleting " + item->GetName(), index); }
    void ItemChanged(TTMBaseItem* item, int index) override { Add("Changed " + item->GetName(), index); }
    void CategoryMoved(ITMCategory* parent, int index, int newIndex) override
    {
        // Written as "Moved in <parent> <old index> <new index>".
        Add("Moved in " + parent->GetName() + " " + std::to_string(index), newIndex);
    }
    void CategoriesSorted(ITMCategory* parent) override { Events.push_back("Sorted " + parent->GetName()); }

    std::vector<std::string> Events;

private:
    void Add(const std::string& text, int index) { Events.push_back(text + " " + std::to_string(index)); }
};

class CategoryFixture : public testing::Test {
protected:
    // Registered at construction, so the log also records the setup adds of each test; tests clear
    // Events before the step they check.
    CategoryFixture() { manager.AddListener(&log); }

    ITMCategory* Add(const std::string& name, ITMCategory* parent = nullptr)
    {
        // A null parent means the root.
        return manager.AddCategory(parent != nullptr ? parent : root, name, 0);
    }
    TTMTask* AddTask(const std::string& name, ITMCategory* category)
    {
        // NewTask returns the interface; the cast gives access to TTMTask setters. A null category
        // is passed on unchanged.
        auto* task = dynamic_cast<TTMTask*>(facade.GetTaskManager().NewTask());
        task->SetName(name);
        task->SetCategory(category);
        return task;
    }
    std::vector<std::string> ChildNames(const ITMCategory* parent) const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
            names.push_back(parent->GetChild(i)->GetName());
        return names;
    }
    std::vector<std::string> TaskNames()
    {
        std::vector<std::string> names;
        const ITMTaskManager& tasks = facade.GetTaskManager();
        for (std::size_t i = 0; i < tasks.GetCount(); ++i)
            names.push_back(tasks.GetTask(i)->GetName());
        return names;
    }

    TTestServices services;
    // Initialised after services because members are built in declaration order; manager and root
    // below read from this facade.
    TTMFacade facade{services.Get()};
    ITMCategoryManager& manager = facade.GetCategoryManager();
    ITMCategory* root = manager.GetRoot();
    TCategoryLog log;
};

} // namespace orlo::test
