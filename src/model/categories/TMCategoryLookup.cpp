#include "model/categories/TMCategoryLookup.h"

#include <bit>
#include <cstring>

namespace orlo {

std::size_t TTMCategoryLookup::THash::operator()(std::string_view text) const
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
    return static_cast<std::size_t>(mixed ^ (mixed >> 29));
}

} // namespace orlo
