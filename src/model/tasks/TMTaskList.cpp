#include "model/tasks/TMTaskList.h"

#include <algorithm>
#include <optional>

namespace orlo {

TTMTask* TTMTaskList::AddNew()
{
    tasks_.push_back(std::make_unique<TTMTask>(manager_, this));
    TTMTask* task = tasks_.back().get();
    task->listIndex_ = tasks_.size() - 1;
    Index(task);
    return task;
}

void TTMTaskList::Reserve(std::size_t count)
{
    tasks_.reserve(tasks_.size() + count);
    index_.reserve(index_.size() + count);
}

void TTMTaskList::Index(TTMTask* task)
{
    index_.emplace(task->GetID(), task);
}

void TTMTaskList::Unindex(TTMTask* task, const TGUID& id)
{
    const auto [first, last] = index_.equal_range(id);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second == task) {
            index_.erase(entry);
            return;
        }
    }
}

void TTMTaskList::Reindex(TTMTask* task, const TGUID& oldId)
{
    const auto [first, last] = index_.equal_range(oldId);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second == task) {
            // The entry itself moves: no allocation for what every task read does once.
            auto node = index_.extract(entry);
            node.key() = task->GetID();
            index_.insert(std::move(node));
            return;
        }
    }
    Index(task);
}

TTMTask* TTMTaskList::FindByID(const std::string& idText) const
{
    // Only the stored form matches: Parse also takes lower-case digits, which no stored
    // identity has.
    const bool lowerCase = std::any_of(idText.begin(), idText.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const std::optional<TGUID> id = lowerCase ? std::nullopt : TGUID::Parse(idText);
    if (!id)
        return nullptr;
    const auto [first, last] = index_.equal_range(*id);
    if (first == last)
        return nullptr;
    return std::min_element(first, last,
                            [](const auto& a, const auto& b) { return a.second->listIndex_ < b.second->listIndex_; })
        ->second;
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

void TTMTaskList::Clear()
{
    // First to last, each index entry before its task.
    for (auto& task : tasks_) {
        Unindex(task.get(), task->GetID());
        task.reset();
    }
    tasks_.clear();
    index_.clear();
}

} // namespace orlo
