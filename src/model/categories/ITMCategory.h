#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/ITMItemListener.h"
#include "model/core/TMBaseItem.h"

namespace orlo {

class TTMArch;
class ITMCategoryManager;

// A category of tasks: a node of the tree under the manager's invisible root. The order of
// the children is the display order and the stored order.
class ITMCategory : public TTMBaseItem {
public:
    // Per view kind (0 panel tree, 1 drop-down tree): whether the node is expanded there. A
    // kind never set reads as collapsed.
    virtual bool GetExpanded(std::int32_t viewKind) const = 0;
    virtual void SetExpanded(std::int32_t viewKind, bool expanded) = 0;
    virtual bool IsRoot() const = 0;
    virtual ITMCategory* GetChild(std::size_t index) const = 0; // null out of range
    virtual std::size_t GetChildCount() const = 0;
    virtual ITMCategoryManager* GetManager() const = 0;
    virtual ITMCategory* GetParent() const = 0; // null for the root
    virtual std::int32_t GetImageIndex() const = 0;
    // Position among the parent's children; 0 for the root.
    virtual int GetIndex() const = 0;
    // Parent steps to the root: the root is 0, its children 1.
    virtual int GetLevel() const = 0;
    // The open tasks found by the last CountTasks.
    virtual int GetOpenTaskCount() const = 0;
    // Tasks of this category and its descendants; remembers how many of them are not done.
    virtual int CountTasks() = 0;
    virtual void SetImageIndex(std::int32_t index) = 0;
    // A new, empty child at the end, image 0, known to the manager's index. Nobody is told:
    // the caller fills it in and then calls the manager's NotifyAdded.
    virtual ITMCategory* AddChild() = 0;
    // Deletes the child with its tasks and descendants and takes it out of the working
    // filter's category condition.
    virtual void DeleteChild(std::size_t index) = 0;
    virtual void MoveChildUp(std::size_t index) = 0;
    virtual void MoveChildDown(std::size_t index) = 0;
    virtual void MoveUp() = 0;
    virtual void MoveDown() = 0;
    // Orders the direct children by name, the letters a-z taken as A-Z.
    virtual void SortChildren() = 0;
    // The name, and for a category deeper than the first level the path of its ancestors.
    virtual std::string GetPathText() const = 0;

    bool IsExpanded(std::int32_t viewKind) const { return GetExpanded(viewKind); }
};

// Observers of the category tree: indexes are positions among the parent's children.
class ITMCategoryListener : public ITMItemListener {
public:
    // The children of `parent` at `index` and `newIndex` changed places.
    virtual void CategoryMoved(ITMCategory* parent, int index, int newIndex) = 0;
    virtual void CategoriesSorted(ITMCategory* parent) = 0;
    // The whole tree was replaced (undo or redo of a change of categories): every category
    // object is new, under the same identities.
    virtual void TreeReplaced() {}
};

class ITMCategoryManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;

    // The invisible root; never shown, never stored.
    virtual ITMCategory* GetRoot() const = 0;
    // Every category, the root included.
    virtual std::size_t GetCount() const = 0;
    // In ascending identity-text order; null out of range.
    virtual ITMCategory* GetItem(std::size_t index) const = 0;
    virtual void AddListener(ITMCategoryListener* listener) = 0;
    virtual void RemoveListener(ITMCategoryListener* listener) = 0;
    virtual void NotifyAdded(ITMCategory* category) = 0;
    virtual void NotifyChanged(ITMCategory* category) = 0;
    // Tree order: negative when a comes first; a parent comes before its descendants.
    virtual int CompareCategories(const ITMCategory* a, const ITMCategory* b) const = 0;
    virtual ITMCategory* FindByID(const std::string& idText) const = 0;
    // The identity texts of every descendant of `category`, depth first, pre-order.
    virtual void GetDescendantIDs(const ITMCategory* category, std::vector<std::string>& list) const = 0;
    // The tasks of every category with its descendants, and how many of them are not done,
    // in one pass over the task list (a category without tasks is left out; the root counts
    // every task that has a category).
    struct TTaskCount {
        int Total = 0;
        int Open = 0;
    };
    virtual std::unordered_map<const ITMCategory*, TTaskCount> CountAllTasks() const = 0;
    // Deletes every category but the root, with the full cascade of DeleteChild.
    virtual void Clear() = 0;

    // A new last child of `parent` with this name and image, announced to the listeners.
    virtual ITMCategory* AddCategory(ITMCategory* parent, const std::string& name, std::int32_t imageIndex) = 0;

    // The category tree section of the database file.
    virtual void LoadTree(TTMArch& arch) = 0;
    virtual void SaveTree(TTMArch& arch) = 0;
};

} // namespace orlo
