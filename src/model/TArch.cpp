/*
 * Reads and writes the primitives of the binary layouts by copying native integers and doubles
 * straight to and from a TStream. Every read goes through ReadExact, so a short stream throws
 * instead of returning part of a value. Counts and text lengths are checked against the bytes left
 * before anything is allocated. JoinLines and SplitLines turn line lists into one stored text and
 * back. TTMArch adds the file version and edition that section readers consult.
 */
#include "model/TArch.h"

#include <bit>
#include <cstring>
#include <limits>

#include "model/TMTextCodec.h"

namespace orlo {

// Values are copied byte for byte from memory, so the build must be little-endian with 8-byte IEEE
// doubles, or the stored layout would differ; a build that isn't stops here.
static_assert(std::endian::native == std::endian::little, "the layouts are little-endian");
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

void TArch::ReadExact(void* buffer, std::size_t count)
{
    if (stream_.Read(buffer, count) != count)
        throw EStreamError("Unexpected end of data");
}

std::uint8_t TArch::ReadByte()
{
    std::uint8_t value = 0;
    ReadExact(&value, 1);
    return value;
}

bool TArch::ReadBool()
{
    return ReadByte() != 0;
}

std::int32_t TArch::ReadInt()
{
    std::int32_t value = 0;
    ReadExact(&value, sizeof value);
    return value;
}

double TArch::ReadDouble()
{
    double value = 0;
    ReadExact(&value, sizeof value);
    return value;
}

std::string TArch::ReadString()
{
    const std::int32_t length = ReadInt();
    // A damaged length larger than the data left is refused before the string buffer is allocated.
    if (length < 0 || static_cast<std::uint64_t>(length) > stream_.Remaining())
        throw EStreamError("Text length " + std::to_string(length) + " exceeds the data left");
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ReadExact(bytes.data(), bytes.size());
    // The raw bytes pass through DecodeStoredText before they are returned.
    return DecodeStoredText(bytes);
}

std::vector<std::string> TArch::ReadLines()
{
    return SplitLines(ReadString());
}

std::int32_t TArch::ReadCount(std::size_t minItemSize)
{
    const std::int32_t count = ReadInt();
    if (count < 0)
        throw EStreamError("Negative count " + std::to_string(count));
    // Dividing the bytes left avoids overflowing count * minItemSize. For example, with 10 bytes
    // left and 4-byte items, 10 / 4 = 2, so a count of 3 is refused. With minItemSize 0, only
    // negative counts are refused.
    if (minItemSize > 0 && static_cast<std::uint64_t>(count) > stream_.Remaining() / minItemSize)
        throw EStreamError("Count " + std::to_string(count) + " exceeds the data left");
    return count;
}

void TArch::WriteByte(std::uint8_t value)
{
    stream_.Write(&value, 1);
}

void TArch::WriteBool(bool value)
{
    WriteByte(value ? 1 : 0);
}

void TArch::WriteInt(std::int32_t value)
{
    stream_.Write(&value, sizeof value);
}

void TArch::WriteDouble(double value)
{
    stream_.Write(&value, sizeof value);
}

void TArch::WriteString(const std::string& value)
{
    // The length prefix is an int32, so longer text cannot be represented.
    if (value.size() > static_cast<std::size_t>(INT32_MAX))
        throw EStreamError("Text too long to store");
    WriteInt(static_cast<std::int32_t>(value.size()));
    stream_.Write(value.data(), value.size());
}

void TArch::WriteLines(const std::vector<std::string>& lines)
{
    WriteString(JoinLines(lines));
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        // Each line gets a terminator, including the last one: {"a","b"} becomes "a\r\nb\r\n" and
        // no lines become an empty text.
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Every terminator ends a line, even an empty one: "a\n\nb" gives "a", "", "b".
            lines.emplace_back(text, start, i - start);
            // A CR followed by LF is one break, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // A final terminator adds no empty line, and text without one keeps its last line. So
    // SplitLines(JoinLines(x)) gives x back when no line contains CR or LF.
    if (start < text.size())
        lines.emplace_back(text, start, std::string::npos);
    return lines;
}

void TTMArch::SetMode(TMode mode)
{
    mode_ = mode;
    // Switching mode forgets the version, so callers must set FileVersion after SetMode, never
    // before.
    FileVersion = -1;
}

} // namespace orlo
