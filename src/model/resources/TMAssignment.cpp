/*
 * Sets the two sides of an assignment; each setter does nothing when the value is unchanged and
 * otherwise tells the manager.
 */
#include "model/resources/TMAssignment.h"

#include "model/resources/TMAssignmentManager.h"

namespace orlo {

void TTMAssignment::SetResource(ITMResource* resource)
{
    if (resource_ == resource)
        return;
    resource_ = resource;
    manager_.AssignmentsChanged();
}

void TTMAssignment::SetTask(ITMTask* task)
{
    if (task_ == task)
        return;
    // Called before `task_` changes, so the manager can find the assignment under its old task and
    // file it under the new one.
    manager_.TaskChanging(*this, task_, task);
    task_ = task;
    manager_.AssignmentsChanged();
}

} // namespace orlo
