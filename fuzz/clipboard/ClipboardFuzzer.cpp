// Pastes arbitrary bytes as copied tasks: any input must either paste whole or add nothing,
// never crash, hang or allocate far beyond its size.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orlo;
    static TTMSystemClock clock;
    static TTMIsoLocale locale;
    static TTMNullDebugSink sink;
    static TTMUnattendedPrompt prompt(sink, false);
    TTMMemoryClipboard clipboard;
    TTMFacade facade(TTMServices{clock, prompt, locale, sink, clipboard});
    ITMCategoryManager& categories = facade.GetCategoryManager();
    ITMCategory* target = categories.AddCategory(categories.GetRoot(), "Target", 0);
    facade.GetTaskManager().NewTask()->SetName("already there");

    clipboard.SetTaskData(std::vector<std::uint8_t>(data, data + size));
    std::vector<ITMTask*> pasted;
    bool failed = false;
    try {
        facade.PasteTasksFromClipboard(target, pasted);
    } catch (const EStreamError&) {
        failed = true;
    }
    const std::size_t count = facade.GetTaskManager().GetCount();
    // All or nothing, and every pasted task in the target category.
    if (failed ? (count != 1 || !pasted.empty()) : count != 1 + pasted.size())
        __builtin_trap();
    for (ITMTask* task : pasted)
        if (task->GetCategory() != target)
            __builtin_trap();
    if (!failed && !pasted.empty())
        facade.CopyTasksToClipboard(pasted);
    return 0;
}
