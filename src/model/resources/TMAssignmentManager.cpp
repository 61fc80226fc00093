#include "model/resources/TMAssignmentManager.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "model/core/ITMItemListener.h"
#include "model/core/TMContract.h"
#include "model/core/TMIdentityText.h"
#include "model/core/TMKernel.h"
#include "model/core/TMStoredIdentity.h"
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

// An assignment record as read, before anything is made of it. The whole section is read
// first: a section that ends early then adds nothing, and the tasks' index entries, each a
// cache miss in a large list, can be fetched a few records ahead of their look-ups.
struct TAssignmentRecord {
    TGUID Id;
    TGUID Task;
    ITMResource* Resource = nullptr;
    // Names are stored empty as a rule: one past the position in the section's names, or 0.
    std::uint32_t Name = 0;
    enum TTaskRef : std::uint8_t {
        NoTask, // the text is no identity in the stored form, which no task has
        SameTask, // the same identity as the record before, resolved once for both
        LookUp,
    } TaskRef = NoTask;
};

// The resources by identity, the first one in list order where a damaged file gave several
// the same identity (as FindByID finds them): sorted once, then searched per record. An
// identity is compared as two words, an order of its own that needs no call per comparison.
class TResourcesByIdentity {
public:
    explicit TResourcesByIdentity(const ITMResourceManager& resources)
    {
        entries_.reserve(resources.GetCount());
        for (std::size_t i = 0; i < resources.GetCount(); ++i)
            entries_.push_back(TEntry{KeyOf(resources.GetItem(i)->GetID()), resources.GetItem(i)});
        std::stable_sort(entries_.begin(), entries_.end(), Less);
    }
    ITMResource* Find(const TGUID& id) const
    {
        const TKey key = KeyOf(id);
        const auto it = std::lower_bound(entries_.begin(), entries_.end(), TEntry{key, nullptr}, Less);
        return it != entries_.end() && it->Key == key ? it->Item : nullptr;
    }

private:
    using TKey = std::pair<std::uint64_t, std::uint64_t>;
    struct TEntry {
        TKey Key;
        ITMResource* Item;
    };
    static TKey KeyOf(const TGUID& id)
    {
        TKey key;
        std::memcpy(&key.first, &id, sizeof key.first);
        std::memcpy(&key.second, reinterpret_cast<const char*>(&id) + sizeof key.first, sizeof key.second);
        return key;
    }
    static bool Less(const TEntry& a, const TEntry& b) { return a.Key < b.Key; }

    std::vector<TEntry> entries_;
};

// The assignment's own identity as SetIDString takes it: the stored form quickly, any other
// form of an identity as before, and a fresh one for a text that is none.
TGUID AssignmentIdentity(const std::string& text)
{
    if (const std::optional<TGUID> id = ParseStoredIdentity(text))
        return *id;
    if (const std::optional<TGUID> id = TGUID::Parse(text))
        return *id;
    return TGUID::Generate();
}

// The section's records, their texts parsed; the names that are not empty go to `names`.
std::vector<TAssignmentRecord> ReadRecords(TTMArch& arch, const ITMResourceManager& resourceManager,
                                           std::vector<std::string>& names)
{
    const std::int32_t count = arch.ReadCount(MinRecordSize);
    std::vector<TAssignmentRecord> records(static_cast<std::size_t>(count));
    const TResourcesByIdentity resources(resourceManager);
    // One buffer for every text; identity texts are taken as stored (an identity is ASCII,
    // so a text with any other byte is none whether decoded or not).
    std::string text;
    const TGUID* lastTask = nullptr;
    for (TAssignmentRecord& record : records) {
        arch.ReadIdentityText(text);
        record.Id = AssignmentIdentity(text);
        arch.ReadString(text);
        if (!text.empty()) {
            names.push_back(text);
            record.Name = static_cast<std::uint32_t>(names.size());
        }
        arch.ReadIdentityText(text);
        if (const std::optional<TGUID> id = ParseStoredIdentity(text))
            record.Resource = resources.Find(*id);
        arch.ReadIdentityText(text);
        if (const std::optional<TGUID> id = ParseStoredIdentity(text)) {
            record.Task = *id;
            record.TaskRef =
                lastTask != nullptr && *lastTask == *id ? TAssignmentRecord::SameTask : TAssignmentRecord::LookUp;
            lastTask = &record.Task;
        } else {
            lastTask = nullptr;
        }
    }
    return records;
}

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
            break; // a listener put one back; do not loop for ever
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
    std::vector<std::string> names;
    const std::vector<TAssignmentRecord> records = ReadRecords(arch, GetKernel().GetResourceManager(), names);
    ITMTaskManager& tasks = GetKernel().GetTaskManager();
    // Room made once: about one task per assignment, and one slot each.
    slots_.reserve(slots_.size() + records.size());
    byTask_.reserve(records.size());
    // Records this far ahead have their task's index entry fetched while the ones before them
    // are made.
    constexpr std::size_t Ahead = 8;
    for (std::size_t i = 0; i < std::min(Ahead, records.size()); ++i)
        if (records[i].TaskRef == TAssignmentRecord::LookUp)
            tasks.PrefetchIdentity(records[i].Task);
    ITMTask* task = nullptr;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i + Ahead < records.size() && records[i + Ahead].TaskRef == TAssignmentRecord::LookUp)
            tasks.PrefetchIdentity(records[i + Ahead].Task);
        const TAssignmentRecord& record = records[i];
        TTMAssignment* assignment = nullptr;
        {
            // Its identity is the one read: none drawn.
            const TTMIdentityFollowsScope identityFollows;
            assignment = static_cast<TTMAssignment*>(CreateAssignment());
        }
        assignment->SetID(record.Id);
        if (record.Name != 0)
            assignment->SetName(names[record.Name - 1]);
        assignment->SetResource(record.Resource);
        // Nothing made here adds or removes tasks: an identity met in the record before names
        // what it named then.
        if (record.TaskRef == TAssignmentRecord::LookUp)
            task = tasks.FindByIdentity(record.Task);
        else if (record.TaskRef == TAssignmentRecord::NoTask)
            task = nullptr;
        const std::size_t slot = assignment->slot_;
        TTMAssignment* before = slot > first_ ? slots_[slot - 1].get() : nullptr;
        if (task != nullptr && before != nullptr && before->task_ == task && before->nextOfTask_ == nullptr) {
            // The assignment before this one is its task's last: this one follows it in the
            // task's chain, found without a search of the task's entry.
            before->nextOfTask_ = assignment;
            assignment->task_ = task;
            AssignmentsChanged();
        } else {
            assignment->SetTask(task);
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
