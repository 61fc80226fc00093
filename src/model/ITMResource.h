#pragma once

#include <vector>

#include "model/TMBaseItem.h"

namespace orlo {

class TTMArch;
class ITMTask;

// A person tasks can be assigned to.
class ITMResource : public TTMBaseItem {
};

class ITMResourceManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;
    virtual void Clear() = 0;
    // The resource list section of the database file.
    virtual void LoadResources(TTMArch& arch) = 0;
    virtual void SaveResources(TTMArch& arch) = 0;
};

class ITMAssignmentManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;
    virtual void Clear() = 0;
    // The assignment list section of the database file.
    virtual void LoadAssignments(TTMArch& arch) = 0;
    virtual void SaveAssignments(TTMArch& arch) = 0;
    // The resources assigned to `task`, in the manager's order.
    virtual void GetResourcesOfTask(const ITMTask* task, std::vector<ITMResource*>& list) const = 0;
};

} // namespace orlo
