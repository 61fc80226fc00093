/*
 * Owns the tasks as a vector of unique pointers and stores them as a task-list section. Writing
 * gives only a count, and reading accepts only a count of zero; any other count read ends the load
 * with EStreamError. LoadTasks empties the list before reading.
 */
#include "model/TMTaskManager.h"

#include "model/ITMTask.h"
#include "model/TArch.h"

namespace orlo {

// The task record comes with the task itself; until then the list holds no tasks and only
// empty task lists are read.
TTMTaskManager::TTMTaskManager(ITMKernel* kernel) : ITMTaskManager(kernel) {}

TTMTaskManager::~TTMTaskManager() = default;

std::size_t TTMTaskManager::GetCount() const
{
    return tasks_.size();
}

ITMTask* TTMTaskManager::GetTask(std::size_t index) const
{
    return index < tasks_.size() ? tasks_[index].get() : nullptr;
}

void TTMTaskManager::Clear()
{
    tasks_.clear();
}

void TTMTaskManager::LoadTasks(TTMArch& arch)
{
    // Cleared first, so a read that throws still leaves the list empty.
    Clear();
    std::vector<ITMTask*> read;
    ReadTasks(arch, false, nullptr, read);
}

void TTMTaskManager::SaveTasks(TTMArch& arch)
{
    std::vector<ITMTask*> all;
    for (const auto& task : tasks_)
        all.push_back(task.get());
    WriteTasks(arch, all);
}

void TTMTaskManager::ReadTasks(TTMArch& arch, bool, ITMCategory*, std::vector<ITMTask*>&)
{
    if (arch.ReadCount(1) != 0)
        throw EStreamError("Task records are not supported by this build");
}

void TTMTaskManager::WriteTasks(TTMArch& arch, const std::vector<ITMTask*>& tasks)
{
    arch.WriteInt(static_cast<std::int32_t>(tasks.size()));
}

void TTMTaskManager::NotifyAdded(ITMTask*) {}

void TTMTaskManager::CheckReminders(TDateTime) {}

} // namespace orlo
