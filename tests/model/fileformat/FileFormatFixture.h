#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HandBytes.h"
#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo::test {

// A facade over a database held in memory, with a settable clock and scripted answers.
class FileFormatFixture : public ::testing::Test {
protected:
    // Opens `bytes` as the database (the store stays reachable through `store`) and loads it.
    bool Load(const Bytes& bytes, bool upgrade = false)
    {
        auto owned = std::make_unique<TMemoryStore>(bytes);
        store = owned.get();
        facade.SetStream(std::move(owned));
        return facade.Load(upgrade);
    }
    Bytes Saved()
    {
        if (!facade.IsOpen()) {
            auto owned = std::make_unique<TMemoryStore>();
            store = owned.get();
            facade.SetStream(std::move(owned));
        }
        facade.Save();
        return store->Bytes;
    }
    ITMTask* Task(std::size_t index) { return facade.GetTaskManager().GetTask(index); }
    ITMCategory* TopCategory(std::size_t index) { return facade.GetCategoryManager().GetRoot()->GetChild(index); }

    TTestServices services;
    TTMFacade facade{services.Get()};
    TMemoryStore* store = nullptr;
};

} // namespace orlo::test
