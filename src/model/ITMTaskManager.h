#pragma once

#include <cstddef>
#include <vector>

#include "model/TMBaseItem.h"
#include "model/TMServices.h"

namespace orlo {

class TTMArch;
class ITMTask;
class ITMCategory;

class ITMTaskManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    virtual std::size_t GetCount() const = 0;
    virtual ITMTask* GetTask(std::size_t index) const = 0;
    // Removes every task.
    virtual void Clear() = 0;

    // The task list section of the database file.
    virtual void LoadTasks(TTMArch& arch) = 0;
    virtual void SaveTasks(TTMArch& arch) = 0;
    // A task list block: count and records. In paste mode every task read keeps its fresh
    // identity and goes into `category`; the tasks read are appended and returned in order.
    virtual void ReadTasks(TTMArch& arch, bool pasteMode, ITMCategory* category, std::vector<ITMTask*>& tasks) = 0;
    virtual void WriteTasks(TTMArch& arch, const std::vector<ITMTask*>& tasks) = 0;

    virtual void NotifyAdded(ITMTask* task) = 0;
    virtual void CheckReminders(TDateTime now) = 0;
};

} // namespace orlo
