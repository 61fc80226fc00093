/*
 * Declares the category node and its manager. A node owns its children through unique_ptr and
 * keeps a non-owning pointer to its parent. The manager owns the root, which is never saved
 * itself, and an index of raw pointers into the tree that Clear and LoadTree rebuild.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/ITMCategory.h"

namespace orlo {

class TTMCategory : public ITMCategory {
public:
    // Only the root is constructed with a null parent.
    explicit TTMCategory(TTMCategory* parent) : parent_(parent) {}

    ITMCategory* GetParent() const override { return parent_; }
    std::size_t GetChildCount() const override { return children_.size(); }
    ITMCategory* GetChild(std::size_t index) const override;
    std::int32_t GetImageIndex() const override { return imageIndex_; }
    void SetImageIndex(std::int32_t index) override { imageIndex_ = index; }
    bool IsExpanded(std::int32_t viewKind) const override;
    void SetExpanded(std::int32_t viewKind, bool expanded) override { expanded_[viewKind] = expanded; }

    TTMCategory* AddChild();
    void ClearChildren() { children_.clear(); }
    const std::map<std::int32_t, bool>& ExpandedStates() const { return expanded_; }
    // The given states replace all current ones rather than being merged into them.
    void ReplaceExpandedStates(std::map<std::int32_t, bool> states) { expanded_ = std::move(states); }

private:
    TTMCategory* parent_;
    std::vector<std::unique_ptr<TTMCategory>> children_;
    std::int32_t imageIndex_ = 0;
    std::map<std::int32_t, bool> expanded_;
};

class TTMCategoryManager : public ITMCategoryManager {
public:
    explicit TTMCategoryManager(ITMKernel* kernel);

    ITMCategory* GetRoot() const override { return root_.get(); }
    ITMCategory* AddCategory(ITMCategory* parent, const std::string& name, std::int32_t imageIndex) override;
    ITMCategory* FindByID(const std::string& idText) const override;
    void Clear() override;
    void LoadTree(TTMArch& arch) override;
    void SaveTree(TTMArch& arch) override;

private:
    void LoadChildren(TTMArch& arch, TTMCategory* parent, int depth);
    void SaveChildren(TTMArch& arch, const TTMCategory* parent) const;

    // The root is created with the manager, has no record of its own, and is not in the index.
    std::unique_ptr<TTMCategory> root_;
    // The pointers are owned by the tree and stay valid until Clear or LoadTree frees the
    // categories.
    std::unordered_map<std::string, TTMCategory*> index_;   // identity text -> category
};

} // namespace orlo
