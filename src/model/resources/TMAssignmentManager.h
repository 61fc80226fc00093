#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/core/TMListenerList.h"
#include "model/resources/ITMResource.h"
#include "model/resources/TMAssignment.h"

namespace orlo {

struct TTMAssignmentTexts;

// The assignments of tasks to resources, in list order, and the names and departments texts
// that tasks cache from them.
class TTMAssignmentManager final : public ITMAssignmentManager {
public:
    explicit TTMAssignmentManager(ITMKernel* kernel) : ITMAssignmentManager(kernel) {}
    ~TTMAssignmentManager() override;
    TTMAssignmentManager(const TTMAssignmentManager&) = delete;
    TTMAssignmentManager& operator=(const TTMAssignmentManager&) = delete;

    ITMAssignment* GetItem(std::size_t index) const override;
    std::size_t GetCount() const override { return slots_.size() - first_; }
    void AddListener(ITMItemListener* listener) override;
    void RemoveListener(ITMItemListener* listener) override;
    void Clear() override;
    ITMAssignment* CreateAssignment() override;
    ITMAssignment* AssignResource(ITMTask* task, ITMResource* resource) override;
    void Delete(int index) override;
    void DeleteByTask(const ITMTask* task) override;
    void DeleteByResource(const ITMResource* resource) override;
    int IndexOf(const std::string& taskID, const std::string& resourceID) const override;
    void GetResourcesOfTask(const ITMTask* task, std::vector<ITMResource*>& list) const override;
    void GetTasksOfResource(const ITMResource* resource, std::vector<ITMTask*>& list) const override;
    std::string GetAssignedNames(ITMTask* task) override;
    std::string GetAssignedDepartments(ITMTask* task) override;
    void InvalidateTaskTexts(const ITMResource* resource) override;

    // Reading replaces every assignment; a task or resource that is not found leaves that
    // side unset.
    void LoadAssignments(TTMArch& arch) override;
    void SaveAssignments(TTMArch& arch) override;

    // Told by an assignment whose task or resource changed: every cached text is out of date.
    void AssignmentsChanged() { ++revision_; }
    // Told by an assignment before its task changes from `from` to `to`.
    void TaskChanging(TTMAssignment& assignment, const ITMTask* from, const ITMTask* to);

private:
    int FindIndex(const TGUID& taskID, const TGUID& resourceID) const;
    // The first assignment of this task object in list order (the others follow through
    // their nextOfTask_); none when it has none.
    TTMAssignment* FirstOf(const ITMTask* task) const;
    void Unlink(TTMAssignment& assignment);
    // The list position of one of ours, from where it is kept; -1 for any other.
    int IndexOfItem(const TTMAssignment* assignment) const;
    TTMAssignment* At(std::size_t index) const { return slots_[first_ + index].get(); }
    // Takes the assignment at list position `index` out and destroys it.
    void Remove(std::size_t index);
    // The texts of `task`, recomputed when stale or older than the assignment list.
    const TTMAssignmentTexts& CurrentTexts(ITMTask* task, TTMAssignmentTexts& scratch);
    void ComputeTexts(const ITMTask* task, TTMAssignmentTexts& texts);

    // The assignments in list order are slots_[first_] onwards, each knowing its slot. Taking
    // out the first one only moves first_ (the emptied slots are dropped now and then), so that
    // emptying the list from the front, as Clear does, shifts nothing.
    std::vector<std::unique_ptr<TTMAssignment>> slots_;
    std::size_t first_ = 0;
    // Each task's first assignment, the others chained through the assignments in list order,
    // so that asking for one task's resources does not walk the whole list (the grid, the
    // filter and copying ask for every task), and a task's first assignment costs one entry
    // and no list of its own. The keys are never dereferenced.
    std::unordered_map<const ITMTask*, TTMAssignment*> byTask_;
    TListenerList<ITMItemListener> listeners_;
    std::vector<ITMTask*> scratchTasks_;
    std::vector<ITMResource*> scratchResources_;
    std::uint64_t revision_ = 1;
};

} // namespace orlo
