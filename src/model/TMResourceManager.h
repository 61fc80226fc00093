#pragma once

#include "model/ITMResource.h"

namespace orlo {

// Resources and assignments: the records come with their own model; until then the lists
// stay empty and only empty lists are read.
class TTMResourceManager : public ITMResourceManager {
public:
    using ITMResourceManager::ITMResourceManager;
    void Clear() override {}
    void LoadResources(TTMArch& arch) override;
    void SaveResources(TTMArch& arch) override;
};

class TTMAssignmentManager : public ITMAssignmentManager {
public:
    using ITMAssignmentManager::ITMAssignmentManager;
    void Clear() override {}
    void LoadAssignments(TTMArch& arch) override;
    void SaveAssignments(TTMArch& arch) override;
    void GetResourcesOfTask(const ITMTask*, std::vector<ITMResource*>& list) const override { list.clear(); }
};

} // namespace orlo
