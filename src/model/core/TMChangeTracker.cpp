#include "model/core/TMChangeTracker.h"

#include "model/resources/ITMResource.h"
#include "model/tasks/ITMTask.h"

namespace orlo {

void TTMChangeTracker::Reset()
{
    cleared_ = false;
    deleted_.clear();
    changed_.clear();
    added_.clear();
    orderChanged_ = false;
    resourcesChanged_ = false;
    assignmentsAppended_ = false;
}

bool TTMChangeTracker::HasChanges() const
{
    return cleared_ || !deleted_.empty() || !changed_.empty() || !added_.empty() || orderChanged_ || resourcesChanged_;
}

void TTMChangeTracker::Changed()
{
    if (active_ && onChanged_)
        onChanged_();
}

void TTMChangeTracker::TaskAdded(ITMTask* task, int)
{
    if (active_) {
        added_.insert(task);
        changed_.erase(task);
    }
    Changed();
}

void TTMChangeTracker::TaskDeleted(int)
{
    Changed();
}

void TTMChangeTracker::TaskDeleting(ITMTask* task, int)
{
    if (!active_)
        return;
    changed_.erase(task);
    // A task added and deleted again before it was saved leaves nothing to tell.
    if (added_.erase(task) == 0)
        deleted_.push_back(task->GetIDString());
}

// Every stored field tells TaskChanging before it changes, so an announcement alone (a view
// asking for a repaint, a bracket naming a task already written) adds nothing to the record.
void TTMChangeTracker::TaskChanged(ITMTask*)
{
    Changed();
}

// Before a stored field changes, always inside a bracket: the end of the bracket writes the
// task, whether or not anyone announces the change.
void TTMChangeTracker::TaskChanging(ITMTask* task)
{
    if (active_ && added_.count(task) == 0)
        changed_.insert(task);
}

void TTMChangeTracker::TasksMoved(int, int)
{
    if (active_)
        orderChanged_ = true;
    Changed();
}

void TTMChangeTracker::TasksCleared()
{
    if (!active_)
        return;
    Reset();
    cleared_ = true;
    // The assignments of the tasks went with them.
    resourcesChanged_ = true;
    Changed();
}

void TTMChangeTracker::ItemAdded(TTMBaseItem* item, int index)
{
    if (active_) {
        if (dynamic_cast<ITMAssignment*>(item) != nullptr && index >= static_cast<int>(assignmentBase_))
            assignmentsAppended_ = true;
        else
            resourcesChanged_ = true;
    }
    Changed();
}

void TTMChangeTracker::ItemDeleted(int)
{
    resourcesChanged_ = resourcesChanged_ || active_;
    Changed();
}

void TTMChangeTracker::ItemDeleting(TTMBaseItem*, int)
{
    resourcesChanged_ = resourcesChanged_ || active_;
}

void TTMChangeTracker::ItemChanged(TTMBaseItem* item, int index)
{
    // An appended assignment is written as it is at the end of the edit.
    if (active_ && (dynamic_cast<ITMAssignment*>(item) == nullptr || index < static_cast<int>(assignmentBase_)))
        resourcesChanged_ = true;
    Changed();
}

} // namespace orlo
