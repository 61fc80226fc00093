#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/categories/ITMCategory.h"
#include "model/categories/TMCategoryLookup.h"
#include "model/core/TMListenerList.h"

namespace orlo {

class TTMCategory;

// Owns the category tree under its invisible root, indexes every category by identity text
// and tells its listeners of every change.
class TTMCategoryManager final : public ITMCategoryManager {
public:
    explicit TTMCategoryManager(ITMKernel* kernel);
    ~TTMCategoryManager() override;

    ITMCategory* GetRoot() const override;
    std::size_t GetCount() const override { return index_.size(); }
    ITMCategory* GetItem(std::size_t index) const override;
    void AddListener(ITMCategoryListener* listener) override;
    void RemoveListener(ITMCategoryListener* listener) override;
    void NotifyAdded(ITMCategory* category) override;
    void NotifyChanged(ITMCategory* category) override;
    int CompareCategories(const ITMCategory* a, const ITMCategory* b) const override;
    ITMCategory* FindByID(const std::string& idText) const override;
    void GetDescendantIDs(const ITMCategory* category, std::vector<std::string>& list) const override;
    std::unordered_map<const ITMCategory*, TTaskCount> CountAllTasks() const override;
    void Clear() override;
    ITMCategory* AddCategory(ITMCategory* parent, const std::string& name, std::int32_t imageIndex) override;
    void LoadTree(TTMArch& arch) override;
    void SaveTree(TTMArch& arch) override;
    // The tree as SaveTree writes it without the expanded states of the views: what tells an
    // edit of the categories from a node opened or closed.
    std::vector<std::uint8_t> TreeWithoutViewState() const;
    // Replaces the tree by the one read, leaving every task alone (a deleted category takes
    // its tasks with it; this does not): returns, for each category of the old tree, the
    // category of the same identity in the new one or null. Listeners hear TreeReplaced once
    // the caller has moved the tasks over (NotifyTreeReplaced).
    std::unordered_map<const ITMCategory*, ITMCategory*> ReplaceTree(TTMArch& arch);
    void NotifyTreeReplaced();

private:
    friend class TTMCategory;

    // The identity index. A text already taken keeps its first category.
    void Register(TTMCategory* category);
    void Unregister(TTMCategory* category);
    // The listeners as they are when a notification starts, so that one may leave meanwhile.
    const TListenerList<ITMCategoryListener>& Listeners() const { return listeners_; }
    void LoadChildren(TTMArch& arch, TTMCategory* parent, int depth);
    void SaveChildren(TTMArch& arch, const TTMCategory* parent, bool viewState = true) const;

    std::map<std::string, TTMCategory*> index_;
    // The same entries for look-ups by text, keyed by views of the texts `index_` holds: a
    // load looks up the category of every task read, and the ordered index costs a string
    // comparison per level.
    TTMCategoryLookup lookup_;
    TListenerList<ITMCategoryListener> listeners_; // not owned, no duplicates
    std::unique_ptr<TTMCategory> root_; // declared last: freed before the index
};

} // namespace orlo
