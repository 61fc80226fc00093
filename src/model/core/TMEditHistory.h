#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "model/core/TMEdit.h"

namespace orlo {

// The edits of this run that can be undone, and those undone that can be made again. A new
// edit drops what could be redone; the oldest edits go when the limit is passed.
class TTMEditHistory {
public:
    static constexpr std::size_t DefaultLimit = 200;

    void SetLimit(std::size_t limit);
    std::size_t GetLimit() const { return limit_; }
    void Clear();

    void Push(TTMEdit edit);
    bool CanUndo() const { return !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    // What Undo and Redo would do, for a menu ("Tick 'Pay rent' done"); empty when nothing.
    std::string UndoText() const { return done_.empty() ? std::string() : done_.back().Description; }
    std::string RedoText() const { return undone_.empty() ? std::string() : undone_.back().Description; }
    // The edit to undo (redo) next; the caller applies it, then calls Undone (Redone).
    const TTMEdit& NextUndo() const { return done_.back(); }
    const TTMEdit& NextRedo() const { return undone_.back(); }
    void Undone();
    void Redone();

    // Every edit, oldest first, and how many of them are in force (the rest were undone).
    std::vector<std::string> Descriptions() const;
    std::size_t Position() const { return done_.size(); }
    // The heap the edits hold, roughly.
    std::size_t Size() const;

private:
    std::size_t limit_ = DefaultLimit;
    std::deque<TTMEdit> done_; // oldest first
    std::vector<TTMEdit> undone_; // the next to redo last
};

} // namespace orlo
