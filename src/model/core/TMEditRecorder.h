#pragma once

#include <unordered_set>

#include "model/core/ITMItemListener.h"
#include "model/core/TMEdit.h"
#include "model/tasks/ITaskEventListener.h"

namespace orlo {

class TTMTaskManager;

// Collects the steps of the edit in progress from the task manager's notifications, and
// whether resources or assignments changed. The facade takes the edit when its outermost
// update bracket closes. A change it cannot revert (every task cleared, a task changed without
// telling it first) marks the edit irreversible.
class TTMEditRecorder final : public ITaskEventListener, public ITMItemListener {
public:
    explicit TTMEditRecorder(TTMTaskManager& tasks) : tasks_(tasks) {}

    // Off while loading, while undo or redo apply an edit, and without a history.
    void SetActive(bool active);
    bool IsActive() const { return active_; }
    bool HasSteps() const { return !edit_.Steps.empty(); }
    bool ResourcesTouched() const { return resourcesTouched_; }
    bool Irreversible() const { return irreversible_; }
    // The edit so far, its final task blocks filled in; the recorder starts afresh.
    TTMEdit Take();
    void Reset();

    // ITaskEventListener.
    void TaskAdded(ITMTask* task, int index) override;
    void TaskDeleted(int) override {}
    void TaskDeleting(ITMTask* task, int index) override;
    void TaskChanging(ITMTask* task) override;
    void TaskChanged(ITMTask* task) override;
    void TasksMoved(int first, int second) override;
    void TasksCleared() override;

    // ITMItemListener: resources and assignments.
    void ItemAdded(TTMBaseItem*, int) override { Touch(); }
    void ItemDeleted(int) override { Touch(); }
    void ItemDeleting(TTMBaseItem*, int) override { Touch(); }
    void ItemChanged(TTMBaseItem*, int) override { Touch(); }

private:
    void Touch()
    {
        if (active_)
            resourcesTouched_ = true;
    }

    TTMTaskManager& tasks_;
    bool active_ = false;
    bool resourcesTouched_ = false;
    bool irreversible_ = false;
    TTMEdit edit_;
    std::unordered_set<const ITMTask*> imaged_; // a Changed step holds how it was
    std::unordered_set<const ITMTask*> added_;
};

} // namespace orlo
