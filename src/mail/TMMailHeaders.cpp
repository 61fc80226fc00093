#include "mail/TMMailHeaders.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orlo {

namespace {

// Keeps a header line containing an encoded word within 76 characters (RFC 2047, 2): 39 bytes
// give 52 base64 characters, 64 with the "=?UTF-8?B?" and "?=" around them.
constexpr std::size_t EncodedWordBytes = 39;
// Printable ASCII longer than this is encoded too, so that no header line exceeds the hard
// limit of 998 characters.
constexpr std::size_t PlainHeaderMax = 900;
// A longer display name is encoded (and so folded) rather than quoted on one line: a quoted
// name and its address must stay well within that limit.
constexpr std::size_t PlainNameMax = 200;

std::string Base64(const std::string& bytes)
{
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += Alphabet[(n >> 6) & 63];
        out += Alphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2)
            n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += rest == 2 ? Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool IsContinuationByte(char c)
{
    return (std::uint8_t(c) & 0xC0) == 0x80;
}

bool IsPlainHeaderText(const std::string& text)
{
    if (text.size() > PlainHeaderMax || text.find("=?") != std::string::npos)
        return false;
    for (char c : text) {
        const auto b = std::uint8_t(c);
        if ((b < 0x20 && b != '\t') || b > 0x7E)
            return false;
    }
    return true;
}

// Encoded words never split a UTF-8 sequence: a reader decodes each word on its own.
std::string EncodeWords(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + EncodedWordBytes);
        while (end < text.size() && end > start + 1 && IsContinuationByte(text[end]))
            --end;
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(text.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

} // namespace

bool HasLineBreakOrNul(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

std::string EncodeHeaderText(const std::string& text)
{
    return IsPlainHeaderText(text) ? text : EncodeWords(text);
}

std::string FormatMailbox(const std::string& name, const std::string& address)
{
    if (name.empty())
        return address;
    std::string phrase;
    if (name.size() <= PlainNameMax && IsPlainHeaderText(name)) {
        phrase = "\"";
        for (char c : name) {
            if (c == '"' || c == '\\')
                phrase += '\\';
            phrase += c;
        }
        phrase += '"';
    } else {
        phrase = EncodeWords(name);
    }
    return phrase + " <" + address + ">";
}

std::string FormatMailDate(std::time_t moment)
{
    static constexpr std::array<const char*, 7> Days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&moment, &local);
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long absMinutes = std::labs(offsetMinutes);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                  Days.at(std::size_t(local.tm_wday)), local.tm_mday, Months.at(std::size_t(local.tm_mon)),
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, offsetMinutes < 0 ? '-' : '+',
                  absMinutes / 60, absMinutes % 60);
    return buffer;
}

} // namespace orlo
