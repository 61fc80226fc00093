#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/tasks/TMTask.h"

namespace orlo {

// The ordered, owned tasks of the manager with an index from identity to task, so that
// finding a task and its list position costs no search. Each task knows its position, which
// the list renumbers whenever positions shift.
class TTMTaskList {
public:
    explicit TTMTaskList(ITMTaskManager& manager) : manager_(manager) {}
    TTMTaskList(const TTMTaskList&) = delete;
    TTMTaskList& operator=(const TTMTaskList&) = delete;

    // Creates a task with defaults, appends and indexes it.
    TTMTask* AddNew();
    // The same without indexing it, for a reader that sets the identity next: IndexFrom then
    // indexes all the tasks read at once (each one once, under the identity it was given).
    // Until then, FindByID does not find them. No random identity is drawn for it: a task
    // that the reader gives none (a pasted one) gets a fresh one in IndexFrom.
    TTMTask* AddUnindexed();
    void IndexFrom(std::size_t first);
    // Room for `count` more tasks, before a known number is added.
    void Reserve(std::size_t count);
    std::size_t GetCount() const { return tasks_.size(); }
    TTMTask* GetTask(std::size_t index) const { return index < tasks_.size() ? tasks_[index].get() : nullptr; }
    // Exactly this identity text (identities are upper case); with several tasks of one
    // identity, the first in list order.
    TTMTask* FindByID(const std::string& idText) const;
    // The same for an identity already parsed.
    TTMTask* Find(const TGUID& id) const;
    // Starts fetching the index entries that Find(id) will look at first.
    void Prefetch(const TGUID& id) const;
    // The list position of FindByID's task; -1 when there is none.
    int IndexOf(const std::string& idText) const;
    // Removes the index entry, then destroys the task.
    void Delete(std::size_t index);
    // Takes the task at `from` out and inserts it at `to`.
    void Move(std::size_t from, std::size_t to);
    // The tasks at `a` and `b` change places; nothing else moves.
    void Swap(std::size_t a, std::size_t b);
    void Clear();

private:
    friend class TTMTask;

    // One entry of the identity index: the task and the identity it was indexed under. Kept
    // whole, so that looking up, growing and erasing never touch the tasks themselves: a
    // task of a large list is a cache miss of its own, which a look-up per stored reference
    // (every assignment read) would otherwise pay on top of the slot's.
    struct TSlot {
        TGUID Id;
        TTMTask* Task = nullptr; // none: the slot is free
    };

    void Index(TTMTask* task);
    void Unindex(TTMTask* task, const TGUID& id);
    // Moves the task's entry from its old identity to its current one.
    void Reindex(TTMTask* task, const TGUID& oldId);
    void Renumber(std::size_t first, std::size_t last);
    // Room for `entries` index entries without exceeding the load limit.
    void ReserveIndex(std::size_t entries);
    void Rehash(std::size_t slotCount);
    static std::uint64_t HashOf(const TGUID& id);

    ITMTaskManager& manager_;
    std::vector<std::unique_ptr<TTMTask>> tasks_;
    // The identity index: open addressing with linear probing in a power-of-two table, at most
    // three quarters full. Usually one task per identity; a damaged file may hold more, which
    // then lie in the same run of slots. A flat table costs no allocation per task, which a
    // node-based map would on every task read.
    std::vector<TSlot> slots_;
    std::size_t indexed_ = 0;
};

} // namespace orlo
