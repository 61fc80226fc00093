#include "model/core/TMBaseItem.h"

#include <array>
#include <random>

#include "model/core/TMContract.h"

namespace orlo {
namespace {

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

// The value of each hexadecimal digit of either case; -1 for every other byte.
constexpr std::array<std::int8_t, 256> HexValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values[static_cast<std::size_t>('0' + i)] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        values[static_cast<std::size_t>('A' + i)] = static_cast<std::int8_t>(10 + i);
        values[static_cast<std::size_t>('a' + i)] = static_cast<std::int8_t>(10 + i);
    }
    return values;
}();

int HexValue(char c)
{
    return HexValues[static_cast<unsigned char>(c)];
}

// Reads `digits` hexadecimal digits at `pos`; false when one is not a digit.
bool ReadHex(const std::string& text, std::size_t pos, int digits, std::uint32_t& out)
{
    out = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = HexValue(text[pos + static_cast<std::size_t>(i)]);
        if (v < 0)
            return false;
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
    // By hand: identities are formatted for every item written and every index look-up, and
    // a formatted print costs many times this.
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text(38, '{');
    char* out = text.data() + 1;
    const auto put = [&out](std::uint32_t value, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            *out++ = Digits[(value >> shift) & 0xF];
    };
    put(Data1, 8);
    *out++ = '-';
    put(Data2, 4);
    *out++ = '-';
    put(Data3, 4);
    *out++ = '-';
    put(Data4[0], 2);
    put(Data4[1], 2);
    *out++ = '-';
    for (std::size_t i = 2; i < Data4.size(); ++i)
        put(Data4[i], 2);
    *out = '}';
    return text;
}

std::optional<TGUID> TGUID::Parse(const std::string& text)
{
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
    id_ = TGUID::Parse(text).value_or(TGUID::Generate());
}

ITMBaseManager::ITMBaseManager(ITMKernel* kernel) : kernel_(kernel)
{
    TMRequire(kernel != nullptr, "TMBaseItem", "a manager needs its facade");
}

} // namespace orlo
