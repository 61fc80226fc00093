#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include <tsl/robin_map.h>

namespace orlo {

class TTMCategory;

// Categories by identity text in one flat table (robin-hood hashing): a load looks up the
// category of every task it reads, and a node-based map costs a pointer chase and a library
// call per look-up. The texts are views; whoever adds one keeps it alive until it is removed.
class TTMCategoryLookup {
public:
    // `text` is not in the table yet.
    void Add(std::string_view text, TTMCategory* category) { table_.emplace(text, category); }
    // Nothing happens when `text` is not in the table.
    void Remove(std::string_view text) { table_.erase(text); }
    TTMCategory* Find(std::string_view text) const
    {
        const auto found = table_.find(text);
        return found == table_.end() ? nullptr : found->second;
    }
    void Clear() { table_.clear(); }

private:
    struct THash {
        std::size_t operator()(std::string_view text) const;
    };

    // The hash is stored beside each entry: probes compare it before the texts.
    tsl::robin_map<std::string_view, TTMCategory*, THash, std::equal_to<>,
                   std::allocator<std::pair<std::string_view, TTMCategory*>>, true>
        table_;
};

} // namespace orlo
