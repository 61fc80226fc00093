#pragma once

namespace orlo {

class ITMTask;

// What the task manager tells the views about its list; indexes are list positions.
class ITaskEventListener {
public:
    virtual ~ITaskEventListener() = default;
    virtual void TaskAdded(ITMTask* task, int index) = 0;
    virtual void TaskDeleted(int index) = 0;
    virtual void TaskDeleting(ITMTask* task, int index) = 0; // before the task is destroyed
    virtual void TaskChanged(ITMTask* task) = 0;
    virtual void TasksMoved(int first, int second) = 0;
    virtual void TasksCleared() = 0;
    // Before the first stored field of a task changes (and again before later ones): the
    // edit history keeps how the task was. Views need not listen.
    virtual void TaskChanging(ITMTask* /*task*/) {}
};

} // namespace orlo
