#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orlo {

class ITMTask;
class TTMAssignment;

// Each task's first assignment, by task object (never dereferenced): open addressing with
// linear probing in a power-of-two table at most three quarters full. One flat table costs
// no allocation per task, and a look-up is one probe into it rather than a walk through
// nodes spread over the heap, which reading the assignments of a large database does once
// for each of them.
class TTMFirstAssignments {
public:
    // None when the task has no entry.
    TTMAssignment* Find(const ITMTask* task) const;
    // The task's entry, made (holding none) when missing. Valid until the next change.
    TTMAssignment*& Entry(const ITMTask* task);
    void Erase(const ITMTask* task);
    // Room for `count` entries in all, made at once.
    void Reserve(std::size_t count);
    void Clear();

private:
    struct TSlot {
        const ITMTask* Task = nullptr;   // none: the slot is free
        TTMAssignment* First = nullptr;
    };

    static std::size_t HashOf(const ITMTask* task);
    void Rehash(std::size_t slotCount);

    std::vector<TSlot> slots_;
    std::size_t used_ = 0;
};

} // namespace orlo
