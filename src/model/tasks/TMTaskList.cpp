#include "model/tasks/TMTaskList.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

namespace orlo {

std::uint64_t TTMTaskList::HashOf(const TGUID& id)
{
    // Both words mixed: stored identities are random, but a hand-made or damaged file may hold
    // identities that differ in a few digits only.
    std::uint64_t words[2];
    std::memcpy(words, &id, sizeof words);
    std::uint64_t h = words[0] ^ (words[1] * 0x9E3779B97F4A7C15u);
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93u;
    h ^= h >> 32;
    return h;
}

namespace {

// The 16 bytes compared as two words (TGUID is exactly its bytes).
bool SameIdentity(const TGUID& a, const TGUID& b)
{
    std::uint64_t x[2];
    std::uint64_t y[2];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

} // namespace

TTMTask* TTMTaskList::AddNew()
{
    tasks_.push_back(std::make_unique<TTMTask>(manager_, this));
    TTMTask* task = tasks_.back().get();
    task->listIndex_ = tasks_.size() - 1;
    Index(task);
    return task;
}

TTMTask* TTMTaskList::AddUnindexed()
{
    // No owner list yet: a new identity does not reach the index. No identity drawn either:
    // the reader gives the task the one it reads, or IndexFrom a fresh one.
    const TTMIdentityFollowsScope identityFollows;
    tasks_.push_back(std::make_unique<TTMTask>(manager_, nullptr));
    TTMTask* task = tasks_.back().get();
    task->listIndex_ = tasks_.size() - 1;
    return task;
}

void TTMTaskList::IndexFrom(std::size_t first)
{
    if (first >= tasks_.size())
        return;
    const std::size_t count = tasks_.size() - first;
    ReserveIndex(indexed_ + count);
    // The table of a large database is far larger than the caches, each task lands in a random
    // slot, and the tasks themselves lie all over the heap: the tasks are fetched some ahead,
    // and each task's slot is fetched when its identity is known and filled `SlotsAhead` tasks
    // later, so that the misses overlap instead of following each other.
    constexpr std::size_t TasksAhead = 16;
    constexpr std::size_t SlotsAhead = 32;
    struct TPending {
        std::uint64_t Hash;
        TSlot Slot;
    };
    std::array<TPending, SlotsAhead> pending;
    const std::size_t mask = slots_.size() - 1;
    const auto insert = [this, mask](const TPending& entry) {
        std::size_t i = entry.Hash & mask;
        while (slots_[i].Task != nullptr)
            i = (i + 1) & mask;
        slots_[i] = entry.Slot;
    };
    for (std::size_t k = 0; k < count; ++k) {
        if (k + TasksAhead < count) {
            // Its identity and its owner list may lie in two cache lines.
            const auto* ahead = reinterpret_cast<const char*>(tasks_[first + k + TasksAhead].get());
            __builtin_prefetch(ahead, 1);
            __builtin_prefetch(ahead + 64, 1);
        }
        TTMTask* task = tasks_[first + k].get();
        task->ownerList_ = this;
        task->ReplacePlaceholderIdentity();
        const std::uint64_t hash = HashOf(task->GetID());
        __builtin_prefetch(&slots_[hash & mask], 1);
        TPending& entry = pending[k % SlotsAhead];
        if (k >= SlotsAhead)
            insert(entry);
        entry = TPending{hash, TSlot{task->GetID(), task}};
    }
    for (std::size_t k = count > SlotsAhead ? count - SlotsAhead : 0; k < count; ++k)
        insert(pending[k % SlotsAhead]);
    indexed_ += count;
}

void TTMTaskList::Reserve(std::size_t count)
{
    tasks_.reserve(tasks_.size() + count);
    ReserveIndex(indexed_ + count);
}

void TTMTaskList::ReserveIndex(std::size_t entries)
{
    // At most three quarters full keeps the runs of linear probing short.
    std::size_t needed = std::bit_ceil(std::max<std::size_t>(16, entries + entries / 3 + 1));
    if (needed > slots_.size())
        Rehash(needed);
}

void TTMTaskList::Rehash(std::size_t slotCount)
{
    std::vector<TSlot> old = std::exchange(slots_, std::vector<TSlot>(slotCount));
    const std::size_t mask = slotCount - 1;
    for (const TSlot& slot : old) {
        if (slot.Task == nullptr)
            continue;
        std::size_t i = HashOf(slot.Id) & mask;
        while (slots_[i].Task != nullptr)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void TTMTaskList::Index(TTMTask* task)
{
    ReserveIndex(indexed_ + 1);
    const std::uint64_t hash = HashOf(task->GetID());
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].Task != nullptr)
        i = (i + 1) & mask;
    slots_[i] = TSlot{task->GetID(), task};
    ++indexed_;
}

void TTMTaskList::Unindex(TTMTask* task, const TGUID& id)
{
    if (slots_.empty())
        return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(id) & mask;
    while (slots_[i].Task != task) {
        if (slots_[i].Task == nullptr)
            return;
        i = (i + 1) & mask;
    }
    // Backward shift: every later entry of the run that may move into the gap moves, so that
    // no lookup stops early at a free slot inside a run.
    std::size_t j = i;
    while (true) {
        j = (j + 1) & mask;
        if (slots_[j].Task == nullptr)
            break;
        const std::size_t home = HashOf(slots_[j].Id) & mask;
        // Stays when its home lies cyclically in (i, j].
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays)
            continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = TSlot{};
    --indexed_;
}

void TTMTaskList::Reindex(TTMTask* task, const TGUID& oldId)
{
    Unindex(task, oldId);
    Index(task);
}

TTMTask* TTMTaskList::Find(const TGUID& id) const
{
    if (slots_.empty())
        return nullptr;
    const std::uint64_t hash = HashOf(id);
    const std::size_t mask = slots_.size() - 1;
    TTMTask* first = nullptr;
    for (std::size_t i = hash & mask; slots_[i].Task != nullptr; i = (i + 1) & mask) {
        if (!SameIdentity(slots_[i].Id, id))
            continue;
        // The tasks are reached only where a damaged file gave several the same identity.
        TTMTask* task = slots_[i].Task;
        if (first == nullptr || task->listIndex_ < first->listIndex_)
            first = task;
    }
    return first;
}

void TTMTaskList::Prefetch(const TGUID& id) const
{
    if (!slots_.empty())
        __builtin_prefetch(&slots_[HashOf(id) & (slots_.size() - 1)]);
}

TTMTask* TTMTaskList::FindByID(const std::string& idText) const
{
    // Only the stored form matches: Parse also takes lower-case digits, which no stored
    // identity has.
    const std::optional<TGUID> id = TGUID::ParseStored(idText);
    return id ? Find(*id) : nullptr;
}

int TTMTaskList::IndexOf(const std::string& idText) const
{
    const TTMTask* task = FindByID(idText);
    return task != nullptr ? static_cast<int>(task->listIndex_) : -1;
}

void TTMTaskList::Renumber(std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i <= last && i < tasks_.size(); ++i)
        tasks_[i]->listIndex_ = i;
}

void TTMTaskList::Delete(std::size_t index)
{
    if (index >= tasks_.size())
        return;
    Unindex(tasks_[index].get(), tasks_[index]->GetID());
    tasks_[index].reset();
    tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
    if (!tasks_.empty())
        Renumber(index, tasks_.size() - 1);
}

void TTMTaskList::Move(std::size_t from, std::size_t to)
{
    if (from >= tasks_.size() || to >= tasks_.size() || from == to)
        return;
    const auto begin = tasks_.begin();
    if (from < to)
        std::rotate(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(from) + 1,
                    begin + static_cast<std::ptrdiff_t>(to) + 1);
    else
        std::rotate(begin + static_cast<std::ptrdiff_t>(to), begin + static_cast<std::ptrdiff_t>(from),
                    begin + static_cast<std::ptrdiff_t>(from) + 1);
    Renumber(std::min(from, to), std::max(from, to));
}

void TTMTaskList::Swap(std::size_t a, std::size_t b)
{
    if (a >= tasks_.size() || b >= tasks_.size())
        return;
    std::swap(tasks_[a], tasks_[b]);
    Renumber(a, a);
    Renumber(b, b);
}

void TTMTaskList::Clear()
{
    // The whole index first: no entry outlives its task, and no task is looked up while the
    // list is being emptied.
    slots_.clear();
    slots_.shrink_to_fit();
    indexed_ = 0;
    tasks_.clear();
}

} // namespace orlo
