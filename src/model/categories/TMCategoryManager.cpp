/*
 * Owns the category tree under an invisible root and keeps two indexes of it. One is an ordered
 * map from identity text to category; the other is a hash lookup whose keys are views of that
 * map's key strings. Categories enter and leave both through Register and Unregister as they are
 * built, given a new identity, or freed. The tree is stored as nested sections, each a count
 * followed by that many category records with their own children. Task counts per category come
 * from one pass over the task list, summed up the tree.
 */
#include "model/categories/TMCategoryManager.h"

#include <algorithm>

#include "model/categories/TMCategory.h"
#include "model/core/TMContract.h"
#include "model/core/TMKernel.h"
#include "model/fileformat/TArch.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMCategoryManager";
// A category record is at least its identity, name, image index and child count.
constexpr std::size_t MinCategoryRecordSize = 4 + 4 + 4 + 4;
// An expanded-state pair: view kind and flag.
constexpr std::size_t ExpandedPairSize = 4 + 1;
// Deeper trees than this are not a user's categories but damaged data; refusing them keeps
// the recursive reader off the end of the stack.
constexpr int MaxTreeDepth = 1000;

TTMCategory& Own(ITMCategory* category)
{
    // Anything not a TTMCategory, null included, fails the contract check.
    auto* own = dynamic_cast<TTMCategory*>(category);
    TMRequire(own != nullptr, Unit, "not a category of this manager");
    return *own;
}

void AppendDescendants(const ITMCategory& category, std::vector<std::string>& list)
{
    for (std::size_t i = 0; i < category.GetChildCount(); ++i) {
        const ITMCategory* child = category.GetChild(i);
        list.push_back(child->GetIDString());
        AppendDescendants(*child, list);
    }
}

// A category of another implementation has no key and sorts first.
std::string OrderKey(const ITMCategory* category)
{
    if (const auto* own = dynamic_cast<const TTMCategory*>(category))
        return own->GetOrderKey();
    return {};
}

} // namespace

TTMCategoryManager::TTMCategoryManager(ITMKernel* kernel) : ITMCategoryManager(kernel)
{
    root_ = std::make_unique<TTMCategory>(*this, nullptr);
    root_->SetName("Root");
    root_->SetImageIndex(-1);
    NotifyAdded(root_.get());
}

// Categories are freed without notification; the index goes first so that none of them
// has to leave it one by one.
TTMCategoryManager::~TTMCategoryManager()
{
    lookup_.Clear();
    index_.clear();
    root_.reset();
}

ITMCategory* TTMCategoryManager::GetRoot() const
{
    return root_.get();
}

ITMCategory* TTMCategoryManager::GetItem(std::size_t index) const
{
    if (index >= index_.size())
        return nullptr;
    // The map is ordered by identity text, so the n-th item is reached by stepping n entries from
    // the start; the cost grows with the index.
    return std::next(index_.begin(), static_cast<std::ptrdiff_t>(index))->second;
}

void TTMCategoryManager::Register(TTMCategory* category)
{
    // A text already present leaves the existing entry alone, and the new category is not indexed.
    // Only a newly added entry goes into the lookup, whose view refers to the string stored as the
    // map's key.
    const auto [it, added] = index_.emplace(category->GetIDString(), category);
    if (added)
        lookup_.Add(it->first, category);
}

void TTMCategoryManager::Unregister(TTMCategory* category)
{
    const auto it = index_.find(category->GetIDString());
    // The pointer check keeps a category that shares a text with an indexed one from removing that
    // other category's entry. The lookup entry goes before the map entry, whose key the view
    // refers to.
    if (it != index_.end() && it->second == category) {
        lookup_.Remove(it->first);
        index_.erase(it);
    }
}

void TTMCategoryManager::AddListener(ITMCategoryListener* listener)
{
    TMRequire(listener != nullptr, Unit, "null category listener");
    listeners_.Add(listener);
}

void TTMCategoryManager::RemoveListener(ITMCategoryListener* listener)
{
    listeners_.Remove(listener);
}

void TTMCategoryManager::NotifyAdded(ITMCategory* category)
{
    listeners_.Notify(&ITMCategoryListener::ItemAdded, category, category->GetIndex());
}

void TTMCategoryManager::NotifyChanged(ITMCategory* category)
{
    listeners_.Notify(&ITMCategoryListener::ItemChanged, category, category->GetIndex());
}

