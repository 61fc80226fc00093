/*
 * Implements a category node and its owned list of children. A category registers with the manager
 * under its identity text when built and leaves when destroyed. Freeing a node frees its list, and
 * with it the whole subtree. Deletes, moves and sorts run inside an edit scope and then notify the
 * manager's listeners with positions among the parent's children. Name and image changes open only
 * an update bracket.
 */
#include "model/categories/TMCategory.h"

#include "model/categories/TMCategoryManager.h"
#include "model/core/TMContract.h"
#include "model/core/TMKernel.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/filters/TMFilterKeys.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMCategory";
// Longest ancestor path shown before it is cut at its front.
constexpr std::size_t MaxPathCharacters = 35;

char FoldLetter(char c)
{
    // Only ASCII letters fold; other bytes compare as they are.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The last `count` characters of UTF-8 text; a character is never cut in half.
std::string LastCharacters(const std::string& text, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        // Walks backwards counting bytes that are not UTF-8 continuation bytes (10xxxxxx), since
        // each of those starts a character. It returns the substring from the count-th such byte;
        // text with fewer characters comes back whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++seen == count)
            return text.substr(i);
    }
    return text;
}

std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

} // namespace

bool CategoryNameLess(const std::string& a, const std::string& b)
{
    // "abc" and "ABD" fold to ABC and ABD, so "abc" sorts first. When one name is a prefix of the
    // other, as "ab" of "abc", the shorter one comes first.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(FoldLetter(a[i]));
        const auto y = static_cast<unsigned char>(FoldLetter(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

TTMCategory* TTMCategoryList::Append(std::unique_ptr<TTMCategory> category)
{
    items_.push_back(std::move(category));
    return items_.back().get();
}

void TTMCategoryList::Delete(std::size_t index)
{
    TMRequire(index < items_.size(), Unit, "no child at this index");
    // Out of the list first, so that nothing reaches a half-freed child through it.
    std::unique_ptr<TTMCategory> gone = std::move(items_[index]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TTMCategoryList::Exchange(std::size_t a, std::size_t b)
{
    std::swap(items_.at(a), items_.at(b));
}

int TTMCategoryList::IndexOf(const TTMCategory* category) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == category)
            return static_cast<int>(i);
    return -1;
}

TTMCategory::TTMCategory(TTMCategoryManager& manager, TTMCategory* parent)
    : manager_(manager), parent_(parent), children_(*this, manager)
{
    // Registers under the identity text the base item holds now. A category read from a file
    // enters again under its stored text through SetIDString.
    manager_.Register(this);
}

TTMCategory::~TTMCategory()
{
    manager_.Unregister(this);
}

void TTMCategory::SetIDString(const std::string& text)
{
    // Unregister must still see the old text to find the entry. Leaving first and entering under
    // the new text keeps the manager's index keyed by the current text.
    manager_.Unregister(this);
    ITMCategory::SetIDString(text);
    manager_.Register(this);
}

void TTMCategory::SetImageIndex(std::int32_t index)
{
    // An unchanged value returns before an update bracket is opened, so it makes no edit.
    if (index == imageIndex_)
        return;
    TTMUpdateBracket edit(manager_.GetKernel());
    imageIndex_ = index;
}

void TTMCategory::SetName(const std::string& name)
{
    if (name == GetName())
        return;
    TTMUpdateBracket edit(manager_.GetKernel());
    ITMCategory::SetName(name);
}

bool TTMCategory::GetExpanded(std::int32_t viewKind) const
{
    const auto it = expanded_.find(viewKind);
    return it != expanded_.end() && it->second;
}

bool TTMCategory::IsRoot() const
{
    return manager_.GetRoot() == this;
}

ITMCategoryManager* TTMCategory::GetManager() const
{
    return &manager_;
}

int TTMCategory::GetIndex() const
{
    return parent_ == nullptr ? 0 : parent_->children_.IndexOf(this);
}

int TTMCategory::GetLevel() const
{
    int level = 0;
    for (const TTMCategory* node = parent_; node != nullptr; node = node->parent_)
        ++level;
    return level;
}

int TTMCategory::CountTasks()
{
    // Builds counts for every category in one pass over all tasks and keeps only this category's
    // entry. A category absent from the map has no tasks and gets zero for both.
    const auto counts = manager_.CountAllTasks();
    const auto found = counts.find(this);
    const ITMCategoryManager::TTaskCount count =
        found != counts.end() ? found->second : ITMCategoryManager::TTaskCount{};
    openTaskCount_ = count.Open;
    return count.Total;
}

ITMCategory* TTMCategory::AddChild()
{
    return children_.Append(std::make_unique<TTMCategory>(manager_, this));
}

void TTMCategory::DeleteChild(std::size_t index)
{
    TTMCategory* child = children_.Get(index);
    TMRequire(child != nullptr, Unit, "no child at this index");
    // Its tasks and sub-categories go with it, as one edit.
    TTMEditScope edit(manager_.GetKernel(), "Delete category '" + child->GetName() + "'");
    const int position = static_cast<int>(index);
    // Listeners hear of the deletion while the child is still in place.
    manager_.Listeners().Notify(&ITMCategoryListener::ItemDeleting, child, position);
    const std::string id = child->GetIDString();
    ITMKernel& kernel = manager_.GetKernel();
    // Removes only this category's tasks. Each descendant's tasks go with its own DeleteChild in
    // the loop below.
    kernel.GetTaskManager().DeleteTasksOfCategory(id);
    if (ITMFilterItem* work = kernel.GetFilterManager().WorkItem()) {
        if (auto* condition = dynamic_cast<TTMFilterItemField_Array*>(work->FindField(FilterKey::Category)))
            condition->RemoveItem(id);
    }
    // Grandchildren go one at a time through DeleteChild, each with its own notices, task clean-up
    // and nested edit scope.
    while (child->GetChildCount() > 0)
        child->DeleteChild(0);
    // Freed where it is now, should a listener have moved it meanwhile.
    const int now = children_.IndexOf(child);
    if (now >= 0)
        children_.Delete(static_cast<std::size_t>(now));
    // The notice carries the position the child had when deletion began.
    manager_.Listeners().Notify(&ITMCategoryListener::ItemDeleted, position);
}

void TTMCategory::FreeChildren()
{
    while (children_.Count() > 0)
        children_.Delete(children_.Count() - 1);
}

void TTMCategory::MoveChildUp(std::size_t index)
{
    // The first child cannot move up, and an index past the end is ignored.
    if (index == 0 || index >= children_.Count())
        return;
    TTMEditScope edit(manager_.GetKernel(), "Move category '" + children_.Get(index)->GetName() + "' up");
    children_.Exchange(index, index - 1);
    manager_.Listeners().Notify(&ITMCategoryListener::CategoryMoved, this, static_cast<int>(index),
                                static_cast<int>(index) - 1);
}

void TTMCategory::MoveChildDown(std::size_t index)
{
    // Covers both the last child and any index past the end.
    if (index + 1 >= children_.Count())
        return;
    TTMEditScope edit(manager_.GetKernel(), "Move category '" + children_.Get(index)->GetName() + "' down");
    children_.Exchange(index, index + 1);
    manager_.Listeners().Notify(&ITMCategoryListener::CategoryMoved, this, static_cast<int>(index),
                                static_cast<int>(index) + 1);
}

void TTMCategory::MoveUp()
{
    if (parent_ != nullptr)
        parent_->MoveChildUp(static_cast<std::size_t>(GetIndex()));
}

void TTMCategory::MoveDown()
{
    if (parent_ != nullptr)
        parent_->MoveChildDown(static_cast<std::size_t>(GetIndex()));
}

void TTMCategory::SortChildren()
{
    // An empty list returns before an edit scope is opened, so no edit is recorded.
    if (children_.Count() == 0)
        return;
    TTMEditScope edit(manager_.GetKernel(), "Sort categories");
    children_.Sort(
        [](const TTMCategory& a, const TTMCategory& b) { return CategoryNameLess(a.GetName(), b.GetName()); });
    manager_.Listeners().Notify(&ITMCategoryListener::CategoriesSorted, this);
}

std::string TTMCategory::GetPathText() const
{
    std::string path;
    // Take Alpha under Projects under Work under the root. The loop adds Projects, then Work, and
    // stops there because Work's parent is the root, giving "Alpha    [ Work->Projects ]". A
    // first-level category leaves the path empty and shows only its name.
    for (const TTMCategory* node = this; node->parent_ != nullptr && node->parent_->parent_ != nullptr;) {
        node = node->parent_;
        path = path.empty() ? node->GetName() : node->GetName() + "->" + path;
        // Once the path passes 35 characters it keeps its last 35 behind a leading "...".
        // Ancestors further up are prepended to that shortened text.
        if (CharacterCount(path) > MaxPathCharacters)
            path = "..." + LastCharacters(path, MaxPathCharacters);
    }
    return path.empty() ? GetName() : GetName() + "    [ " + path + " ]";
}

std::string TTMCategory::GetOrderKey() const
{
    std::string key;
    for (const TTMCategory* node = this; node->parent_ != nullptr; node = node->parent_) {
        std::string part = std::to_string(node->GetIndex() + 1);
        // Padding to five digits makes keys compare correctly as text: position 10 gives "00010",
        // which sorts after "00009".
        if (part.size() < 5)
            part.insert(0, 5 - part.size(), '0');
        key.insert(0, part);
    }
    return key;
}

} // namespace orlo
