#include "model/resources/TMAssignmentManager.h"

#include <algorithm>

#include "model/core/ITMItemListener.h"
#include "model/core/TMContract.h"
#include "model/core/TMIdentityText.h"
#include "model/core/TMKernel.h"
#include "model/fileformat/TArch.h"
#include "model/resources/TMAssignmentTexts.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTask.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMAssignmentManager";
// Identity, name, resource identity and task identity: four lengths at least.
constexpr std::size_t MinRecordSize = 4 * sizeof(std::int32_t);

void AppendJoined(std::string& text, const std::string& part)
{
    // An empty text takes the part as it is, so an empty first part adds nothing and an
    // empty later part adds a lone separator.
    if (text.empty()) {
        text = part;
    } else {
        text += ", ";
        text += part;
    }
}

// Texts resolved to items, searched in the order met; meant for a handful of entries.
template <typename T>
class TResolvedTexts {
public:
    T* const* Find(const std::string& text) const
    {
        for (const TEntry& entry : entries_)
            if (entry.Text == text)
                return &entry.Item;
        return nullptr;
    }
    // Remembers `item` for `text` while there is room, and returns it.
    T* Add(const std::string& text, T* item)
    {
        if (entries_.size() < Capacity)
            entries_.push_back(TEntry{text, item});
        return item;
    }

private:
    static constexpr std::size_t Capacity = 16;
    struct TEntry {
        std::string Text;
        T* Item;
    };
    std::vector<TEntry> entries_;
};

} // namespace

TTMAssignmentManager::~TTMAssignmentManager()
{
    // Nobody is told while the model goes away.
    listeners_.Clear();
    byTask_.clear();
    while (!slots_.empty())
        slots_.pop_back();
}

TTMAssignment* TTMAssignmentManager::FirstOf(const ITMTask* task) const
{
    const auto it = byTask_.find(task);
    return it == byTask_.end() ? nullptr : it->second;
}

void TTMAssignmentManager::TaskChanging(TTMAssignment& assignment, const ITMTask* from, const ITMTask* to)
{
    if (from != nullptr) {
        auto it = byTask_.find(from);
        if (it != byTask_.end()) {
            TTMAssignment** link = &it->second;
            while (*link != nullptr && *link != &assignment)
                link = &(*link)->nextOfTask_;
            if (*link != nullptr) {
                *link = assignment.nextOfTask_;
                assignment.nextOfTask_ = nullptr;
            }
            if (it->second == nullptr)
                byTask_.erase(it);
        }
    }
    if (to != nullptr) {
        // In slot order, which is list order.
        TTMAssignment** link = &byTask_[to];
        while (*link != nullptr && (*link)->GetSlot() < assignment.GetSlot())
            link = &(*link)->nextOfTask_;
        assignment.nextOfTask_ = *link;
        *link = &assignment;
    }
}

void TTMAssignmentManager::Unlink(TTMAssignment& assignment)
{
    TaskChanging(assignment, assignment.GetTask(), nullptr);
}

ITMAssignment* TTMAssignmentManager::GetItem(std::size_t index) const
{
    return index < GetCount() ? At(index) : nullptr;
}

void TTMAssignmentManager::AddListener(ITMItemListener* listener)
{
    TMRequire(listener != nullptr, Unit, "null listener");
    listeners_.Add(listener);
}

void TTMAssignmentManager::RemoveListener(ITMItemListener* listener)
{
    listeners_.Remove(listener);
}

void TTMAssignmentManager::Clear()
{
    TTMUpdateBracket bracket(GetKernel());
    while (GetCount() > 0) {
        const std::size_t before = GetCount();
        Delete(0);
        if (GetCount() == before)
            break;   // a listener put one back; do not loop for ever
    }
}

int TTMAssignmentManager::IndexOfItem(const TTMAssignment* assignment) const
{
    if (assignment == nullptr)
        return -1;
    const std::size_t slot = assignment->slot_;
    if (slot < first_ || slot >= slots_.size() || slots_[slot].get() != assignment)
        return -1;
    return static_cast<int>(slot - first_);
}

void TTMAssignmentManager::Remove(std::size_t index)
{
    const std::size_t slot = first_ + index;
    if (index > 0) {
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(slot));
        for (std::size_t i = slot; i < slots_.size(); ++i)
            slots_[i]->slot_ = i;
        return;
    }
    slots_[slot].reset();
    ++first_;
    if (first_ == slots_.size()) {
        slots_.clear();
        first_ = 0;
    } else if (first_ >= 64 && first_ >= slots_.size() / 2) {
        // The emptied slots dropped once they are half: each slot moves a bounded number of
        // times on average.
        slots_.erase(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            slots_[i]->slot_ = i;
    }
}

