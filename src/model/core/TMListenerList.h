#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace orlo {

// The listeners of a manager, in registration order, not owned and, added with Add, without
// duplicates (Append keeps them, for the one manager whose listeners may register twice). A
// notification walks a copy of the list, because a listener may add or remove listeners (itself
// among them) while it is being told.
template <class TListener>
class TListenerList {
public:
    void Add(TListener* listener)
    {
        if (std::find(items_.begin(), items_.end(), listener) == items_.end())
            items_.push_back(listener);
    }

    void Append(TListener* listener) { items_.push_back(listener); }

    void Remove(TListener* listener)
    {
        items_.erase(std::remove(items_.begin(), items_.end(), listener), items_.end());
    }

    void RemoveFirst(TListener* listener)
    {
        const auto it = std::find(items_.begin(), items_.end(), listener);
        if (it != items_.end())
            items_.erase(it);
    }

    void Clear() { items_.clear(); }

    // Calls `event` (an operation of the listener class or of one of its bases) on every
    // listener with the same arguments.
    template <class TDeclaring, class... TParams, class... TArgs>
    void Notify(void (TDeclaring::*event)(TParams...), const TArgs&... args) const
    {
        static_assert(std::is_base_of_v<TDeclaring, TListener>);
        // The usual handful of listeners is copied to the stack: a notification runs for every
        // item a load reads, and a heap copy each time would be an allocation per item.
        const std::size_t count = items_.size();
        if (count <= SmallCount) {
            std::array<TListener*, SmallCount> copy;
            std::copy(items_.begin(), items_.end(), copy.begin());
            for (std::size_t i = 0; i < count; ++i)
                (copy[i]->*event)(args...);
            return;
        }
        for (TListener* listener : std::vector<TListener*>(items_))
            (listener->*event)(args...);
    }

private:
    static constexpr std::size_t SmallCount = 8;
    std::vector<TListener*> items_;
};

} // namespace orlo
