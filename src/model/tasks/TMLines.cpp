#include "model/tasks/TMLines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "model/fileformat/TMByteScan.h"
#include "model/fileformat/TMTextCodec.h"
#include "model/tasks/TMLinesScan.h"

namespace orlo {
namespace {

constexpr char LineEnd[] = {'\r', '\n'};
constexpr std::size_t LineEndSize = sizeof LineEnd;
constexpr std::size_t Limit = std::numeric_limits<std::uint32_t>::max();

constexpr std::uint64_t Ones = 0x0101010101010101u;
constexpr std::uint64_t Lows = 0x7F7F7F7F7F7F7F7Fu;

// One high bit for each byte of `word` equal to `byte`, none elsewhere.
std::uint64_t BytesEqual(std::uint64_t word, char byte)
{
    const std::uint64_t x = word ^ (Ones * static_cast<unsigned char>(byte));
    return ~(((x & Lows) + Lows) | x | Lows);
}

bool HasLineBreak(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return (BytesEqual(word, '\r') | BytesEqual(word, '\n')) != 0;
}

// Where the next CR or LF at or after `i` is; text.size() when there is none. Long lines go
// eight bytes at a time.
std::size_t NextBreak(std::string_view text, std::size_t i)
{
    while (i + 8 <= text.size() && !HasLineBreak(text.data() + i))
        i += 8;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n')
        ++i;
    return i;
}

std::uint32_t Narrow(std::size_t value)
{
    if (value > Limit)
        throw std::length_error("TTMLines: note too long");
    return static_cast<std::uint32_t>(value);
}

// Whether the text of the last split on this thread was all ASCII, as far as it knows.
thread_local bool lastSplitAscii = false;

// Room for the line ends of the stored form, kept from note to note.
std::vector<std::uint32_t>& StoredEnds()
{
    thread_local std::vector<std::uint32_t> ends;
    return ends;
}

// Where a scan of a text in the stored form stands between two blocks of it.
struct TStoredScan {
    std::uint32_t* Out; // where the next line end goes
    std::uint64_t CrBefore = 0; // a CR as the last byte of the previous block
    std::uint64_t High = 0; // bytes outside ASCII seen so far
};

// The masks of the block at offset `at` into `scan`: false when the block shows that the text
// is not in the stored form. A break is an LF that follows a CR, and every CR is followed by
// an LF.
[[gnu::always_inline]] inline bool TakeBlock(TStoredScan& scan, const bytescan::TMasks& masks, std::size_t at)
{
    if (masks.Lf != ((masks.Cr << 1) | scan.CrBefore))
        return false;
    scan.CrBefore = masks.Cr >> 63;
    scan.High |= masks.High;
    for (std::uint64_t lf = masks.Lf; lf != 0; lf &= lf - 1)
        *scan.Out++ = static_cast<std::uint32_t>(at + static_cast<std::size_t>(std::countr_zero(lf)) + 1);
    return true;
}

// The masks of the last 64 bytes of a text, `left` of them (fewer than 64) not yet seen and
// starting at offset `at`: shifted past those already seen, read where they lie instead of
// copied. Their bytes outside ASCII were seen already or are seen now, either way alike.
[[gnu::always_inline]] inline bool TakeLast(TStoredScan& scan, bytescan::TMasks masks, std::size_t at, std::size_t left)
{
    masks.Cr >>= bytescan::BlockSize - left;
    masks.Lf >>= bytescan::BlockSize - left;
    return TakeBlock(scan, masks, at);
}

// A text shorter than one block, through a copy.
bool TakeShort(TStoredScan& scan, std::string_view text)
{
    return TakeBlock(scan, bytescan::ScanTail(text.data(), text.size()), 0);
}

bool ScanStored(std::string_view text, TStoredScan& scan)
{
    std::size_t at = 0;
    for (; at + bytescan::BlockSize <= text.size(); at += bytescan::BlockSize) {
        if (!TakeBlock(scan, bytescan::Scan(text.data() + at), at))
            return false;
    }
    if (at == text.size())
        return true;
    if (at == 0)
        return TakeShort(scan, text);
    return TakeLast(scan, bytescan::Scan(text.data() + text.size() - bytescan::BlockSize), at, text.size() - at);
}

#if defined(ORLO_BYTESCAN_AVX2)
// ScanStored with 32-byte compares, for processors that have them.
[[gnu::target("avx2")]] bool ScanStoredAvx2(std::string_view text, TStoredScan& scan)
{
    std::size_t at = 0;
    for (; at + bytescan::BlockSize <= text.size(); at += bytescan::BlockSize) {
        if (!TakeBlock(scan, bytescan::ScanAvx2(text.data() + at), at))
            return false;
    }
    if (at == text.size())
        return true;
    if (at == 0)
        return TakeShort(scan, text);
    return TakeLast(scan, bytescan::ScanAvx2(text.data() + text.size() - bytescan::BlockSize), at, text.size() - at);
}
#endif

// When `text` is in the stored form (each line followed by CR LF, no other CR or LF), the end
// of each line past its CR LF into StoredEnds() and the number of lines, and in `high` whether
// any byte of it is outside ASCII; else the largest std::size_t. 64 bytes at a time, from the
// first byte to the last.
std::size_t StoredLineEnds(std::string_view text, bool& high)
{
    constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
    const std::size_t size = text.size();
    Narrow(size);
    std::vector<std::uint32_t>& ends = StoredEnds();
    // Lines of nothing but their CR LF are the most a text can hold.
    if (ends.size() < size / LineEndSize)
        ends.resize(size / LineEndSize);
    TStoredScan scan{ends.data(), 0, 0};
#if defined(ORLO_BYTESCAN_AVX2)
    const bool stored = bytescan::HasAvx2() ? ScanStoredAvx2(text, scan) : ScanStored(text, scan);
#else
    const bool stored = ScanStored(text, scan);
#endif
    if (!stored)
        return None;
    const auto count = static_cast<std::size_t>(scan.Out - ends.data());
    // The text ends with the CR LF of its last line.
    if (count == 0 || ends[count - 1] != size)
        return None;
    high = scan.High != 0;
    return count;
}

} // namespace

TTMLines::TBlock* TTMLines::Allocate(std::size_t lineRoom, std::size_t textRoom)
{
    const std::size_t bytes = sizeof(TBlock) + lineRoom * sizeof(std::uint32_t) + textRoom;
    auto* block = static_cast<TBlock*>(::operator new(bytes));
    block->Count = 0;
    block->LineRoom = Narrow(lineRoom);
    block->TextSize = 0;
    block->TextRoom = Narrow(textRoom);
    return block;
}

TTMLines::TTMLines(std::initializer_list<std::string_view> lines)
{
    std::size_t text = 0;
    for (std::string_view line : lines)
        text += line.size() + LineEndSize;
    if (lines.size() == 0)
        return;
    block_ = Allocate(lines.size(), text);
    for (std::string_view line : lines)
        Append(line);
}

TTMLines::TTMLines(const std::vector<std::string>& lines)
{
    std::size_t text = 0;
    for (const std::string& line : lines)
        text += line.size() + LineEndSize;
    if (lines.empty())
        return;
    block_ = Allocate(lines.size(), text);
    for (const std::string& line : lines)
        Append(line);
}

TTMLines::TTMLines(const TTMLines& other)
{
    if (other.empty())
        return;
    // The copy is made to measure: copies are what tasks keep. A note not split yet is copied
    // as it is, its stored bytes alone.
    const TBlock* from = other.block_;
    const std::size_t count = from->Count == Unsplit ? 0 : from->Count;
    block_ = Allocate(count, from->TextSize);
    block_->Count = from->Count;
    block_->TextSize = from->TextSize;
    std::memcpy(Ends(block_), Ends(from), count * sizeof(std::uint32_t));
    std::memcpy(Text(block_), Text(from), from->TextSize);
}

TTMLines& TTMLines::operator=(const TTMLines& other)
{
    if (this != &other)
        *this = TTMLines(other);
    return *this;
}

TTMLines& TTMLines::operator=(TTMLines&& other) noexcept
{
    if (this != &other) {
        ::operator delete(block_);
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

TTMLines::~TTMLines()
{
    ::operator delete(block_);
}

TTMLines TTMLines::Split(std::string_view text)
{
    TTMLines lines;
    lastSplitAscii = text.empty();
    if (text.empty())
        return lines;
    // The text usually is the stored form already (every line ends in CR LF, as this program
    // and its predecessors write notes): then the block is made to measure and the text
    // copied whole.
    bool high = true;
    if (const std::size_t count = StoredLineEnds(text, high); count != std::numeric_limits<std::size_t>::max()) {
        lastSplitAscii = !high;
        lines.block_ = Allocate(count, text.size());
        std::memcpy(Ends(lines.block_), StoredEnds().data(), count * sizeof(std::uint32_t));
        std::memcpy(Text(lines.block_), text.data(), text.size());
        lines.block_->Count = static_cast<std::uint32_t>(count);
        lines.block_->TextSize = static_cast<std::uint32_t>(text.size());
        return lines;
    }
    // Any other text (lone CRs or LFs, or a last line without a break): one pass counts the
    // lines and the bytes of their stored form, eight bytes at a time and straight to the
    // first break in a word, then they are added line by line.
    std::size_t count = 0;
    std::size_t stored = 0;
    std::size_t start = 0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (true) {
        if (i + 8 <= size) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, sizeof word);
            const std::uint64_t breaks = BytesEqual(word, '\r') | BytesEqual(word, '\n');
            if (breaks == 0) {
                i += 8;
                continue;
            }
            i += static_cast<std::size_t>(std::countr_zero(breaks)) / 8;
        } else {
            while (i < size && text[i] != '\r' && text[i] != '\n')
                ++i;
            if (i == size)
                break;
        }
        stored += i - start + LineEndSize;
        ++count;
        i += text[i] == '\r' && i + 1 < size && text[i + 1] == '\n' ? 2 : 1;
        start = i;
    }
    if (start < size) {
        stored += size - start + LineEndSize;
        ++count;
    }
    lines.block_ = Allocate(count, Narrow(stored));
    std::size_t from = 0;
    for (std::size_t at = NextBreak(text, 0); at < size; at = NextBreak(text, from)) {
        lines.Append(text.substr(from, at - from));
        from = text[at] == '\r' && at + 1 < size && text[at + 1] == '\n' ? at + 2 : at + 1;
    }
    if (from < size)
        lines.Append(text.substr(from));
    return lines;
}

TTMLines TTMLines::Stored(std::string_view bytes)
{
    TTMLines lines;
    if (bytes.empty())
        return lines;
    lines.block_ = Allocate(0, bytes.size());
    lines.block_->Count = Unsplit;
    lines.block_->TextSize = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(Text(lines.block_), bytes.data(), bytes.size());
    return lines;
}

void TTMLines::SplitStored() const
{
    // Split first and checked after, in the copy just made: the note's bytes are then fetched
    // from memory once. Splitting changes only line breaks, which are ASCII and never inside a
    // multi-byte character, so the copy is valid UTF-8 exactly when the stored bytes are. A
    // note in the stored form that the split found all ASCII needs no check at all.
    const std::string_view bytes(Text(block_), block_->TextSize);
    TTMLines lines = Split(bytes);
    if (!LastSplitWasAscii() && !IsValidUtf8(lines.Joined()))
        lines = Split(Windows1252ToUtf8(bytes));
    // Only now: the stored bytes were read until here, and a split that throws leaves the
    // note as it was.
    ::operator delete(block_);
    block_ = lines.block_;
    lines.block_ = nullptr;
}

bool LastSplitWasAscii() noexcept
{
    return lastSplitAscii;
}

TTMLine TTMLines::operator[](std::size_t index) const
{
    const TBlock* block = Lines();
    const std::uint32_t* ends = Ends(block);
    const std::size_t start = index == 0 ? 0 : ends[index - 1];
    return TTMLine(std::string_view(Text(block) + start, ends[index] - start - LineEndSize));
}

void TTMLines::Append(std::string_view line)
{
    char* text = Text(block_) + block_->TextSize;
    if (!line.empty())
        std::memcpy(text, line.data(), line.size());
    std::memcpy(text + line.size(), LineEnd, LineEndSize);
    block_->TextSize += static_cast<std::uint32_t>(line.size() + LineEndSize);
    Ends(block_)[block_->Count++] = block_->TextSize;
}

void TTMLines::MakeRoom(std::size_t length)
{
    const std::size_t count = size();
    const std::size_t textSize = block_ != nullptr ? block_->TextSize : 0;
    const std::size_t textNeeded = textSize + length + LineEndSize;
    if (block_ != nullptr && count < block_->LineRoom && textNeeded <= block_->TextRoom)
        return;
    const std::size_t lineRoom = block_ != nullptr ? std::max<std::size_t>(block_->LineRoom, 2 * count) : 0;
    const std::size_t textRoom = block_ != nullptr ? std::max<std::size_t>(block_->TextRoom, 2 * textSize) : 0;
    TBlock* grown = Allocate(std::max(lineRoom, count + 1), std::max(textRoom, textNeeded));
    if (block_ != nullptr) {
        grown->Count = block_->Count;
        grown->TextSize = block_->TextSize;
        std::memcpy(Ends(grown), Ends(block_), count * sizeof(std::uint32_t));
        std::memcpy(Text(grown), Text(block_), textSize);
        ::operator delete(block_);
    }
    block_ = grown;
}

void TTMLines::push_back(std::string_view line)
{
    if (block_ != nullptr)
        Lines();
    Narrow((block_ != nullptr ? block_->TextSize : 0) + line.size() + LineEndSize);
    MakeRoom(line.size());
    Append(line);
}

void TTMLines::reserve(std::size_t count)
{
    if (block_ != nullptr)
        Lines();
    if (count <= (block_ != nullptr ? block_->LineRoom : 0))
        return;
    const std::size_t textSize = block_ != nullptr ? block_->TextSize : 0;
    TBlock* grown = Allocate(count, block_ != nullptr ? block_->TextRoom : 0);
    if (block_ != nullptr) {
        grown->Count = block_->Count;
        grown->TextSize = block_->TextSize;
        std::memcpy(Ends(grown), Ends(block_), block_->Count * sizeof(std::uint32_t));
        std::memcpy(Text(grown), Text(block_), textSize);
        ::operator delete(block_);
    }
    block_ = grown;
}

void TTMLines::clear()
{
    ::operator delete(block_);
    block_ = nullptr;
}

std::string_view TTMLines::Joined() const
{
    if (block_ == nullptr)
        return {};
    // Stored bytes are in this form only when every line ends in CR LF and they are UTF-8,
    // which takes the scan of a split to know.
    const TBlock* block = Lines();
    return {Text(block), block->TextSize};
}

std::vector<std::string> TTMLines::ToStrings() const
{
    std::vector<std::string> strings;
    strings.reserve(size());
    for (TTMLine line : *this)
        strings.emplace_back(line);
    return strings;
}

bool operator==(const TTMLines& a, const TTMLines& b)
{
    // Asked without splitting where the answer is known: a note and no note, or two notes of
    // the same stored bytes, which split alike.
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    if (a.block_->Count == TTMLines::Unsplit && b.block_->Count == TTMLines::Unsplit &&
        a.block_->TextSize == b.block_->TextSize &&
        std::memcmp(TTMLines::Text(a.block_), TTMLines::Text(b.block_), a.block_->TextSize) == 0)
        return true;
    const std::size_t count = a.size();
    if (count != b.size())
        return false;
    if (count == 0)
        return true;
    // Same line ends and same bytes: a line holds no CR LF of its own unless one was put in it,
    // and then the ends tell the lines apart.
    return a.Joined() == b.Joined() &&
           std::memcmp(TTMLines::Ends(a.block_), TTMLines::Ends(b.block_), count * sizeof(std::uint32_t)) == 0;
}

} // namespace orlo