ITMAssignment* TTMAssignmentManager::CreateAssignment()
{
    slots_.push_back(std::make_unique<TTMAssignment>(*this, slots_.size()));
    TTMAssignment* assignment = slots_.back().get();
    const int index = static_cast<int>(GetCount()) - 1;
    listeners_.Notify(&ITMItemListener::ItemAdded, assignment, index);
    return assignment;
}

ITMAssignment* TTMAssignmentManager::AssignResource(ITMTask* task, ITMResource* resource)
{
    TMRequire(task != nullptr && resource != nullptr, Unit, "an assignment needs a task and a resource");
    const TGUID resourceID = resource->GetID();
    for (TTMAssignment* existing = FirstOf(task); existing != nullptr; existing = existing->nextOfTask_)
        if (existing->GetResource() != nullptr && existing->GetResource()->GetID() == resourceID)
            return existing;
    auto* assignment = static_cast<TTMAssignment*>(CreateAssignment());
    assignment->SetTask(task);
    assignment->SetResource(resource);
    const int index = IndexOfItem(assignment);
    if (index >= 0)
        listeners_.Notify(&ITMItemListener::ItemChanged, assignment, index);
    return assignment;
}

void TTMAssignmentManager::Delete(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= GetCount())
        return;
    TTMAssignment* assignment = At(static_cast<std::size_t>(index));
    listeners_.Notify(&ITMItemListener::ItemDeleting, assignment, index);
    const int current = IndexOfItem(assignment);
    if (current < 0)
        return;
    Unlink(*assignment);
    Remove(static_cast<std::size_t>(current));
    AssignmentsChanged();
    listeners_.Notify(&ITMItemListener::ItemDeleted, index);
}

void TTMAssignmentManager::DeleteByTask(const ITMTask* task)
{
    // A copy: deleting changes the task's list, and listeners may delete more.
    std::vector<TTMAssignment*> own;
    for (TTMAssignment* a = FirstOf(task); a != nullptr; a = a->nextOfTask_)
        own.push_back(a);
    for (auto it = own.rbegin(); it != own.rend(); ++it)
        Delete(IndexOfItem(*it));
}

void TTMAssignmentManager::DeleteByResource(const ITMResource* resource)
{
    if (resource == nullptr)
        return;
    const TGUID id = resource->GetID();
    for (std::size_t i = GetCount(); i-- > 0;) {
        if (i >= GetCount())
            continue;
        const ITMResource* owner = At(i)->GetResource();
        if (owner != nullptr && owner->GetID() == id)
            Delete(static_cast<int>(i));
    }
}

int TTMAssignmentManager::FindIndex(const TGUID& taskID, const TGUID& resourceID) const
{
    for (std::size_t i = 0; i < GetCount(); ++i) {
        const TTMAssignment& a = *At(i);
        if (a.GetTask() != nullptr && a.GetResource() != nullptr && a.GetTask()->GetID() == taskID &&
            a.GetResource()->GetID() == resourceID)
            return static_cast<int>(i);
    }
    return -1;
}

int TTMAssignmentManager::IndexOf(const std::string& taskID, const std::string& resourceID) const
{
    const std::optional<TGUID> task = ExactIdentity(taskID);
    const std::optional<TGUID> resource = ExactIdentity(resourceID);
    if (!task || !resource)
        return -1;
    return FindIndex(*task, *resource);
}

void TTMAssignmentManager::GetResourcesOfTask(const ITMTask* task, std::vector<ITMResource*>& list) const
{
    list.clear();
    for (const TTMAssignment* a = FirstOf(task); a != nullptr; a = a->nextOfTask_)
        if (a->GetResource() != nullptr)
            list.push_back(a->GetResource());
}

void TTMAssignmentManager::GetTasksOfResource(const ITMResource* resource, std::vector<ITMTask*>& list) const
{
    list.clear();
    if (resource == nullptr)
        return;
    const TGUID id = resource->GetID();
    for (std::size_t i = 0; i < GetCount(); ++i) {
        const TTMAssignment* a = At(i);
        if (a->GetResource() != nullptr && a->GetTask() != nullptr && a->GetResource()->GetID() == id)
            list.push_back(a->GetTask());
    }
}

