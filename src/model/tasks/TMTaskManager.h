#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/TMListenerList.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskList.h"

namespace orlo {

class ITaskEventListener;
class IReminderListener;

// The owner of every task.
class TTMTaskManager : public ITMTaskManager {
public:
    explicit TTMTaskManager(ITMKernel* kernel);
    ~TTMTaskManager() override;

    IReminderListener* GetReminderListener() const override { return reminderListener_; }
    void SetReminderListener(IReminderListener* listener) override { reminderListener_ = listener; }
    std::size_t GetCount() const override;
    ITMTask* GetTask(std::size_t index) const override;
    void AddListener(ITaskEventListener* listener) override;
    void RemoveListener(ITaskEventListener* listener) override;
    ITMTask* DuplicateTask(ITMTask* task) override;
    int IndexOf(const std::string& idText) const override;
    ITMTask* FindByID(const std::string& idText) const override;
    ITMTask* FindByIdentity(const TGUID& id) const override;
    void PrefetchIdentity(const TGUID& id) const override;
    void SetDueDateForTasks(const std::vector<ITMTask*>& tasks, TDateTime date) override;
    void SetStatusForTasks(std::uint8_t status, const std::vector<std::string>& idTexts) override;
    void CompleteRecurringTask(ITMTask* task) override;
    void ForEachNotifyPending(const std::function<void(ITMTask*)>& callback) override;
    void Clear() override;
    void DeleteTasksOfCategory(const std::string& categoryIdText) override;
    bool DeleteTask(int index, bool confirm) override;
    void DeleteTasks(const std::vector<std::string>& idTexts) override;
    void MoveTasksToCategory(const std::vector<std::string>& idTexts, const std::string& categoryIdText) override;
    ITMTask* NewTask() override;
    bool MoveTask(int a, int b) override;
    void CheckReminders(TDateTime now) override;
    void CheckReminders() override;
    void CreateTasksFromText(const std::string& categoryIdText, const std::string& text) override;
    void ToggleDone(int index) override;
    void NotifyChanged(ITMTask* task) override;
    void NotifyAdded(ITMTask* task) override;
    bool BeginTaskChange(ITMTask* task) override;
    void EndTaskChange(ITMTask* task, bool alone) override;
    std::uint8_t GetDurationFormat() const override { return durationFormat_; }
    void SetDurationFormat(std::uint8_t format) override { durationFormat_ = format; }

    void LoadTasks(TTMArch& arch) override;
    void SaveTasks(TTMArch& arch) override;
    void ReadTasks(TTMArch& arch, bool pasteMode, ITMCategory* category, std::vector<ITMTask*>& tasks) override;
    void WriteTasks(TTMArch& arch, const std::vector<ITMTask*>& tasks) override;

    bool IsDeleting() const { return deleting_; }
    // TaskAdded for a task at a known list position: after several tasks were appended in one
    // go, NotifyAdded's "last position" is right for the last one only.
    void NotifyAddedAt(ITMTask* task, int index);
    // While a journal is applied: two tasks change places, without notice (a task read again
    // takes the place of its earlier version without shifting the list).
    void SwapTasks(std::size_t a, std::size_t b) { tasks_.Swap(a, b); }

    // --- What undo and redo do to the list, each announced as any change is.
    // Reads one task record (as WriteTasks wrote it for this task alone) into the task in
    // place: its identity, list position and assignments stay.
    void RestoreTask(ITMTask* task, const std::vector<std::uint8_t>& block);
    // Reads a task block of one record and puts the task at `index` (or last).
    ITMTask* RecreateTask(const std::vector<std::uint8_t>& block, std::size_t index);
    // The task at `from` goes to `to`, in either direction.
    void MoveTaskTo(std::size_t from, std::size_t to);
    // After the category tree was replaced: every task to the successor of its category.
    void RelinkCategories(const std::unordered_map<const ITMCategory*, ITMCategory*>& successor);
    // The bytes RestoreTask and RecreateTask take.
    std::vector<std::uint8_t> TaskBlock(ITMTask* task);

private:
    TTMTask* NewOwnTask() { return tasks_.AddNew(); }
    // The listeners as they are when a notification starts, so that one may leave meanwhile.
    const TListenerList<ITaskEventListener>& Listeners() const { return listeners_; }
    // "Delete 'Pay rent'", "Delete 3 tasks": a name for an edit of the tasks named.
    std::string TasksText(const std::string& verb, const std::vector<std::string>& idTexts) const;
    // Deletes without question or guard: the assignments, TaskDeleting, the task, TaskDeleted.
    void DeleteAt(std::size_t index);
    // Whether completing the occurrence due at `due` ends the series of `rule`; lowers the
    // repeat count of a series that goes on. `next` receives the following occurrence.
    static bool SeriesEnds(ITMRecurrenceRule& rule, TDateTime due, TDateTime& next);

    TListenerList<ITaskEventListener> listeners_; // not owned, no duplicates
    TTMTaskList tasks_;
    IReminderListener* reminderListener_ = nullptr;
    bool deleting_ = false;
    // The task whose change outside any edit is under way, and whether that edit announced it.
    ITMTask* strayTask_ = nullptr;
    bool strayAnnounced_ = false;
    std::uint8_t durationFormat_ = dfHoursMinutes;
};

} // namespace orlo
