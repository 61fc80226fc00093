#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/core/TMBaseItem.h"

namespace orlo {

class TTMArch;
class ITMTask;
class ITMItemListener;

// A person tasks can be assigned to. The inherited name is the display name; every text is
// stored and returned unchanged.
class ITMResource : public TTMBaseItem {
public:
    virtual void SetEMail(const std::string& value) = 0;
    virtual const std::string& GetEMail() const = 0;
    virtual void SetAddress(const std::string& value) = 0;
    virtual const std::string& GetAddress() const = 0;
    virtual void SetPhone(const std::string& value) = 0;
    virtual const std::string& GetPhone() const = 0;
    virtual void SetJobTitle(const std::string& value) = 0;
    virtual const std::string& GetJobTitle() const = 0;
    // Base name of a file that carries the resource's to-do list.
    virtual void SetFileName(const std::string& value) = 0;
    virtual const std::string& GetFileName() const = 0;
    // The name, and " (job title)" when there is a job title.
    virtual std::string GetDisplayName() const = 0;
    virtual void SetDepartment(const std::string& value) = 0;
    virtual const std::string& GetDepartment() const = 0;
};

// Links one task to one resource; either side may be unset (a damaged or partial file).
class ITMAssignment : public TTMBaseItem {
public:
    virtual ITMResource* GetResource() const = 0;
    virtual void SetResource(ITMResource* resource) = 0;
    virtual ITMTask* GetTask() const = 0;
    virtual void SetTask(ITMTask* task) = 0;
};

class ITMResourceManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    // Null when the index is out of range.
    virtual ITMResource* GetItem(std::size_t index) const = 0;
    virtual std::size_t GetCount() const = 0;
    // Not owned. A listener added twice is told twice; removing takes out its first entry.
    virtual void AddListener(ITMItemListener* listener) = 0;
    virtual void RemoveListener(ITMItemListener* listener) = 0;
    // Deletes every resource (with its assignments) inside one update bracket.
    virtual void Clear() = 0;
    // A new resource with a fresh identity at the end of the list; nobody is told.
    virtual ITMResource* CreateResource() = 0;
    // Removes the resource's assignments, then the resource; out of range does nothing.
    virtual void Delete(int index) = 0;
    virtual ITMResource* FindByID(const std::string& idText) const = 0;
    // Exact comparison of identity texts; -1 when absent.
    virtual int IndexOfID(const std::string& idText) const = 0;

    // The resource list section of the database file.
    virtual void LoadResources(TTMArch& arch) = 0;
    virtual void SaveResources(TTMArch& arch) = 0;
};

class ITMAssignmentManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    // Null when the index is out of range.
    virtual ITMAssignment* GetItem(std::size_t index) const = 0;
    virtual std::size_t GetCount() const = 0;
    // Not owned; a listener is added once.
    virtual void AddListener(ITMItemListener* listener) = 0;
    virtual void RemoveListener(ITMItemListener* listener) = 0;
    // Deletes every assignment inside one update bracket.
    virtual void Clear() = 0;
    // A new, still empty assignment at the end of the list, announced at once.
    virtual ITMAssignment* CreateAssignment() = 0;
    // The assignment of this task to this resource; made (and announced as changed) only when
    // there is none yet.
    virtual ITMAssignment* AssignResource(ITMTask* task, ITMResource* resource) = 0;
    // Out of range does nothing.
    virtual void Delete(int index) = 0;
    // Every assignment of the item, the last one first.
    virtual void DeleteByTask(const ITMTask* task) = 0;
    virtual void DeleteByResource(const ITMResource* resource) = 0;
    // The first assignment with exactly these identity texts; -1 when none.
    virtual int IndexOf(const std::string& taskID, const std::string& resourceID) const = 0;
    // The resources assigned to `task`, in assignment order; assignments missing a side are
    // skipped.
    virtual void GetResourcesOfTask(const ITMTask* task, std::vector<ITMResource*>& list) const = 0;
    virtual void GetTasksOfResource(const ITMResource* resource, std::vector<ITMTask*>& list) const = 0;
    // The names and the departments of the task's resources, joined with ", ".
    virtual std::string GetAssignedNames(ITMTask* task) = 0;
    virtual std::string GetAssignedDepartments(ITMTask* task) = 0;
    // The tasks of the resource recompute their names and departments texts when next asked
    // (the resource changed or is about to go).
    virtual void InvalidateTaskTexts(const ITMResource* resource) = 0;

    // The assignment list section of the database file.
    virtual void LoadAssignments(TTMArch& arch) = 0;
    virtual void SaveAssignments(TTMArch& arch) = 0;
};

} // namespace orlo
