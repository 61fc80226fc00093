#include "model/core/TMBaseItem.h"

#include <array>
#include <random>

#include "model/core/TMContract.h"
#include "model/core/TMStoredIdentity.h"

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

// The value of each hexadecimal digit of either case, 0xFF for every other byte.
constexpr std::uint8_t NoDigit = 0xFF;
constexpr std::array<std::uint8_t, 256> HexTable()
{
    std::array<std::uint8_t, 256> values{};
    values.fill(NoDigit);
    for (int i = 0; i < 10; ++i)
        values[static_cast<std::size_t>('0' + i)] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        values[static_cast<std::size_t>('A' + i)] = static_cast<std::uint8_t>(10 + i);
        values[static_cast<std::size_t>('a' + i)] = static_cast<std::uint8_t>(10 + i);
    }
    return values;
}
constexpr std::array<std::uint8_t, 256> AnyCaseDigits = HexTable();

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with the digits of `digits`. Every digit is looked
// up and the values or'ed together, so that one test at the end finds any byte that is no
// digit: identities are parsed for every item read and every stored reference followed.
std::optional<TGUID> ParseWith(std::string_view text, const std::array<std::uint8_t, 256>& digits)
{
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    std::uint8_t seen = 0;
    const auto hex = [&](std::size_t pos, int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const std::uint8_t digit = digits[static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)])];
            seen |= digit;
            value = value << 4 | digit;
        }
        return value;
    };
    TGUID id;
    id.Data1 = hex(1, 8);
    id.Data2 = static_cast<std::uint16_t>(hex(10, 4));
    id.Data3 = static_cast<std::uint16_t>(hex(15, 4));
    static constexpr std::size_t data4Pos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i)
        id.Data4[i] = static_cast<std::uint8_t>(hex(data4Pos[i], 2));
    // A digit's value has no bit above the lowest four; NoDigit has them all.
    if ((seen & 0xF0) != 0)
        return std::nullopt;
    return id;
}

// Set while a TTMIdentityFollowsScope lives on this thread.
thread_local bool identityFollows = false;

const TGUID& IdentityPlaceholder()
{
    // Version 0: Generate never yields it.
    static const TGUID placeholder = [] {
        TGUID id = TGUID::Generate();
        id.Data3 = static_cast<std::uint16_t>(id.Data3 & 0x0FFF);
        return id;
    }();
    return placeholder;
}

} // namespace

TGUID TGUID::Generate()
{
    std::uint64_t high = Generator()();
    std::uint64_t low = Generator()();
    TGUID id;
    id.Data1 = static_cast<std::uint32_t>(high >> 32);
    id.Data2 = static_cast<std::uint16_t>(high >> 16);
    id.Data3 = static_cast<std::uint16_t>((high & 0x0FFF) | 0x4000); // version 4
    for (int i = 0; i < 8; ++i)
        id.Data4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    id.Data4[0] = static_cast<std::uint8_t>((id.Data4[0] & 0x3F) | 0x80); // RFC 4122 variant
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

std::optional<TGUID> TGUID::Parse(std::string_view text)
{
    return ParseWith(text, AnyCaseDigits);
}

std::optional<TGUID> TGUID::ParseStored(std::string_view text)
{
    return ParseStoredIdentity(text);
}

TTMIdentityFollowsScope::TTMIdentityFollowsScope() : outer_(identityFollows)
{
    identityFollows = true;
}

TTMIdentityFollowsScope::~TTMIdentityFollowsScope()
{
    identityFollows = outer_;
}

TTMBaseItem::TTMBaseItem() : id_(identityFollows ? IdentityPlaceholder() : TGUID::Generate()) {}

void TTMBaseItem::SetIDString(const std::string& text)
{
    // Drawn only when needed: value_or would draw for every identity read.
    if (const std::optional<TGUID> id = TGUID::Parse(text))
        id_ = *id;
    else
        id_ = TGUID::Generate();
}

void TTMBaseItem::ReplacePlaceholderIdentity()
{
    if (id_ == IdentityPlaceholder())
        id_ = TGUID::Generate();
}

ITMBaseManager::ITMBaseManager(ITMKernel* kernel) : kernel_(kernel)
{
    TMRequire(kernel != nullptr, "TMBaseItem", "a manager needs its facade");
}

} // namespace orlo
