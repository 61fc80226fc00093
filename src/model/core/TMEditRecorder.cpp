/*
 * Turns the task manager's notifications into the steps of the edit in progress. Each task gets at
 * most one Changed snapshot, taken before its first change, and a task added within the edit gets
 * none. Take then stores the final block of every touched task still in the list and resets the
 * recorder. Nothing is recorded while the recorder is inactive.
 */
#include "model/core/TMEditRecorder.h"

#include <algorithm>

#include "model/tasks/ITMTask.h"
#include "model/tasks/TMTaskManager.h"

namespace orlo {

void TTMEditRecorder::SetActive(bool active)
{
    active_ = active;
    Reset();
}

void TTMEditRecorder::Reset()
{
    edit_ = {};
    imaged_.clear();
    added_.clear();
    resourcesTouched_ = false;
    irreversible_ = false;
}

TTMEdit TTMEditRecorder::Take()
{
    for (const auto* set : {&imaged_, &added_})
        for (const ITMTask* task : *set) {
            std::string id = task->GetIDString();
            // Skips a task already given a final block and one no longer in the list.
            if (edit_.Final.count(id) == 0 && tasks_.IndexOf(id) >= 0)
                edit_.Final.emplace(std::move(id), tasks_.TaskBlock(const_cast<ITMTask*>(task)));
        }
    TTMEdit edit = std::move(edit_);
    Reset();
    return edit;
}

void TTMEditRecorder::TaskChanging(ITMTask* task)
{
    // A task added in this edit gets no before image, since its Added step and its final block
    // describe it.
    if (!active_ || imaged_.count(task) != 0 || added_.count(task) != 0)
        return;
    imaged_.insert(task);
    TTMEditStep step;
    step.Kind = TTMEditStep::TKind::Changed;
    step.Task = task->GetIDString();
    step.Block = tasks_.TaskBlock(task);
    edit_.Steps.push_back(std::move(step));
}

// A task announced as changed without a change of a stored field before it (a view asking
// for a repaint) holds nothing to undo.
void TTMEditRecorder::TaskChanged(ITMTask*) {}

void TTMEditRecorder::TaskAdded(ITMTask* task, int index)
{
    if (!active_)
        return;
    added_.insert(task);
    TTMEditStep step;
    step.Kind = TTMEditStep::TKind::Added;
    step.Task = task->GetIDString();
    // A negative index is recorded as position 0.
    step.To = static_cast<std::size_t>(std::max(index, 0));
    edit_.Steps.push_back(std::move(step));
}

void TTMEditRecorder::TaskDeleting(ITMTask* task, int index)
{
    if (!active_)
        return;
    TTMEditStep step;
    step.Kind = TTMEditStep::TKind::Deleted;
    step.Task = task->GetIDString();
    step.From = static_cast<std::size_t>(std::max(index, 0));
    step.Block = tasks_.TaskBlock(task);
    edit_.Steps.push_back(std::move(step));
    // The address may be taken by a task created later in the same edit.
    imaged_.erase(task);
    added_.erase(task);
}

void TTMEditRecorder::TasksMoved(int first, int second)
{
    if (!active_)
        return;
    TTMEditStep step;
    step.Kind = TTMEditStep::TKind::Moved;
    // The larger position becomes From and the smaller To, so either argument order works; for
    // example, (3, 7) and (7, 3) both give From 7 and To 3.
    step.From = static_cast<std::size_t>(std::max(first, second));
    step.To = static_cast<std::size_t>(std::min(first, second));
    edit_.Steps.push_back(std::move(step));
}

void TTMEditRecorder::TasksCleared()
{
    // Clearing every task adds no step; it only marks the edit irreversible.
    if (active_)
        irreversible_ = true;
}

} // namespace orlo
