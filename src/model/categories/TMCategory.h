#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "model/categories/ITMCategory.h"

namespace orlo {

class TTMCategory;
class TTMCategoryManager;

// The ordered children of one category. It owns them; a category's own destructor frees only
// this list, so a child is gone once it has left the list.
class TTMCategoryList {
public:
    TTMCategoryList(TTMCategory& owner, TTMCategoryManager& manager) : owner_(owner), manager_(manager) {}

    std::size_t Count() const { return items_.size(); }
    TTMCategory* Get(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    TTMCategory* Append(std::unique_ptr<TTMCategory> category);
    // Takes the child at `index` out of the list and frees it.
    void Delete(std::size_t index);
    void Exchange(std::size_t a, std::size_t b);
    template <class Less>
    void Sort(Less less)
    {
        std::sort(items_.begin(), items_.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
    }
    int IndexOf(const TTMCategory* category) const;

    TTMCategory& GetOwner() const { return owner_; }
    TTMCategoryManager& GetManager() const { return manager_; }

private:
    TTMCategory& owner_;
    TTMCategoryManager& manager_;
    std::vector<std::unique_ptr<TTMCategory>> items_;
};

class TTMCategory final : public ITMCategory {
public:
    // Only the manager creates categories (the root, and children through AddChild).
    TTMCategory(TTMCategoryManager& manager, TTMCategory* parent);
    ~TTMCategory() override;

    // Keeps the manager's identity index in step.
    void SetIDString(const std::string& text) override;

    bool GetExpanded(std::int32_t viewKind) const override;
    void SetExpanded(std::int32_t viewKind, bool expanded) override { expanded_[viewKind] = expanded; }
    bool IsRoot() const override;
    ITMCategory* GetChild(std::size_t index) const override { return children_.Get(index); }
    std::size_t GetChildCount() const override { return children_.Count(); }
    ITMCategoryManager* GetManager() const override;
    ITMCategory* GetParent() const override { return parent_; }
    std::int32_t GetImageIndex() const override { return imageIndex_; }
    int GetIndex() const override;
    int GetLevel() const override;
    int GetOpenTaskCount() const override { return openTaskCount_; }
    int CountTasks() override;
    // A change made outside any edit is an edit of its own (the tree is compared as bytes
    // when an edit ends).
    void SetImageIndex(std::int32_t index) override;
    void SetName(const std::string& name) override;
    ITMCategory* AddChild() override;
    void DeleteChild(std::size_t index) override;
    // Frees every child without notice and without touching the tasks.
    void FreeChildren();
    void MoveChildUp(std::size_t index) override;
    void MoveChildDown(std::size_t index) override;
    void MoveUp() override;
    void MoveDown() override;
    void SortChildren() override;
    std::string GetPathText() const override;

    // Each level below the root gives its position + 1 in five digits, the highest level
    // first: the third category under the root is "00003"; the root's key is empty.
    std::string GetOrderKey() const;
    TTMCategory* GetOwnChild(std::size_t index) const { return children_.Get(index); }
    const std::map<std::int32_t, bool>& GetExpandedStates() const { return expanded_; }
    void ReplaceExpandedStates(std::map<std::int32_t, bool> states) { expanded_ = std::move(states); }

private:
    TTMCategoryManager& manager_;
    TTMCategory* parent_;
    TTMCategoryList children_;
    std::int32_t imageIndex_ = 0;
    int openTaskCount_ = 0;
    std::map<std::int32_t, bool> expanded_;
};

// Name order of SortChildren: byte by byte, the letters a-z compared as A-Z.
bool CategoryNameLess(const std::string& a, const std::string& b);

} // namespace orlo