void TTMAssignmentManager::ComputeTexts(const ITMTask* task, TTMAssignmentTexts& texts)
{
    GetResourcesOfTask(task, scratchResources_);
    texts.Names.clear();
    texts.Departments.clear();
    for (const ITMResource* resource : scratchResources_) {
        AppendJoined(texts.Names, resource->GetName());
        AppendJoined(texts.Departments, resource->GetDepartment());
    }
    texts.Stale = false;
    texts.Revision = revision_;
}

const TTMAssignmentTexts& TTMAssignmentManager::CurrentTexts(ITMTask* task, TTMAssignmentTexts& scratch)
{
    // Only our own tasks carry the cache; any other task gets fresh texts every time.
    auto* own = dynamic_cast<TTMTask*>(task);
    TTMAssignmentTexts& texts = own != nullptr ? own->GetAssignmentTexts() : scratch;
    if (own == nullptr || texts.Stale || texts.Revision != revision_)
        ComputeTexts(task, texts);
    return texts;
}

std::string TTMAssignmentManager::GetAssignedNames(ITMTask* task)
{
    if (task == nullptr)
        return {};
    TTMAssignmentTexts scratch;
    return CurrentTexts(task, scratch).Names;
}

std::string TTMAssignmentManager::GetAssignedDepartments(ITMTask* task)
{
    if (task == nullptr)
        return {};
    TTMAssignmentTexts scratch;
    return CurrentTexts(task, scratch).Departments;
}

void TTMAssignmentManager::InvalidateTaskTexts(const ITMResource* resource)
{
    GetTasksOfResource(resource, scratchTasks_);
    for (ITMTask* task : scratchTasks_)
        if (auto* own = dynamic_cast<TTMTask*>(task))
            own->GetAssignmentTexts().Stale = true;
}

void TTMAssignmentManager::LoadAssignments(TTMArch& arch)
{
    Clear();
    ITMResourceManager& resources = GetKernel().GetResourceManager();
    ITMTaskManager& tasks = GetKernel().GetTaskManager();
    const std::int32_t count = arch.ReadCount(MinRecordSize);
    // Room made once: about one task per assignment, and one slot each.
    slots_.reserve(static_cast<std::size_t>(count));
    byTask_.reserve(static_cast<std::size_t>(count));
    // One buffer for every text, which the setters copy or only look at.
    std::string text;
    // Nothing read here adds or removes tasks or resources, so a reference met before names
    // what it named then: a database has a handful of resources, and a task given to several
    // people has its assignments one after the other. Each look-up parses the identity and,
    // for tasks, reaches a random slot of a large index.
    TResolvedTexts<ITMResource> knownResources;
    std::string lastTaskText;
    ITMTask* lastTask = nullptr;
    bool lastTaskKnown = false;
    for (std::int32_t i = 0; i < count; ++i) {
        TTMAssignment* assignment = nullptr;
        {
            // Its identity is the one read next: none drawn.
            const TTMIdentityFollowsScope identityFollows;
            assignment = static_cast<TTMAssignment*>(CreateAssignment());
        }
        arch.ReadString(text);
        assignment->SetIDString(text);
        arch.ReadString(text);
        assignment->SetName(text);
        arch.ReadString(text);
        ITMResource* const* resource = knownResources.Find(text);
        assignment->SetResource(resource != nullptr ? *resource
                                                    : knownResources.Add(text, resources.FindByID(text)));
        arch.ReadString(text);
        if (!lastTaskKnown || text != lastTaskText) {
            lastTask = tasks.FindByID(text);
            lastTaskText = text;
            lastTaskKnown = true;
        }
        const std::size_t slot = assignment->slot_;
        TTMAssignment* before = slot > first_ ? slots_[slot - 1].get() : nullptr;
        if (lastTask != nullptr && before != nullptr && before->task_ == lastTask && before->nextOfTask_ == nullptr) {
            // The assignment before this one is its task's last: this one follows it in the
            // task's chain, found without a search of the task's entry.
            before->nextOfTask_ = assignment;
            assignment->task_ = lastTask;
            AssignmentsChanged();
        } else {
            assignment->SetTask(lastTask);
        }
    }
}

void TTMAssignmentManager::SaveAssignments(TTMArch& arch)
{
    arch.WriteInt(static_cast<std::int32_t>(GetCount()));
    for (std::size_t i = 0; i < GetCount(); ++i) {
        const TTMAssignment* a = At(i);
        arch.WriteString(a->GetIDString());
        arch.WriteString(a->GetName());
        arch.WriteString(a->GetResource() != nullptr ? a->GetResource()->GetIDString() : std::string());
        arch.WriteString(a->GetTask() != nullptr ? a->GetTask()->GetIDString() : std::string());
    }
}

} // namespace orlo
