/*
 * Keeps an owned, ordered list of tasks, an index from identity text to the tasks carrying it, and
 * each task's list position in listIndex_. AddNew, Delete and Move keep listIndex_ equal to the
 * real position through Renumber. Several tasks may share one text; FindByID then picks the one
 * earliest in the list. A task must leave the index under the text it was filed with, so Unindex
 * runs before the task is freed.
 */
#include "model/TMTaskList.h"

#include <algorithm>

namespace orlo {

TTMTask* TTMTaskList::AddNew()
{
    tasks_.push_back(std::make_unique<TTMTask>(manager_, this));
    TTMTask* task = tasks_.back().get();
    task->listIndex_ = tasks_.size() - 1;
    Index(task);
    return task;
}

void TTMTaskList::Index(TTMTask* task)
{
    // A duplicate text appends to the same bucket.
    index_[task->GetIDString()].push_back(task);
}

void TTMTaskList::Unindex(TTMTask* task, const std::string& idText)
{
    const auto entry = index_.find(idText);
    if (entry == index_.end())
        return;
    auto& tasks = entry->second;
    tasks.erase(std::remove(tasks.begin(), tasks.end(), task), tasks.end());
    // An empty bucket is dropped, so every bucket FindByID finds holds at least one task and
    // min_element has something to return.
    if (tasks.empty())
        index_.erase(entry);
}

TTMTask* TTMTaskList::FindByID(const std::string& idText) const
{
    const auto entry = index_.find(idText);
    if (entry == index_.end())
        return nullptr;
    const auto& tasks = entry->second;
    return *std::min_element(tasks.begin(), tasks.end(),
                             [](const TTMTask* a, const TTMTask* b) { return a->listIndex_ < b->listIndex_; });
}

int TTMTaskList::IndexOf(const std::string& idText) const
{
    const TTMTask* task = FindByID(idText);
    return task != nullptr ? static_cast<int>(task->listIndex_) : -1;
}

void TTMTaskList::Renumber(std::size_t first, std::size_t last)
{
    // The bound against size makes a `last` past the end harmless.
    for (std::size_t i = first; i <= last && i < tasks_.size(); ++i)
        tasks_[i]->listIndex_ = i;
}

void TTMTaskList::Delete(std::size_t index)
{
    if (index >= tasks_.size())
        return;
    Unindex(tasks_[index].get(), tasks_[index]->GetIDString());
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
    // Moving 1 to 3 in [A,B,C,D] rotates [B,C,D] to [C,D,B], giving [A,C,D,B]. Moving 3 to 1
    // rotates it to [D,B,C] instead. Only positions between the two change, so only they are
    // renumbered.
    if (from < to)
        std::rotate(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(from) + 1,
                    begin + static_cast<std::ptrdiff_t>(to) + 1);
    else
        std::rotate(begin + static_cast<std::ptrdiff_t>(to), begin + static_cast<std::ptrdiff_t>(from),
                    begin + static_cast<std::ptrdiff_t>(from) + 1);
    Renumber(std::min(from, to), std::max(from, to));
}

void TTMTaskList::Clear()
{
    // First to last, each index entry before its task.
    for (auto& task : tasks_) {
        Unindex(task.get(), task->GetIDString());
        task.reset();
    }
    tasks_.clear();
    index_.clear();
}

} // namespace orlo
