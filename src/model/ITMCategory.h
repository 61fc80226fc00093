#pragma once

#include <cstddef>
#include <cstdint>

#include "model/TMBaseItem.h"

namespace orlo {

class TTMArch;

class ITMCategory : public TTMBaseItem {
public:
    virtual ITMCategory* GetParent() const = 0;
    virtual std::size_t GetChildCount() const = 0;
    virtual ITMCategory* GetChild(std::size_t index) const = 0;
    virtual std::int32_t GetImageIndex() const = 0;
    virtual void SetImageIndex(std::int32_t index) = 0;
    // Per view kind (0 panel tree, 1 drop-down tree): whether the node is expanded there.
    virtual bool IsExpanded(std::int32_t viewKind) const = 0;
    virtual void SetExpanded(std::int32_t viewKind, bool expanded) = 0;
};

class ITMCategoryManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    // The invisible root; never shown, never stored.
    virtual ITMCategory* GetRoot() const = 0;
    virtual ITMCategory* AddCategory(ITMCategory* parent, const std::string& name, std::int32_t imageIndex) = 0;
    virtual ITMCategory* FindByID(const std::string& idText) const = 0;
    // Removes every category but the root.
    virtual void Clear() = 0;
    // The category tree section of the database file.
    virtual void LoadTree(TTMArch& arch) = 0;
    virtual void SaveTree(TTMArch& arch) = 0;
};

} // namespace orlo
