#include "model/fileformat/TArch.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "model/fileformat/TMTextCodec.h"

namespace orlo {

static_assert(std::endian::native == std::endian::little, "the layouts are little-endian");
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

void TArch::FailEndOfData()
{
    throw EStreamError("Unexpected end of data");
}

void TArch::ReadExact(void* buffer, std::size_t count)
{
    if (memory_ != nullptr) {
        if (count == 0)
            return;
        const std::uint8_t* at = memory_->Consume(count);
        if (at == nullptr)
            FailEndOfData();
        std::memcpy(buffer, at, count);
        return;
    }
    if (stream_.Read(buffer, count) != count)
        FailEndOfData();
}

const std::uint8_t* TArch::ReadInPlace(std::size_t count)
{
    if (memory_ == nullptr || count == 0)
        return nullptr;
    const std::uint8_t* at = memory_->Consume(count);
    if (at == nullptr)
        FailEndOfData();
    return at;
}

std::size_t TArch::ReadTextLength()
{
    const std::int32_t length = ReadInt();
    const std::uint64_t left = memory_ != nullptr ? memory_->GetSize() - memory_->GetPosition() : stream_.Remaining();
    if (length < 0 || static_cast<std::uint64_t>(length) > left)
        throw EStreamError("Text length " + std::to_string(length) + " exceeds the data left");
    return static_cast<std::size_t>(length);
}

std::string TArch::ReadString()
{
    const std::size_t length = ReadTextLength();
    // In memory the text is copied once and checked in the copy, so that its bytes are
    // fetched from memory once.
    if (const std::uint8_t* at = ReadInPlace(length)) {
        const std::string_view bytes(reinterpret_cast<const char*>(at), length);
        std::string text(bytes);
        if (IsValidUtf8(text))
            return text;
        return Windows1252ToUtf8(bytes);
    }
    std::string bytes(length, '\0');
    ReadExact(bytes.data(), bytes.size());
    return DecodeStoredText(std::move(bytes));
}

void TArch::ReadString(std::string& into)
{
    const std::size_t length = ReadTextLength();
    if (const std::uint8_t* at = ReadInPlace(length)) {
        const std::string_view bytes(reinterpret_cast<const char*>(at), length);
        into.assign(bytes);
        if (!IsValidUtf8(into))
            into = Windows1252ToUtf8(bytes);
        return;
    }
    into.assign(length, '\0');
    ReadExact(into.data(), into.size());
    if (!IsValidUtf8(into))
        into = Windows1252ToUtf8(into);
}

void TArch::ReadIdentityText(std::string& into)
{
    const std::size_t length = ReadTextLength();
    if (const std::uint8_t* at = ReadInPlace(length)) {
        into.assign(reinterpret_cast<const char*>(at), length);
        return;
    }
    into.assign(length, '\0');
    ReadExact(into.data(), into.size());
}

std::vector<std::string> TArch::ReadLines()
{
    const std::size_t length = ReadTextLength();
    if (const std::uint8_t* at = ReadInPlace(length)) {
        // Split straight from the data: no copy of the whole text first.
        const std::string_view bytes(reinterpret_cast<const char*>(at), length);
        return IsValidUtf8(bytes) ? SplitLines(bytes) : SplitLines(Windows1252ToUtf8(bytes));
    }
    std::string bytes(length, '\0');
    ReadExact(bytes.data(), bytes.size());
    return SplitLines(DecodeStoredText(std::move(bytes)));
}

TTMLines TArch::ReadNoteLines()
{
    const std::size_t length = ReadTextLength();
    if (length == 0)
        return {};
    // In memory the note keeps its stored bytes, split, checked and decoded when first read:
    // a load copies each note once and does nothing else with it.
    if (const std::uint8_t* at = ReadInPlace(length))
        return TTMLines::Stored(std::string_view(reinterpret_cast<const char*>(at), length));
    std::string bytes(length, '\0');
    ReadExact(bytes.data(), bytes.size());
    return TTMLines::Split(DecodeStoredText(std::move(bytes)));
}

std::int32_t TArch::ReadCount(std::size_t minItemSize)
{
    const std::int32_t count = ReadInt();
    if (count < 0)
        throw EStreamError("Negative count " + std::to_string(count));
    if (minItemSize > 0 && static_cast<std::uint64_t>(count) > stream_.Remaining() / minItemSize)
        throw EStreamError("Count " + std::to_string(count) + " exceeds the data left");
    return count;
}

void TArch::WriteString(std::string_view value)
{
    if (value.size() > static_cast<std::size_t>(INT32_MAX))
        throw EStreamError("Text too long to store");
    WriteInt(static_cast<std::int32_t>(value.size()));
    WriteBytes(value.data(), value.size());
}

void TArch::WriteLines(const std::vector<std::string>& lines)
{
    // The bytes of JoinLines, written line by line instead of joined first.
    static constexpr char LineEnd[] = {'\r', '\n'};
    std::size_t length = 0;
    for (const std::string& line : lines)
        length += line.size() + sizeof LineEnd;
    if (length > static_cast<std::size_t>(INT32_MAX))
        throw EStreamError("Text too long to store");
    WriteInt(static_cast<std::int32_t>(length));
    for (const std::string& line : lines) {
        WriteBytes(line.data(), line.size());
        WriteBytes(LineEnd, sizeof LineEnd);
    }
}

void TArch::WriteNoteLines(const TTMLines& lines)
{
    // Held in the stored form already: each line followed by CR LF.
    WriteString(lines.Joined());
}

namespace {

constexpr std::uint64_t Ones = 0x0101010101010101u;
constexpr std::uint64_t Lows = 0x7F7F7F7F7F7F7F7Fu;

// One high bit for each byte of `word` equal to `byte`, none elsewhere (exact, unlike the
// shorter test that only tells whether there is one).
std::uint64_t BytesEqual(std::uint64_t word, char byte)
{
    const std::uint64_t x = word ^ (Ones * static_cast<unsigned char>(byte));
    return ~(((x & Lows) + Lows) | x | Lows);
}

std::uint64_t LineBreaksIn(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return BytesEqual(word, '\r') | BytesEqual(word, '\n');
}

// The number of lines SplitLines makes of `text`, in one pass eight bytes at a time: room for
// them is made once. A CR LF pair counts once; so does every lone CR or LF.
std::size_t LineCount(std::string_view text)
{
    std::size_t breaks = 0;
    std::size_t pairs = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, sizeof word);
        const std::uint64_t cr = BytesEqual(word, '\r');
        const std::uint64_t lf = BytesEqual(word, '\n');
        breaks += static_cast<std::size_t>(std::popcount(cr | lf));
        // A CR whose next byte is LF, within the word; across words below.
        pairs += static_cast<std::size_t>(std::popcount(cr & (lf >> 8)));
        if ((cr >> 63) != 0 && i + 8 < text.size() && text[i + 8] == '\n')
            ++pairs;
    }
    for (; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n')
            ++breaks;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++pairs;
    }
    const bool unterminated = !text.empty() && text.back() != '\n' && text.back() != '\r';
    return breaks - pairs + (unterminated ? 1 : 0);
}

} // namespace

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    lines.reserve(LineCount(text));
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Long notes make this a hot loop: stretches without a line break go eight at a time.
        while (i + 8 <= text.size() && LineBreaksIn(text.data() + i) == 0)
            i += 8;
        if (i == text.size())
            break;
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

void TTMArch::SetMode(TMode mode)
{
    mode_ = mode;
    FileVersion = -1;
}

} // namespace orlo
