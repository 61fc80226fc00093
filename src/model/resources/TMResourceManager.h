#pragma once

#include <memory>
#include <vector>

#include "model/core/TMListenerList.h"
#include "model/resources/ITMResource.h"
#include "model/resources/TMAssignmentManager.h"
#include "model/resources/TMResource.h"

namespace orlo {

// The resources, in creation order (file order after loading). Deleting a resource takes its
// assignments with it.
class TTMResourceManager final : public ITMResourceManager {
public:
    explicit TTMResourceManager(ITMKernel* kernel) : ITMResourceManager(kernel) {}
    ~TTMResourceManager() override;
    TTMResourceManager(const TTMResourceManager&) = delete;
    TTMResourceManager& operator=(const TTMResourceManager&) = delete;

    ITMResource* GetItem(std::size_t index) const override;
    std::size_t GetCount() const override { return resources_.size(); }
    void AddListener(ITMItemListener* listener) override;
    void RemoveListener(ITMItemListener* listener) override;
    void Clear() override;
    ITMResource* CreateResource() override;
    void Delete(int index) override;
    ITMResource* FindByID(const std::string& idText) const override;
    int IndexOfID(const std::string& idText) const override;

    // Reading replaces every resource; fields absent in older versions stay empty.
    void LoadResources(TTMArch& arch) override;
    void SaveResources(TTMArch& arch) override;

private:
    std::vector<std::unique_ptr<TTMResource>> resources_;
    TListenerList<ITMItemListener> listeners_;
};

} // namespace orlo
