#pragma once

// The stored form of an identity, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case
// digits as written, parsed eight digits at a time: a load parses one for every item and
// reference it reads. Inline, because a call costs a measurable share of that.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "model/core/TMBaseItem.h"

namespace orlo::stored_identity {

constexpr std::uint64_t RepeatedByte(std::uint8_t byte)
{
    return 0x0101010101010101u * byte;
}

constexpr std::uint64_t HighBits = RepeatedByte(0x80);

// The bytes of `word` that are no upper-case hexadecimal digit, as their high bit. A byte below
// 0x80 is in [lo, hi] when adding 0x80 - lo sets its high bit and adding 0x7F - hi does not (no
// carry reaches the next byte); a byte of 0x80 or more is none.
[[gnu::always_inline]] inline std::uint64_t NoUpperHex(std::uint64_t word)
{
    const std::uint64_t digit = (word + RepeatedByte(0x80 - '0')) & ~(word + RepeatedByte(0x7F - '9'));
    const std::uint64_t letter = (word + RepeatedByte(0x80 - 'A')) & ~(word + RepeatedByte(0x7F - 'F'));
    return (~(digit | letter) | word) & HighBits;
}

// Eight upper-case hexadecimal digits as their value, the first digit the highest.
[[gnu::always_inline]] inline std::uint32_t EightDigits(std::uint64_t word)
{
    // '0'..'9' are 0x30..0x39 and 'A'..'F' 0x41..0x46: the low four bits, plus nine for a letter.
    std::uint64_t value = (word & RepeatedByte(0x0F)) + ((word >> 6) & RepeatedByte(1)) * 9;
    // Pairs into bytes, bytes into a number whose first byte was the first pair.
    value = ((value << 4) | (value >> 8)) & 0x00FF00FF00FF00FFu;
    value = (value | (value >> 8)) & 0x0000FFFF0000FFFFu;
    value = (value | (value >> 16)) & 0xFFFFFFFFu;
    return __builtin_bswap32(static_cast<std::uint32_t>(value));
}

inline std::uint64_t Load8(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

inline std::uint64_t Load4And4(const char* first, const char* second)
{
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, first, sizeof low);
    std::memcpy(&high, second, sizeof high);
    return static_cast<std::uint64_t>(high) << 32 | low;
}

// The identity whose stored form (upper-case digits, as written) `text` is, its 32 digits
// taken eight at a time; none for any other text, which TGUID::Parse then decides on.
inline std::optional<TGUID> ParseStoredIdentity(std::string_view text)
{
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    const char* at = text.data();
    const std::uint64_t words[] = {Load8(at + 1), Load4And4(at + 10, at + 15), Load4And4(at + 20, at + 25),
                                   Load8(at + 29)};
    if ((NoUpperHex(words[0]) | NoUpperHex(words[1]) | NoUpperHex(words[2]) | NoUpperHex(words[3])) != 0)
        return std::nullopt;
    TGUID id;
    id.Data1 = EightDigits(words[0]);
    const std::uint32_t second = EightDigits(words[1]);
    id.Data2 = static_cast<std::uint16_t>(second >> 16);
    id.Data3 = static_cast<std::uint16_t>(second);
    const std::uint32_t third = EightDigits(words[2]);
    const std::uint32_t fourth = EightDigits(words[3]);
    for (std::size_t i = 0; i < 4; ++i) {
        id.Data4[i] = static_cast<std::uint8_t>(third >> (24 - 8 * i));
        id.Data4[4 + i] = static_cast<std::uint8_t>(fourth >> (24 - 8 * i));
    }
    return id;
}

} // namespace orlo::stored_identity

namespace orlo {
using stored_identity::ParseStoredIdentity;
} // namespace orlo
