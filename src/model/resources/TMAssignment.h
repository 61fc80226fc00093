#pragma once

#include <cstddef>
#include <cstdint>

#include "model/resources/ITMResource.h"

namespace orlo {

class TTMAssignmentManager;

// One task assigned to one resource. Its name is stored but stays empty. Changing a side
// tells the manager, so that cached assignment texts of tasks are recomputed.
class TTMAssignment final : public ITMAssignment {
public:
    TTMAssignment(TTMAssignmentManager& manager, std::size_t slot) : manager_(manager), slot_(slot) {}

    TTMAssignmentManager& GetManager() const { return manager_; }
    // Where the manager keeps it: grows along the list, so it orders assignments as the list
    // does, and gives the list position without a search.
    std::size_t GetSlot() const { return slot_; }

    ITMResource* GetResource() const override { return resource_; }
    void SetResource(ITMResource* resource) override;
    ITMTask* GetTask() const override { return task_; }
    void SetTask(ITMTask* task) override;

private:
    friend class TTMAssignmentManager;

    ITMResource* resource_ = nullptr;
    ITMTask* task_ = nullptr;
    TTMAssignmentManager& manager_;
    std::size_t slot_;
    // The next assignment of the same task in list order, kept by the manager.
    TTMAssignment* nextOfTask_ = nullptr;
};

} // namespace orlo
