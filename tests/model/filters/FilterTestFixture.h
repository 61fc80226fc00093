/*
 * Gives filter tests a facade whose clock and category are fixed, with helpers that make tasks in
 * that category, add date or array conditions to the facade's work filter item, and run one task
 * through that item. Each test adds its conditions through AddCondition and then asks Passes,
 * which reads the item's verdict for a single task.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMFacade.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/filters/TMFilterManager.h"
#include "model/filters/TMFilterPeriods.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTask.h"

namespace orlo::test {

// A facade whose clock stands at Wednesday 2024-03-13 10:00, with one category "Work".
class FilterFixture : public testing::Test {
protected:
    FilterFixture()
    {
        // Tests that compare dates against "now" depend on this fixed moment, so it is set before
        // anything else is built.
        services.Clock.Current = At(2024, 3, 13, 10, 0);
        category = facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Work", 0);
    }

    // A reference dynamic_cast throws std::bad_cast when the facade's filter manager is of another
    // type, so a wrong type fails the test at once.
    TTMFilterManager& Filters() { return dynamic_cast<TTMFilterManager&>(facade.GetFilterManager()); }
    ITMFilterItem& Work() { return *facade.GetFilterManager().WorkItem(); }

    TTMTask* AddTask(const std::string& name)
    {
        auto* task = dynamic_cast<TTMTask*>(facade.GetTaskManager().NewTask());
        task->SetName(name);
        // Every task made here goes into the fixture's "Work" category.
        task->SetCategory(category);
        return task;
    }
    template <class T>
    T& AddCondition(const char* className, const std::string& key)
    {
        // AddField's result is dereferenced and cast as a reference, so a field of another class
        // than T throws std::bad_cast instead of giving a wrong object.
        return dynamic_cast<T&>(*Work().AddField(className, key));
    }
    TTMFilterItemField_Date& AddDate(const std::string& key = "FDueDate")
    {
        return AddCondition<TTMFilterItemField_Date>(FilterFieldDateClass, key);
    }
    TTMFilterItemField_Array& AddArray(const std::string& key)
    {
        return AddCondition<TTMFilterItemField_Array>(FilterFieldArrayClass, key);
    }
    bool Passes(const ITMTask* task)
    {
        // Starting at true means the result is true unless FilterRecord sets it false.
        bool accept = true;
        Work().FilterRecord(task, accept);
        return accept;
    }

    // Members are built in declaration order, so services exists before facade's initializer calls
    // services.Get().
    TTestServices services;
    TTMFacade facade{services.Get()};
    ITMCategory* category = nullptr;
};

} // namespace orlo::test
