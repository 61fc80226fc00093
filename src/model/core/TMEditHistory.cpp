/*
 * Implements the undo history: done_ keeps the edits in force, oldest first, and undone_ is a
 * stack of reverted ones. Push empties the redo stack and trims the oldest edits past the limit.
 * Undone and Redone only move the last edit between the two lists, after the caller has applied it
 * through NextUndo or NextRedo.
 */
#include "model/core/TMEditHistory.h"

#include <utility>

namespace orlo {

std::size_t TTMEdit::Size() const
{
    std::size_t size = sizeof(TTMEdit) + Description.capacity();
    for (const TTMEditStep& step : Steps)
        size += sizeof(TTMEditStep) + step.Task.capacity() + step.Block.capacity();
    for (const auto& [id, block] : Final)
        size += id.capacity() + block.capacity() + 4 * sizeof(void*);
    for (const auto* section : {&Categories, &Filters, &Layouts, &Resources})
        if (*section)
            size += (*section)->Before.capacity() + (*section)->After.capacity();
    return size;
}

void TTMEditHistory::SetLimit(std::size_t limit)
{
    limit_ = limit;
    while (done_.size() > limit_)
        done_.pop_front();
}

void TTMEditHistory::Clear()
{
    done_.clear();
    undone_.clear();
}

void TTMEditHistory::Push(TTMEdit edit)
{
    undone_.clear();
    // A limit of zero keeps no history, yet it still drops what could be redone.
    if (limit_ == 0)
        return;
    done_.push_back(std::move(edit));
    while (done_.size() > limit_)
        done_.pop_front();
}

void TTMEditHistory::Undone()
{
    // Requires CanUndo(), as back() of an empty deque is undefined; Redone likewise requires
    // CanRedo().
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
}

void TTMEditHistory::Redone()
{
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
}

std::size_t TTMEditHistory::Size() const
{
    std::size_t size = 0;
    for (const TTMEdit& edit : done_)
        size += edit.Size();
    for (const TTMEdit& edit : undone_)
        size += edit.Size();
    return size;
}

std::vector<std::string> TTMEditHistory::Descriptions() const
{
    std::vector<std::string> list;
    list.reserve(done_.size() + undone_.size());
    for (const TTMEdit& edit : done_)
        list.push_back(edit.Description);
    // undone_ holds the next redo last, so walking it backwards lists the undone edits in their
    // original order; for example, done A, B and undone [D, C] give A, B, C, D with Position 2.
    for (auto it = undone_.rbegin(); it != undone_.rend(); ++it)
        list.push_back(it->Description);
    return list;
}

} // namespace orlo
