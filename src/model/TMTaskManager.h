/*
 * Declares the task manager, which holds every task in one vector. It provides index-based access,
 * loading, saving and the task hooks of ITMTaskManager.
 */
#pragma once

#include <memory>
#include <vector>

#include "model/ITMTaskManager.h"

namespace orlo {

// The owner of every task.
class TTMTaskManager : public ITMTaskManager {
public:
    explicit TTMTaskManager(ITMKernel* kernel);
    ~TTMTaskManager() override;

    std::size_t GetCount() const override;
    ITMTask* GetTask(std::size_t index) const override;
    void Clear() override;
    void LoadTasks(TTMArch& arch) override;
    void SaveTasks(TTMArch& arch) override;
    void ReadTasks(TTMArch& arch, bool pasteMode, ITMCategory* category, std::vector<ITMTask*>& tasks) override;
    void WriteTasks(TTMArch& arch, const std::vector<ITMTask*>& tasks) override;
    void NotifyAdded(ITMTask* task) override;
    void CheckReminders(TDateTime now) override;

private:
    // Owns each task; pointers handed out by GetTask stay valid until Clear or destruction.
    std::vector<std::unique_ptr<ITMTask>> tasks_;
};

} // namespace orlo
