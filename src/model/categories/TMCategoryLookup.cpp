#include "model/categories/TMCategoryLookup.h"

#include <bit>
#include <cstring>
#include <utility>

namespace orlo {

std::uint64_t TTMCategoryLookup::Hash(std::string_view text)
{
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t mixed = text.size();
    if (text.size() >= 2 * sizeof(std::uint64_t)) {
        // Identity texts are random hexadecimal digits between fixed characters: their first
        // and last eight bytes past the braces tell them apart well enough.
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, text.data() + 1, sizeof head);
        std::memcpy(&tail, text.data() + text.size() - 1 - sizeof tail, sizeof tail);
        mixed ^= head ^ std::rotl(tail, 29);
    } else {
        for (const char c : text)
            mixed = (mixed ^ static_cast<unsigned char>(c)) * Multiplier;
    }
    mixed *= Multiplier;
    return mixed ^ (mixed >> 29);
}

std::size_t TTMCategoryLookup::Probe(std::uint64_t hash, std::string_view text) const
{
    std::size_t i = hash & Mask();
    while (slots_[i].Category != nullptr && (slots_[i].Hash != hash || slots_[i].Text != text))
        i = (i + 1) & Mask();
    return i;
}

void TTMCategoryLookup::Add(std::string_view text, TTMCategory* category)
{
    if (2 * (count_ + 1) > slots_.size())
        Grow();
    const std::uint64_t hash = Hash(text);
    slots_[Probe(hash, text)] = TSlot{hash, text, category};
    ++count_;
}

void TTMCategoryLookup::Remove(std::string_view text)
{
    if (slots_.empty())
        return;
    std::size_t hole = Probe(Hash(text), text);
    if (slots_[hole].Category == nullptr)
        return;
    // Later slots of the same run move back into the hole where their probe passes it, so
    // that no probe stops early at a free slot.
    for (std::size_t i = (hole + 1) & Mask(); slots_[i].Category != nullptr; i = (i + 1) & Mask()) {
        const std::size_t home = slots_[i].Hash & Mask();
        if (((i - home) & Mask()) >= ((i - hole) & Mask())) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = TSlot{};
    --count_;
}

TTMCategory* TTMCategoryLookup::Find(std::string_view text) const
{
    if (slots_.empty())
        return nullptr;
    return slots_[Probe(Hash(text), text)].Category;
}

void TTMCategoryLookup::Clear()
{
    slots_.clear();
    count_ = 0;
}

void TTMCategoryLookup::Grow()
{
    std::vector<TSlot> old = std::exchange(slots_, std::vector<TSlot>(slots_.empty() ? 16 : 2 * slots_.size()));
    for (const TSlot& slot : old) {
        if (slot.Category != nullptr)
            slots_[Probe(slot.Hash, slot.Text)] = slot;
    }
}

} // namespace orlo
