/*
 * Maps each task object to its first assignment with an open-addressed table of
 * task/first-assignment slots, where an empty task pointer marks a free slot. Entry grows the
 * table through Reserve before inserting, so a free slot always remains and every probe loop
 * stops. Find and Erase walk the same linear probe run from the task's hashed home slot. Erase
 * closes the gap by shifting entries back, so no tombstones are needed. Clear also gives the
 * memory back.
 */
#include "model/resources/TMFirstAssignments.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace orlo {

std::size_t TTMFirstAssignments::HashOf(const ITMTask* task)
{
    // Heap addresses share their low bits: mixed, the high half taken.
    const auto bits = reinterpret_cast<std::uintptr_t>(task);
    // The product keeps 64 bits and the shift keeps its upper 32, so the mask then picks from the
    // well-mixed bits.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(bits) * 0x9E3779B97F4A7C15u) >> 32);
}

TTMAssignment* TTMFirstAssignments::Find(const ITMTask* task) const
{
    // Null marks a free slot, so a null task can never be a key and is answered with none.
    if (slots_.empty() || task == nullptr)
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    // Ends at the first free slot, which Reserve guarantees exists.
    for (std::size_t i = HashOf(task) & mask; slots_[i].Task != nullptr; i = (i + 1) & mask)
        if (slots_[i].Task == task)
            return slots_[i].First;
    return nullptr;
}

TTMAssignment*& TTMFirstAssignments::Entry(const ITMTask* task)
{
    // This may rehash even when the task is already present, so any earlier reference returned by
    // Entry is invalid afterwards.
    Reserve(used_ + 1);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(task) & mask;
    while (slots_[i].Task != nullptr && slots_[i].Task != task)
        i = (i + 1) & mask;
    if (slots_[i].Task == nullptr) {
        slots_[i].Task = task;
        ++used_;
    }
    return slots_[i].First;
}

void TTMFirstAssignments::Erase(const ITMTask* task)
{
    if (slots_.empty())
        return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(task) & mask;
    while (slots_[i].Task != task) {
        if (slots_[i].Task == nullptr)
            return;
        i = (i + 1) & mask;
    }
    // Backward shift: every later entry of the run that may move into the gap moves, so that
    // no look-up stops early at a free slot inside a run.
    std::size_t j = i;
    while (true) {
        j = (j + 1) & mask;
        if (slots_[j].Task == nullptr)
            break;
        const std::size_t home = HashOf(slots_[j].Task) & mask;
        // Stays when its home lies cyclically in (i, j].
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays)
            continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = TSlot{};
    --used_;
}

void TTMFirstAssignments::Reserve(std::size_t count)
{
    // Example: 11 entries need 11+3+1=15, so 16 slots; 12 entries need 17, so 32 slots, which
    // keeps the table at most three quarters full.
    const std::size_t needed = std::bit_ceil(std::max<std::size_t>(16, count + count / 3 + 1));
    if (needed > slots_.size())
        Rehash(needed);
}

void TTMFirstAssignments::Rehash(std::size_t slotCount)
{
    // Reinserts every occupied slot into a fresh table of slotCount slots, since home slots depend
    // on the mask.
    std::vector<TSlot> old = std::exchange(slots_, std::vector<TSlot>(slotCount));
    const std::size_t mask = slotCount - 1;
    for (const TSlot& slot : old) {
        if (slot.Task == nullptr)
            continue;
        std::size_t i = HashOf(slot.Task) & mask;
        while (slots_[i].Task != nullptr)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void TTMFirstAssignments::Clear()
{
    slots_.clear();
    slots_.shrink_to_fit();
    used_ = 0;
}

} // namespace orlo
