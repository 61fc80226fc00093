#pragma once

#include <cstdint>

#include "model/resources/ITMResource.h"

namespace orlo {

class TTMAssignmentManager;

// One task assigned to one resource. Its name is stored but stays empty. Changing a side
// tells the manager, so that cached assignment texts of tasks are recomputed.
class TTMAssignment final : public ITMAssignment {
public:
    TTMAssignment(TTMAssignmentManager& manager, std::uint64_t sequence) : manager_(manager), sequence_(sequence) {}

    TTMAssignmentManager& GetManager() const { return manager_; }
    // Grows with every assignment made, so it orders assignments as the list does.
    std::uint64_t GetSequence() const { return sequence_; }

    ITMResource* GetResource() const override { return resource_; }
    void SetResource(ITMResource* resource) override;
    ITMTask* GetTask() const override { return task_; }
    void SetTask(ITMTask* task) override;

private:
    ITMResource* resource_ = nullptr;
    ITMTask* task_ = nullptr;
    TTMAssignmentManager& manager_;
    std::uint64_t sequence_;
};

} // namespace orlo
