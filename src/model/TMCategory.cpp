/*
 * Builds, loads and saves the category tree. Each category owns its children, and the manager owns
 * an unnamed root plus a flat index from identity text to category. Loading clears everything,
 * then reads the tree depth first: each record is followed at once by the block of its own
 * children. Saving writes the root's children in the same order. Expanded-state pairs are read
 * only from files of version 21 or later but are always written.
 */
#include "model/TMCategory.h"

#include "model/TArch.h"
#include "model/TMContract.h"

namespace orlo {
namespace {

// A category record is at least its identity, name and image index.
constexpr std::size_t MinCategoryRecordSize = 4 + 4 + 4 + 4;
// Deeper trees than this are not a user's categories but damaged data; refusing them keeps
// the recursive reader off the end of the stack.
constexpr int MaxTreeDepth = 1000;

} // namespace

ITMCategory* TTMCategory::GetChild(std::size_t index) const
{
    // An index past the end gives nullptr instead of throwing.
    return index < children_.size() ? children_[index].get() : nullptr;
}

bool TTMCategory::IsExpanded(std::int32_t viewKind) const
{
    const auto it = expanded_.find(viewKind);
    // A view kind that was never set counts as collapsed.
    return it != expanded_.end() && it->second;
}

TTMCategory* TTMCategory::AddChild()
{
    // The child is heap-allocated, so the returned pointer stays valid while the vector grows; it
    // lasts until ClearChildren frees it.
    children_.push_back(std::make_unique<TTMCategory>(this));
    return children_.back().get();
}

TTMCategoryManager::TTMCategoryManager(ITMKernel* kernel)
    : ITMCategoryManager(kernel), root_(std::make_unique<TTMCategory>(nullptr))
{
}

ITMCategory* TTMCategoryManager::AddCategory(ITMCategory* parent, const std::string& name, std::int32_t imageIndex)
{
    // Only categories of this implementation can take children; nullptr and other ITMCategory
    // types fail the cast and are refused.
    auto* owner = dynamic_cast<TTMCategory*>(parent);
    TMRequire(owner != nullptr, "TMCategory", "a category needs a parent of this manager");
    TTMCategory* category = owner->AddChild();
    category->SetName(name);
    category->SetImageIndex(imageIndex);
    // The index entry lets FindByID reach the new category without walking the tree.
    index_[category->GetIDString()] = category;
    return category;
}

ITMCategory* TTMCategoryManager::FindByID(const std::string& idText) const
{
    const auto it = index_.find(idText);
    return it == index_.end() ? nullptr : it->second;
}

void TTMCategoryManager::Clear()
{
    // The index is emptied first because its pointers would dangle once the children are freed;
    // the root itself stays.
    index_.clear();
    root_->ClearChildren();
}

void TTMCategoryManager::LoadTree(TTMArch& arch)
{
    Clear();
    LoadChildren(arch, root_.get(), 0);
}

void TTMCategoryManager::LoadChildren(TTMArch& arch, TTMCategory* parent, int depth)
{
    // Depth counts from 0 for the root's children, so up to 1001 nested levels are read.
    if (depth > MaxTreeDepth)
        throw EStreamError("Category tree nested too deeply");
    const std::int32_t count = arch.ReadCount(MinCategoryRecordSize);
    for (std::int32_t i = 0; i < count; ++i) {
        TTMCategory* category = parent->AddChild();
        category->SetIDString(arch.ReadString());
        category->SetName(arch.ReadString());
        category->SetImageIndex(arch.ReadInt());
        if (arch.FileVersion >= 21) {
            std::map<std::int32_t, bool> states;
            // Each pair is at least 5 bytes: an int32 kind and a one-byte flag.
            const std::int32_t pairs = arch.ReadCount(5);
            for (std::int32_t p = 0; p < pairs; ++p) {
                const std::int32_t kind = arch.ReadInt();
                // If a kind appears twice, the later flag wins.
                states[kind] = arch.ReadBool();
            }
            category->ReplaceExpandedStates(std::move(states));
        }
        // A repeated identity replaces the earlier index entry; both categories stay in the tree.
        index_[category->GetIDString()] = category;
        // The children block is read before the next sibling's record, matching SaveChildren.
        // Example: root with A (child A1) and B is stored as 2, A, 1, A1, 0, B, 0.
        LoadChildren(arch, category, depth + 1);
    }
}

void TTMCategoryManager::SaveTree(TTMArch& arch)
{
    SaveChildren(arch, root_.get());
}

void TTMCategoryManager::SaveChildren(TTMArch& arch, const TTMCategory* parent) const
{
    arch.WriteInt(static_cast<std::int32_t>(parent->GetChildCount()));
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
        // The static_cast holds because every child is created by AddChild as a TTMCategory.
        auto* category = static_cast<TTMCategory*>(parent->GetChild(i));
        arch.WriteString(category->GetIDString());
        arch.WriteString(category->GetName());
        arch.WriteInt(category->GetImageIndex());
        // The pairs are written in the map's ascending kind order.
        arch.WriteInt(static_cast<std::int32_t>(category->ExpandedStates().size()));
        for (const auto& [kind, expanded] : category->ExpandedStates()) {
            arch.WriteInt(kind);
            arch.WriteBool(expanded);
        }
        SaveChildren(arch, category);
    }
}

} // namespace orlo
