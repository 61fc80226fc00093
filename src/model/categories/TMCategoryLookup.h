#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orlo {

class TTMCategory;

// Categories by identity text in one flat table, probed from slot to slot: a load looks up the
// category of every task it reads, and a node-based map costs a division, a pointer chase and
// a library call per look-up. The texts are views; whoever adds one keeps it alive until it is
// removed.
class TTMCategoryLookup {
public:
    // `text` is not in the table yet.
    void Add(std::string_view text, TTMCategory* category);
    // Nothing happens when `text` is not in the table.
    void Remove(std::string_view text);
    TTMCategory* Find(std::string_view text) const;
    void Clear();

private:
    struct TSlot {
        std::uint64_t Hash = 0;
        std::string_view Text;
        TTMCategory* Category = nullptr;   // none: the slot is free
    };

    static std::uint64_t Hash(std::string_view text);
    std::size_t Mask() const { return slots_.size() - 1; }
    // The slot holding `text`, or the free slot where its probe ends.
    std::size_t Probe(std::uint64_t hash, std::string_view text) const;
    void Grow();

    std::vector<TSlot> slots_;   // a power of two in size, at most half full
    std::size_t count_ = 0;
};

} // namespace orlo
