#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/core/TMBaseItem.h"
#include "model/core/TMServices.h"

namespace orlo {

class TTMArch;
class ITMTask;
class ITMCategory;
class ITaskEventListener;
class IReminderListener;

// The single place through which tasks are created, duplicated, deleted, moved, bulk-edited,
// completed when recurring and checked for due reminders. Operations that change tasks run
// inside one facade update bracket; listeners hear of each change.
class ITMTaskManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    virtual IReminderListener* GetReminderListener() const = 0;
    virtual void SetReminderListener(IReminderListener* listener) = 0;
    virtual std::size_t GetCount() const = 0;
    virtual ITMTask* GetTask(std::size_t index) const = 0;
    // Not owned; a listener is added once.
    virtual void AddListener(ITaskEventListener* listener) = 0;
    virtual void RemoveListener(ITaskEventListener* listener) = 0;
    // A copy of the task with fresh checkpoints, appended to the list.
    virtual ITMTask* DuplicateTask(ITMTask* task) = 0;
    // The list position of the task with exactly this identity text; -1 when there is none.
    virtual int IndexOf(const std::string& idText) const = 0;
    virtual ITMTask* FindByID(const std::string& idText) const = 0;
    // The same for an identity already parsed.
    virtual ITMTask* FindByIdentity(const TGUID& id) const = 0;
    // Starts fetching what FindByIdentity(id) will look at, for a reader that knows the
    // identities it will look up a little ahead: in a large list each look-up is a cache miss,
    // and misses started early overlap instead of following each other.
    virtual void PrefetchIdentity(const TGUID& id) const = 0;
    // Non-recurring tasks get a due date on `date`'s day at their current due time.
    virtual void SetDueDateForTasks(const std::vector<ITMTask*>& tasks, TDateTime date) = 0;
    virtual void SetStatusForTasks(std::uint8_t status, const std::vector<std::string>& idTexts) = 0;
    // Leaves a done copy of the current occurrence and moves the task to its next one, or
    // marks the task done when its series has ended.
    virtual void CompleteRecurringTask(ITMTask* task) = 0;
    // Reserved: calls `callback` for every task marked notify-pending.
    virtual void ForEachNotifyPending(const std::function<void(ITMTask*)>& callback) = 0;
    // Removes every task.
    virtual void Clear() = 0;
    virtual void DeleteTasksOfCategory(const std::string& categoryIdText) = 0;
    // With `confirm`, asks the user first. Refused while another delete is running.
    virtual bool DeleteTask(int index, bool confirm) = 0;
    // Asks once, then deletes every task named.
    virtual void DeleteTasks(const std::vector<std::string>& idTexts) = 0;
    virtual void MoveTasksToCategory(const std::vector<std::string>& idTexts, const std::string& categoryIdText) = 0;
    // A task with defaults appended to the list; nobody is told.
    virtual ITMTask* NewTask() = 0;
    // b < a: the task at a moves to b; else the task at b moves to a.
    virtual bool MoveTask(int a, int b) = 0;
    // Every task whose reminder fires at `now` goes to the reminder listener, then RemindDone.
    virtual void CheckReminders(TDateTime now) = 0;
    // The same at the clock's now.
    virtual void CheckReminders() = 0;
    // One task in the category for each line of the text that is not blank.
    virtual void CreateTasksFromText(const std::string& categoryIdText, const std::string& text) = 0;
    virtual void ToggleDone(int index) = 0;
    virtual void NotifyChanged(ITMTask* task) = 0;
    // Around every change of a stored field of a task (the task calls them): listeners hear
    // TaskChanging first; a change made outside any update bracket is bracketed on its own, so
    // that it is journaled and announced (TaskChanged) as an edit. Begin returns whether it
    // opened that bracket; End takes that answer back.
    virtual bool BeginTaskChange(ITMTask* task) = 0;
    virtual void EndTaskChange(ITMTask* task, bool alone) = 0;
    virtual void NotifyAdded(ITMTask* task) = 0;

    // The duration format of estimated and actual time texts (an option of the program).
    virtual std::uint8_t GetDurationFormat() const = 0;
    virtual void SetDurationFormat(std::uint8_t format) = 0;

    // The task list section of the database file.
    virtual void LoadTasks(TTMArch& arch) = 0;
    virtual void SaveTasks(TTMArch& arch) = 0;
    // A task list block: count and records. In paste mode every task read keeps its fresh
    // identity and goes into `category`; the tasks read are appended and returned in order.
    virtual void ReadTasks(TTMArch& arch, bool pasteMode, ITMCategory* category, std::vector<ITMTask*>& tasks) = 0;
    virtual void WriteTasks(TTMArch& arch, const std::vector<ITMTask*>& tasks) = 0;
};

} // namespace orlo
