/*
 * Creates random 128-bit identities and converts them to and from the braced hexadecimal text
 * form. Every base item gets a fresh identity at construction, and SetIDString falls back to a
 * fresh one when the text does not parse. The manager base only checks for and keeps its facade
 * pointer.
 */
#include "model/TMBaseItem.h"

#include <cstdio>
#include <random>

#include "model/TMContract.h"

namespace orlo {
namespace {

// The generator is thread_local, so threads never share or lock it; each thread seeds its own on
// first use.
std::mt19937_64& Generator()
{
    // Seeded once per thread from the random device; identities need uniqueness, not secrecy.
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

// Both upper- and lower-case hex digits are accepted; any other character gives -1.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads `digits` hexadecimal digits at `pos`; false when one is not a digit.
bool ReadHex(const std::string& text, std::size_t pos, int digits, std::uint32_t& out)
{
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = HexValue(text[pos + static_cast<std::size_t>(i)]);
        if (v < 0)
            return false;
        // Each digit shifts in four bits: "1F" gives 0x1, then 0x1F = 31.
        out = out << 4 | static_cast<std::uint32_t>(v);
    }
    return true;
}

} // namespace

TGUID TGUID::Generate()
{
    std::uint64_t high = Generator()();
    std::uint64_t low = Generator()();
    TGUID id;
    // The top 32 bits of high go to Data1 and the next 16 to Data2. Data3 takes high's low 12 bits
    // under the version nibble, so bits 12 to 15 of high are dropped.
    id.Data1 = static_cast<std::uint32_t>(high >> 32);
    id.Data2 = static_cast<std::uint16_t>(high >> 16);
    id.Data3 = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000);   // version 4
    for (int i = 0; i < 8; ++i)
        id.Data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    id.Data4[0] = static_cast<std::uint8_t>((id.Data4[0] & 0x3F) | 0x80);   // RFC 4122 variant
    return id;
}

std::string TGUID::ToString() const
{
    // The braced form is 38 characters: brace, 8, dash, 4, dash, 4, dash, 4, dash, 12, brace. One
    // more byte holds the terminator.
    char buffer[39];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", Data1, Data2,
                  Data3, Data4[0], Data4[1], Data4[2], Data4[3], Data4[4], Data4[5], Data4[6], Data4[7]);
    return buffer;
}

std::optional<TGUID> TGUID::Parse(const std::string& text)
{
    // The exact length and the brace and dash positions are checked first, so every ReadHex index
    // below stays inside the text.
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    TGUID id;
    std::uint32_t v = 0;
    if (!ReadHex(text, 1, 8, id.Data1))
        return std::nullopt;
    if (!ReadHex(text, 10, 4, v))
        return std::nullopt;
    id.Data2 = static_cast<std::uint16_t>(v);
    if (!ReadHex(text, 15, 4, v))
        return std::nullopt;
    id.Data3 = static_cast<std::uint16_t>(v);
    // These are the digit-pair offsets of Data4, stepping over the dash at 24. Since ToString
    // writes upper case and Parse accepts both, Parse(id.ToString()) gives id back.
    static constexpr std::size_t data4Pos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        if (!ReadHex(text, data4Pos[i], 2, v))
            return std::nullopt;
        id.Data4[i] = static_cast<std::uint8_t>(v);
    }
    return id;
}

TTMBaseItem::TTMBaseItem() : id_(TGUID::Generate()) {}

void TTMBaseItem::SetIDString(const std::string& text)
{
    // Malformed text, such as a missing brace, does not fail; the item silently gets a new random
    // identity.
    id_ = TGUID::Parse(text).value_or(TGUID::Generate());
}

ITMBaseManager::ITMBaseManager(ITMKernel* kernel) : kernel_(kernel)
{
    // The manager keeps the facade pointer it was given; a null one is refused here through
    // TMRequire.
    TMRequire(kernel != nullptr, "TMBaseItem", "a manager needs its facade");
}

} // namespace orlo
