#include "model/fileformat/TMTextCodec.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "model/fileformat/TMByteScan.h"

namespace orlo {

namespace {
// Whether the eight bytes at `at` are all below 0x80.
bool EightAscii(const char* at)
{
    std::uint64_t eight = 0;
    std::memcpy(&eight, at, sizeof eight);
    return (eight & 0x8080808080808080u) == 0;
}

// Whether every byte of `text` is below 0x80: 64 bytes at a time, then eight, and the last
// eight once more (overlapping) instead of byte by byte.
bool AllAscii(std::string_view text)
{
    const char* at = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + bytescan::BlockSize <= n; i += bytescan::BlockSize) {
        if (!bytescan::AllAscii(at + i))
            return false;
    }
    std::uint64_t any = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, at + i, sizeof eight);
        any |= eight;
    }
    if (i < n && n >= 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, at + n - 8, sizeof eight);
        any |= eight;
    } else {
        for (; i < n; ++i)
            any |= static_cast<unsigned char>(at[i]);
    }
    return (any & 0x8080808080808080u) == 0;
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    // Most texts are plain ASCII throughout (identities, most names, most notes): one pass
    // without a branch per word decides for them.
    if (AllAscii(text))
        return true;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // Runs of plain ASCII, the bulk of most texts, are passed over 64 and then eight bytes
        // at a time.
        while (i + bytescan::BlockSize <= n && bytescan::AllAscii(text.data() + i))
            i += bytescan::BlockSize;
        while (i + 8 <= n && EightAscii(text.data() + i))
            i += 8;
        if (i >= n)
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static constexpr std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view text)
{
    // Code points of bytes 0x80..0x9F; the rest of the upper half equals Latin-1.
    static constexpr char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        std::uint32_t cp = c;
        if (c >= 0x80 && c < 0xA0)
            cp = high[c - 0x80];
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string DecodeStoredText(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}

std::string DecodeStoredText(std::string&& bytes)
{
    if (IsValidUtf8(bytes))
        return std::move(bytes);
    return Windows1252ToUtf8(bytes);
}

} // namespace orlo
