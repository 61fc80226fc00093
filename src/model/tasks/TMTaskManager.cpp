/*
 * Carries out the task manager's operations on a TTMTaskList that it owns, and tells the
 * registered ITaskEventListener objects about each change. Bulk edits open a TTMUpdateBracket or a
 * named TTMEditScope first, change the tasks, and notify inside that scope. ReadTasks appends
 * tasks unindexed, indexes the whole block once it is read, and removes the block again if reading
 * throws. BeginTaskChange and EndTaskChange come in pairs: the flag the first returns must be
 * passed to the second, so that a change made outside any edit is announced exactly once.
 */
#include "model/tasks/TMTaskManager.h"

#include <algorithm>
#include <cstdint>

#include "model/categories/ITMCategory.h"
#include "model/core/TMContract.h"
#include "model/core/TMFlagScope.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/fileformat/TArch.h"
#include "model/fileformat/TMTaskRecord.h"
#include "model/recurrence/TMRecurrenceDates.h"
#include "model/resources/ITMResource.h"
#include "model/tasks/IReminderListener.h"
#include "model/tasks/ITaskEventListener.h"
#include "model/tasks/TMTaskReadingTime.h"

namespace orlo {
namespace {

// Unit name passed to TMRequire in this file.
constexpr const char* Unit = "TMTaskManager";

// An empty line counts as blank, since all_of holds on an empty range. The unsigned cast keeps
// bytes of 128 and above, as in UTF-8 text, from counting as blank.
bool IsBlank(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

// The list is bound to this manager so that the tasks it creates can reach it.
TTMTaskManager::TTMTaskManager(ITMKernel* kernel) : ITMTaskManager(kernel), tasks_(*this) {}

// The facade is being freed too: the tasks go without notifications.
TTMTaskManager::~TTMTaskManager() = default;

std::size_t TTMTaskManager::GetCount() const
{
    return tasks_.GetCount();
}

ITMTask* TTMTaskManager::GetTask(std::size_t index) const
{
    return tasks_.GetTask(index);
}

void TTMTaskManager::AddListener(ITaskEventListener* listener)
{
    TMRequire(listener != nullptr, Unit, "null task listener");
    listeners_.Add(listener);
}

void TTMTaskManager::RemoveListener(ITaskEventListener* listener)
{
    listeners_.Remove(listener);
}

ITMTask* TTMTaskManager::NewTask()
{
    return NewOwnTask();
}

ITMTask* TTMTaskManager::DuplicateTask(ITMTask* task)
{
    // Only a TTMTask exposes Assign, so a task from any other implementation is refused.
    const auto* source = dynamic_cast<TTMTask*>(task);
    TMRequire(source != nullptr, Unit, "only tasks of this manager can be duplicated");
    TTMUpdateBracket bracket(GetKernel());
    TTMTask* copy = NewOwnTask();
    // Assign copies the source's contents; the four dates are then overwritten with a single clock
    // reading, so they all match.
    copy->Assign(*source);
    const TDateTime now = GetKernel().GetServices().Clock.Now();
    copy->SetDateCreated(now);
    copy->SetDateModified(now);
    copy->SetDateOpened(now);
    copy->SetDateCompleted(now);
    // NotifyAdded reports the last position, which is where NewOwnTask appended the copy.
    NotifyAdded(copy);
    return copy;
}

int TTMTaskManager::IndexOf(const std::string& idText) const
{
    return tasks_.IndexOf(idText);
}

ITMTask* TTMTaskManager::FindByID(const std::string& idText) const
{
    return tasks_.FindByID(idText);
}

ITMTask* TTMTaskManager::FindByIdentity(const TGUID& id) const
{
    return tasks_.Find(id);
}

void TTMTaskManager::PrefetchIdentity(const TGUID& id) const
{
    tasks_.Prefetch(id);
}

void TTMTaskManager::SetDueDateForTasks(const std::vector<ITMTask*>& tasks, TDateTime date)
{
    TTMUpdateBracket bracket(GetKernel());
    for (ITMTask* task : tasks) {
        // Null entries and tasks with any recurrence kind other than rkOnce are skipped and left
        // untouched.
        if (task == nullptr || task->GetRecurrenceKind() != rkOnce)
            continue;
        task->SetHasDueDate(true);
        // Only the calendar day is replaced and the existing time of day is kept: a task due on
        // the 10th at 14:30, given the 12th, becomes due on the 12th at 14:30.
        task->SetDueDate(CombineDateTime(DateOf(date), TimeOf(task->GetDueDate())));
        NotifyChanged(task);
    }
}

void TTMTaskManager::SetStatusForTasks(std::uint8_t status, const std::vector<std::string>& idTexts)
{
    // An empty list returns before any update bracket is opened.
    if (idTexts.empty())
        return;
    TTMUpdateBracket bracket(GetKernel());
    for (const std::string& id : idTexts) {
        ITMTask* task = FindByID(id);
        // Unknown identities and tasks that already have this status produce no TaskChanged.
        if (task != nullptr && task->GetStatus() != status) {
            task->SetStatus(status);
            NotifyChanged(task);
        }
    }
}

void TTMTaskManager::ForEachNotifyPending(const std::function<void(ITMTask*)>& callback)
{
    // Each task is fetched by position, and the count is read again on every pass.
    for (std::size_t i = 0; i < tasks_.GetCount(); ++i)
        if (tasks_.GetTask(i)->GetNotifyPending())
            callback(tasks_.GetTask(i));
}

void TTMTaskManager::Clear()
{
    TTMUpdateBracket bracket(GetKernel());
    tasks_.Clear();
    // TasksCleared goes out once for the whole list, after every task is gone; no per-task
    // deletion notices are sent.
    listeners_.Notify(&ITaskEventListener::TasksCleared);
}

void TTMTaskManager::DeleteAt(std::size_t index)
{
    ITMTask* task = tasks_.GetTask(index);
    // The task's assignments go first, while the task still exists.
    GetKernel().GetAssignmentManager().DeleteByTask(task);
    listeners_.Notify(&ITaskEventListener::TaskDeleting, task, static_cast<int>(index));
    tasks_.Delete(index);
    // TaskDeleted carries only the position, because the task has already been destroyed.
    listeners_.Notify(&ITaskEventListener::TaskDeleted, static_cast<int>(index));
}

std::string TTMTaskManager::TasksText(const std::string& verb, const std::vector<std::string>& idTexts) const
{
    // A name is shown only when exactly one identity is given and it is found; otherwise the text
    // gives a count, e.g. "Delete 3 tasks".
    const ITMTask* task = idTexts.size() == 1 ? FindByID(idTexts.front()) : nullptr;
    if (task != nullptr)
        return verb + " '" + task->GetName() + "'";
    return verb + " " + std::to_string(idTexts.size()) + " tasks";
}

bool TTMTaskManager::DeleteTask(int index, bool confirm)
{
    // This guard turns away a nested delete, such as one started by a listener or while the
    // question is open, and returns false.
    if (deleting_)
        return false;
    TFlagScope guard(deleting_);
    if (index < 0 || static_cast<std::size_t>(index) >= tasks_.GetCount())
        return false;
    const auto position = static_cast<std::size_t>(index);
    if (confirm) {
        const std::string question =
            "Are you sure you want to delete this task?\r'" + tasks_.GetTask(position)->GetName() + "'";
        if (!GetKernel().GetServices().Prompt.Question(question))
            return false;
        // The list may have changed while the question was open.
        if (position >= tasks_.GetCount())
            return false;
    }
    // The edit is named after the task still at `position`, which the check above kept in range.
    TTMEditScope edit(GetKernel(), "Delete '" + tasks_.GetTask(position)->GetName() + "'");
    DeleteAt(position);
    return true;
}

void TTMTaskManager::DeleteTasks(const std::vector<std::string>& idTexts)
{
    // A single question covers the whole selection, so each DeleteTask below passes confirm =
    // false.
    if (!GetKernel().GetServices().Prompt.Question("Do you want to delete all selected tasks?"))
        return;
    TTMEditScope edit(GetKernel(), TasksText("Delete", idTexts));
    for (const std::string& id : idTexts) {
        // Positions are looked up again for each identity, because every deletion shifts the tasks
        // after it.
        const int index = IndexOf(id);
        if (index >= 0)
            DeleteTask(index, false);
    }
}

void TTMTaskManager::DeleteTasksOfCategory(const std::string& categoryIdText)
{
    TTMUpdateBracket bracket(GetKernel());
    // Walking from the end means a deletion only shifts tasks that have already been visited.
    for (std::size_t i = tasks_.GetCount(); i-- > 0;) {
        const ITMCategory* category = tasks_.GetTask(i)->GetCategory();
        if (category != nullptr && category->GetIDString() == categoryIdText)
            DeleteTask(static_cast<int>(i), false);
    }
}

void TTMTaskManager::MoveTasksToCategory(const std::vector<std::string>& idTexts, const std::string& categoryIdText)
{
    // An unknown category aborts before any edit scope is opened.
    ITMCategory* category = GetKernel().GetCategoryManager().FindByID(categoryIdText);
    if (category == nullptr)
        return;
    TTMEditScope edit(GetKernel(), TasksText("Move", idTexts) + " to '" + category->GetName() + "'");
    for (const std::string& id : idTexts) {
        ITMTask* task = FindByID(id);
        if (task == nullptr)
            continue;
        task->SetCategory(category);
        NotifyChanged(task);
    }
}

bool TTMTaskManager::MoveTask(int a, int b)
{
    // Both positions are checked before anything moves; out of range gives false.
    const auto count = static_cast<int>(tasks_.GetCount());
    if (a < 0 || a >= count || b < 0 || b >= count)
        return false;
    // Whichever position is later, that task is taken out and inserted at the earlier one:
    // MoveTask(2, 5) and MoveTask(5, 2) both put task 5 at position 2.
    if (b < a)
        tasks_.Move(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    else
        tasks_.Move(static_cast<std::size_t>(b), static_cast<std::size_t>(a));
    TTMUpdateBracket bracket(GetKernel());
    listeners_.Notify(&ITaskEventListener::TasksMoved, a, b);
    return true;
}

void TTMTaskManager::CreateTasksFromText(const std::string& categoryIdText, const std::string& text)
{
    ITMCategory* category = GetKernel().GetCategoryManager().FindByID(categoryIdText);
    if (category == nullptr)
        return;
    TTMUpdateBracket bracket(GetKernel());
    std::vector<TTMTask*> created;
    // Blank lines make no task; every other line becomes the name of a new task in this category.
    for (const std::string& line : SplitLines(text)) {
        if (IsBlank(line))
            continue;
        TTMTask* task = NewOwnTask();
        task->SetName(line);
        task->SetCategory(category);
        created.push_back(task);
    }
    // Notices go out only once every task exists. Each position is looked up, because
    // NotifyAdded's "last position" would be right only for the final task.
    for (TTMTask* task : created) {
        const int index = tasks_.IndexOf(task->GetIDString());
        listeners_.Notify(&ITaskEventListener::TaskAdded, task, index);
    }
}

void TTMTaskManager::ToggleDone(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= tasks_.GetCount())
        return;
    ITMTask* task = tasks_.GetTask(static_cast<std::size_t>(index));
    // The edit name uses the state before the toggle: a done task gives "Untick 'X'", any other
    // "Tick 'X' done".
    TTMEditScope edit(GetKernel(),
                      (task->GetDone() ? "Untick '" : "Tick '") + task->GetName() + (task->GetDone() ? "'" : "' done"));
    task->SetDone(!task->GetDone());
    NotifyChanged(task);
}

void TTMTaskManager::NotifyChanged(ITMTask* task)
{
    // Marks the pending stray change as already announced, so EndTaskChange does not send a second
    // TaskChanged.
    if (task == strayTask_)
        strayAnnounced_ = true;
    listeners_.Notify(&ITaskEventListener::TaskChanged, task);
}

bool TTMTaskManager::BeginTaskChange(ITMTask* task)
{
    ITMKernel& kernel = GetKernel();
    // "Alone" means no update or edit was open when this change began, so it was tested before
    // BeginUpdate.
    const bool alone = kernel.IsIdle();
    kernel.BeginUpdate();
    if (alone) {
        // Only the outermost unbracketed change is tracked; nested changes leave strayTask_ as it
        // was.
        strayTask_ = task;
        strayAnnounced_ = false;
    }
    listeners_.Notify(&ITaskEventListener::TaskChanging, task);
    return alone;
}

void TTMTaskManager::EndTaskChange(ITMTask* task, bool alone)
{
    // A change of its own is announced inside its bracket, as any edit's changes are.
    try {
        // The closing notice is skipped when the change was already announced or the task is no
        // longer in the list.
        if (alone && !strayAnnounced_ && tasks_.IndexOf(task->GetIDString()) >= 0)
            NotifyChanged(task);
    } catch (...) {
        // On failure the tracking is reset and the update is ended before rethrowing, so
        // BeginUpdate and EndUpdate stay balanced.
        if (alone)
            strayTask_ = nullptr;
        GetKernel().EndUpdate();
        throw;
    }
    if (alone)
        strayTask_ = nullptr;
    GetKernel().EndUpdate();
}

void TTMTaskManager::NotifyAdded(ITMTask* task)
{
    // Assumes the task was just appended: with 10 tasks it reports position 9.
    const int index = static_cast<int>(tasks_.GetCount()) - 1;
    listeners_.Notify(&ITaskEventListener::TaskAdded, task, index);
}

void TTMTaskManager::LoadTasks(TTMArch& arch)
{
    // Clear empties the list and sends TasksCleared before the file's tasks are read into it.
    Clear();
    std::vector<ITMTask*> read;
    // The list of tasks that were read is not needed after a load.
    ReadTasks(arch, false, nullptr, read);
}

void TTMTaskManager::SaveTasks(TTMArch& arch)
{
    std::vector<ITMTask*> all;
    all.reserve(tasks_.GetCount());
    for (std::size_t i = 0; i < tasks_.GetCount(); ++i)
        all.push_back(tasks_.GetTask(i));
    WriteTasks(arch, all);
}

void TTMTaskManager::ReadTasks(TTMArch& arch, bool pasteMode, ITMCategory* category, std::vector<ITMTask*>& tasks)
{
    // Paste mode must be given the category the pasted tasks go into.
    TMRequire(!pasteMode || category != nullptr, Unit, "pasted tasks need a category");
    const std::size_t countBefore = tasks_.GetCount();
    const std::size_t resultBefore = tasks.size();
    const TTMTaskRecordTarget target{GetKernel().GetCategoryManager(), pasteMode ? category : nullptr,
                                     GetKernel().GetServices().Clock.Now()};
    ITMDebugSink& debug = GetKernel().GetServices().Debug;
    const TTMTaskReadingTime readingTime(target.Now);
    try {
        // ReadCount is given the smallest record size that the file version allows.
        const std::int32_t count = arch.ReadCount(MinTaskRecordSize(arch.FileVersion));
        tasks_.Reserve(static_cast<std::size_t>(count));
        for (std::int32_t left = count; left > 0; --left) {
            // The debug numbers count down, so the first task read is logged with the block's
            // count and the last with 1.
            if (debug.IsEnabled())
                debug.Write("Reading Task #" + std::to_string(left));
            // Tasks are appended without an index entry; FindByID does not find them until
            // IndexFrom runs.
            TTMTask* task = tasks_.AddUnindexed();
            ReadTaskRecord(arch, *task, target);
            tasks.push_back(task);
        }
        // Indexes every task appended since countBefore, in one pass.
        tasks_.IndexFrom(countBefore);
    } catch (...) {
        // All or nothing: the tasks of a block that could not be read whole go again.
        tasks.resize(resultBefore);
        // Tasks are removed from the end back to countBefore, so the tasks that were there before
        // the read keep their places.
        while (tasks_.GetCount() > countBefore)
            tasks_.Delete(tasks_.GetCount() - 1);
        throw;
    }
}

void TTMTaskManager::WriteTasks(TTMArch& arch, const std::vector<ITMTask*>& tasks)
{
    // The count is stored as a 32-bit signed integer, ahead of the records.
    if (tasks.size() > static_cast<std::size_t>(INT32_MAX))
        throw EStreamError("Too many tasks to store");
    arch.WriteInt(static_cast<std::int32_t>(tasks.size()));
    ITMDebugSink& debug = GetKernel().GetServices().Debug;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        auto* task = dynamic_cast<TTMTask*>(tasks[i]);
        TMRequire(task != nullptr, Unit, "only tasks of this model can be written");
        // Debug numbers here start at 0, in list order.
        if (debug.IsEnabled())
            debug.Write("Writing Task #" + std::to_string(i));
        WriteTaskRecord(arch, *task);
    }
}

void TTMTaskManager::NotifyAddedAt(ITMTask* task, int index)
{
    listeners_.Notify(&ITaskEventListener::TaskAdded, task, index);
}

void TTMTaskManager::CheckReminders()
{
    CheckReminders(GetKernel().GetServices().Clock.Now());
}

void TTMTaskManager::CheckReminders(TDateTime now)
{
    // The listener is taken once, at the start of the check.
    IReminderListener* listener = reminderListener_;
    if (listener == nullptr)
        return;
    // By position, checked every time: a listener may change the list.
    for (std::size_t i = 0; i < GetCount(); ++i) {
        ITMTask* task = GetTask(i);
        if (task->CheckReminder(now))
            listener->Remind(task);
    }
    // RemindDone is called even when no task was due.
    listener->RemindDone();
}

} // namespace orlo