int TTMCategoryManager::CompareCategories(const ITMCategory* a, const ITMCategory* b) const
{
    // Keys are padded with '0' to equal length and compared as text. A first-level category keyed
    // "00002" becomes "0000200000" against its child's "0000200001", so the parent comes first.
    std::string keyA = OrderKey(a);
    std::string keyB = OrderKey(b);
    const std::size_t length = std::max(keyA.size(), keyB.size());
    keyA.resize(length, '0');
    keyB.resize(length, '0');
    const int result = keyA.compare(keyB);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

ITMCategory* TTMCategoryManager::FindByID(const std::string& idText) const
{
    return lookup_.Find(idText);
}

void TTMCategoryManager::GetDescendantIDs(const ITMCategory* category, std::vector<std::string>& list) const
{
    list.clear();
    if (category != nullptr)
        AppendDescendants(*category, list);
}

void TTMCategoryManager::Clear()
{
    // One update bracket wraps all the deletions; each DeleteChild still opens its own edit scope
    // inside it.
    TTMUpdateBracket bracket(GetKernel());
    // Deleting child 0 each time works because every deletion shifts the rest down.
    while (root_->GetChildCount() > 0)
        root_->DeleteChild(0);
}

ITMCategory* TTMCategoryManager::AddCategory(ITMCategory* parent, const std::string& name, std::int32_t imageIndex)
{
    TTMEditScope edit(GetKernel(), "New category '" + name + "'");
    // Name and image are set before the listeners are told, so they see a finished category.
    ITMCategory* category = Own(parent).AddChild();
    category->SetName(name);
    category->SetImageIndex(imageIndex);
    NotifyAdded(category);
    return category;
}

void TTMCategoryManager::LoadTree(TTMArch& arch)
{
    // Clearing deletes every existing category, with its tasks, before the file's tree is read.
    Clear();
    LoadChildren(arch, root_.get(), 0);
}

std::unordered_map<const ITMCategory*, ITMCategoryManager::TTaskCount> TTMCategoryManager::CountAllTasks() const
{
    std::unordered_map<const ITMCategory*, TTaskCount> counts;
    const ITMTaskManager& tasks = GetKernel().GetTaskManager();
    for (std::size_t i = 0; i < tasks.GetCount(); ++i) {
        const ITMTask* task = tasks.GetTask(i);
        // Tasks without a category are counted nowhere, not even at the root.
        if (task->GetCategory() == nullptr)
            continue;
        TTaskCount& count = counts[task->GetCategory()];
        ++count.Total;
        if (!task->GetDone())
            ++count.Open;
    }
    // Each category adds its descendants' tasks, children first.
    const auto addUp = [&counts](const auto& self, const ITMCategory& category) -> TTaskCount {
        TTaskCount sum;
        if (const auto own = counts.find(&category); own != counts.end())
            sum = own->second;
        for (std::size_t i = 0; i < category.GetChildCount(); ++i) {
            const TTaskCount child = self(self, *category.GetChild(i));
            sum.Total += child.Total;
            sum.Open += child.Open;
        }
        // With 2 tasks in A (1 open) and 3 in its child B (none open), B keeps {3, 0} and A
        // becomes {5, 1}. A subtree without tasks sums to zero and gets no entry.
        if (sum.Total > 0)
            counts[&category] = sum;
        return sum;
    };
    // Starting at the root makes the root's entry the total of every counted task in the tree.
    addUp(addUp, *root_);
    return counts;
}

std::unordered_map<const ITMCategory*, ITMCategory*> TTMCategoryManager::ReplaceTree(TTMArch& arch)
{
    std::vector<std::pair<const ITMCategory*, std::string>> before;
    before.reserve(index_.size());
    // The root stays (a task may stand in it); every other category is read anew.
    for (const auto& [id, category] : index_)
        before.emplace_back(category, id);
    // FreeChildren sends no notices and leaves tasks alone; each freed category unregisters
    // itself.
    root_->FreeChildren();
    LoadChildren(arch, root_.get(), 0);
    std::unordered_map<const ITMCategory*, ITMCategory*> successor;
    for (const auto& [old, id] : before)
        successor[old] = FindByID(id);
    return successor;
}

void TTMCategoryManager::NotifyTreeReplaced()
{
    listeners_.Notify(&ITMCategoryListener::TreeReplaced);
}

void TTMCategoryManager::LoadChildren(TTMArch& arch, TTMCategory* parent, int depth)
{
    if (depth > MaxTreeDepth)
        throw EStreamError("Category tree nested too deeply");
    const std::int32_t count = arch.ReadCount(MinCategoryRecordSize);
    for (std::int32_t i = 0; i < count; ++i) {
        auto* category = static_cast<TTMCategory*>(parent->AddChild());
        category->SetIDString(arch.ReadString()); // re-enters the index under the text read
        category->SetName(arch.ReadString());
        category->SetImageIndex(arch.ReadInt());
        // Expanded states are stored only from file version 21 on; older files leave every view
        // kind collapsed.
        if (arch.FileVersion >= 21) {
            std::map<std::int32_t, bool> states;
            const std::int32_t pairs = arch.ReadCount(ExpandedPairSize);
            for (std::int32_t p = 0; p < pairs; ++p) {
                const std::int32_t kind = arch.ReadInt();
                // A view kind repeated in the file keeps its last flag.
                states[kind] = arch.ReadBool();
            }
            category->ReplaceExpandedStates(std::move(states));
        }
        // A category's children follow its own record directly, before its next sibling.
        LoadChildren(arch, category, depth + 1);
    }
}

void TTMCategoryManager::SaveTree(TTMArch& arch)
{
    SaveChildren(arch, root_.get());
}

std::vector<std::uint8_t> TTMCategoryManager::TreeWithoutViewState() const
{
    TMemoryStream stream;
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Writing);
    // Written without expanded states, so the bytes differ only when identities, names, images or
    // structure differ. Merely expanding or collapsing a node leaves them unchanged.
    SaveChildren(arch, root_.get(), false);
    return stream.TakeBytes();
}

void TTMCategoryManager::SaveChildren(TTMArch& arch, const TTMCategory* parent, bool viewState) const
{
    arch.WriteInt(static_cast<std::int32_t>(parent->GetChildCount()));
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
        const TTMCategory* category = parent->GetOwnChild(i);
        arch.WriteString(category->GetIDString());
        arch.WriteString(category->GetName());
        arch.WriteInt(category->GetImageIndex());
        // The layout mirrors LoadChildren: identity, name and image, then, with view state, a pair
        // count and its kind/flag pairs, then the children's section.
        if (viewState) {
            arch.WriteInt(static_cast<std::int32_t>(category->GetExpandedStates().size()));
            for (const auto& [kind, expanded] : category->GetExpandedStates()) {
                arch.WriteInt(kind);
                arch.WriteBool(expanded);
            }
        }
        SaveChildren(arch, category, viewState);
    }
}

} // namespace orlo
