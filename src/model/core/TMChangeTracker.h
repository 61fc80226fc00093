#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/core/ITMItemListener.h"
#include "model/tasks/ITaskEventListener.h"

namespace orlo {

// Collects what the edits since the last saved change touched, from the notifications of the
// task manager and of the resource and assignment managers: the tasks changed, added and
// deleted, whether the task order changed and whether resources or assignments did. The
// facade turns it into one journal record at the end of an outermost update bracket. The
// small sections (header, categories, filters, layouts) are compared as bytes instead.
class TTMChangeTracker final : public ITaskEventListener, public ITMItemListener {
public:
    // Off while loading or without a journal: nothing is collected.
    void SetActive(bool active) { active_ = active; }
    bool IsActive() const { return active_; }
    void Reset();
    bool HasChanges() const;
    // Told after each change is complete (not before a deletion): a change made outside any
    // update bracket is an edit of its own.
    void SetOnChanged(std::function<void()> handler) { onChanged_ = std::move(handler); }

    bool TasksCleared() const { return cleared_; }
    const std::vector<std::string>& DeletedTasks() const { return deleted_; }
    const std::unordered_set<ITMTask*>& ChangedTasks() const { return changed_; }
    const std::unordered_set<ITMTask*>& AddedTasks() const { return added_; }
    bool OrderChanged() const { return orderChanged_; }
    // Resources or assignments changed other than by appending assignments: both go whole.
    bool ResourcesChanged() const { return resourcesChanged_; }
    // Only assignments were appended (as completing a recurring task does): those from the
    // base count on go into the record.
    bool AssignmentsAppended() const { return assignmentsAppended_ && !resourcesChanged_; }
    // The number of assignments as last saved.
    void SetAssignmentBase(std::size_t count) { assignmentBase_ = count; }
    std::size_t AssignmentBase() const { return assignmentBase_; }

    // ITaskEventListener.
    void TaskAdded(ITMTask* task, int index) override;
    void TaskDeleted(int index) override;
    void TaskDeleting(ITMTask* task, int index) override;
    void TaskChanged(ITMTask* task) override;
    void TaskChanging(ITMTask* task) override;
    void TasksMoved(int first, int second) override;
    void TasksCleared() override;

    // ITMItemListener: any change of a resource or an assignment.
    void ItemAdded(TTMBaseItem* item, int index) override;
    void ItemDeleted(int index) override;
    void ItemDeleting(TTMBaseItem* item, int index) override;
    void ItemChanged(TTMBaseItem* item, int index) override;

private:
    void Changed();

    std::function<void()> onChanged_;
    bool active_ = false;
    bool cleared_ = false;
    std::vector<std::string> deleted_;
    std::unordered_set<ITMTask*> changed_; // tasks that were there before, changed
    std::unordered_set<ITMTask*> added_; // new since the last saved change
    bool orderChanged_ = false;
    bool resourcesChanged_ = false;
    bool assignmentsAppended_ = false;
    std::size_t assignmentBase_ = 0;
};

} // namespace orlo
