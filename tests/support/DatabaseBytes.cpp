/*
 * Builds a database image with the real model: a facade over an in-memory store gets one new task
 * per name, the optional callback fills each task, and the facade's save writes the bytes that are
 * returned.
 */
#include "DatabaseBytes.h"

#include <memory>

#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo::test {

std::vector<std::uint8_t> DatabaseWith(const std::vector<std::string>& names,
                                       const std::function<void(ITMTask& task, std::size_t index)>& fill)
{
    TTestServices services;
    TTMFacade facade(services.Get());
    auto store = std::make_unique<TMemoryStore>();
    // Kept before the store moves into the facade, so the bytes the save writes can still be read
    // afterwards.
    TMemoryStore* bytes = store.get();
    facade.SetStream(std::move(store));
    ITMCategory* category = facade.GetCategoryManager().GetRoot()->GetChild(0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        ITMTask* task = facade.GetTaskManager().NewTask();
        task->SetName(names[i]);
        task->SetCategory(category);
        if (fill)
            fill(*task, i);
    }
    facade.Save();
    return bytes->Bytes;
}

} // namespace orlo::test
