/*
 * Packs one change-journal record into a flat byte vector and reads it back. The record begins
 * with a 4-byte version and a 1-byte edition. After that comes one piece for each part of the
 * record that is present: a tag byte, then a 32-bit length, then the data. Identity lists are
 * nested: the piece holds a count followed by a length-prefixed text for each identity. The reader
 * accepts pieces in any order until the bytes run out. A short read or an unknown tag throws
 * EStreamError, so a damaged record is never half applied.
 */
#include "model/fileformat/TMJournalRecord.h"

#include "model/fileformat/TMStream.h"

namespace orlo {
namespace {

// Piece tags, in the order the pieces are written and applied.
enum TPiece : std::uint8_t {
    ptCleared = 1,
    ptDeleted = 2,
    ptHeader = 3,
    ptCategories = 4,
    ptFilters = 5,
    ptTasks = 6,
    ptOrder = 7,
    ptResources = 8,
    ptLayouts = 9,
    ptAppendedAssignments = 10,
};

// Collects bytes in memory, with every integer written least significant byte first.
class TWriter {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U32(std::uint32_t value)
    {
        // For example, 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void Blob(const std::uint8_t* data, std::size_t size)
    {
        // The length prefix is 32 bits, so a larger blob could not be described.
        if (size > UINT32_MAX)
            throw EStreamError("A change record is too large");
        U32(static_cast<std::uint32_t>(size));
        bytes_.insert(bytes_.end(), data, data + size);
    }
    // Each piece carries its own length, so the reader can take its bytes without knowing what
    // they mean.
    void Piece(TPiece tag, const std::vector<std::uint8_t>& data)
    {
        U8(tag);
        Blob(data.data(), data.size());
    }
    void Texts(TPiece tag, const std::vector<std::string>& texts)
    {
        // The list is built in a nested writer so that it becomes one blob: a count, then each
        // text with its own length.
        TWriter inner;
        inner.U32(static_cast<std::uint32_t>(texts.size()));
        for (const std::string& text : texts)
            inner.Blob(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        Piece(tag, inner.bytes_);
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads from a buffer it does not own, which must outlive it; every read is bounds-checked first.
class TReader {
public:
    TReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ == size_; }
    std::uint8_t U8()
    {
        Need(1);
        return data_[at_++];
    }
    std::uint32_t U32()
    {
        Need(4);
        std::uint32_t value = 0;
        // Rebuilds the value from the highest byte down, reversing the writer's
        // least-significant-first order.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | data_[at_ + static_cast<std::size_t>(i)];
        at_ += 4;
        return value;
    }
    std::vector<std::uint8_t> Blob()
    {
        const std::size_t size = U32();
        // The size comes from the data, so it is checked against the bytes left before anything is
        // copied.
        Need(size);
        std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + size);
        at_ += size;
        return out;
    }
    std::vector<std::string> Texts()
    {
        const std::vector<std::uint8_t> piece = Blob();
        TReader inner(piece.data(), piece.size());
        const std::uint32_t count = inner.U32();
        // Each text needs at least its 4-byte length, so a 20-byte piece can hold at most 5 texts;
        // a larger count is rejected before reserve allocates for it.
        if (count > piece.size() / 4)
            throw EStreamError("A change record lists more identities than it holds");
        std::vector<std::string> texts;
        texts.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::vector<std::uint8_t> text = inner.Blob();
            texts.emplace_back(text.begin(), text.end());
        }
        return texts;
    }

private:
    void Need(std::size_t count) const
    {
        // The test compares against size_ - at_ rather than at_ + count, which cannot wrap around
        // because at_ never passes size_.
        if (count > size_ - at_)
            throw EStreamError("A change record is cut short");
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

std::vector<std::uint8_t> WriteJournalRecord(const TTMJournalRecord& record)
{
    TWriter out;
    // A record with no pieces is just these 5 bytes; a negative version comes back unchanged
    // through the unsigned cast.
    out.U32(static_cast<std::uint32_t>(record.Version));
    out.U8(record.Edition);
    if (record.TasksCleared)
        out.Piece(ptCleared, {});
    if (!record.DeletedTasks.empty())
        out.Texts(ptDeleted, record.DeletedTasks);
    if (record.Header)
        out.Piece(ptHeader, *record.Header);
    if (record.Categories)
        out.Piece(ptCategories, *record.Categories);
    if (record.Filters)
        out.Piece(ptFilters, *record.Filters);
    if (record.Tasks)
        out.Piece(ptTasks, *record.Tasks);
    if (record.Order)
        out.Texts(ptOrder, *record.Order);
    if (record.Resources)
        out.Piece(ptResources, *record.Resources);
    if (record.AppendedAssignments)
        out.Piece(ptAppendedAssignments, *record.AppendedAssignments);
    if (record.Layouts)
        out.Piece(ptLayouts, *record.Layouts);
    return out.Take();
}

TTMJournalRecord ReadJournalRecord(const std::vector<std::uint8_t>& bytes)
{
    TReader in(bytes.data(), bytes.size());
    TTMJournalRecord record;
    record.Version = static_cast<std::int32_t>(in.U32());
    record.Edition = in.U8();
    // A tag that appears twice overwrites the value read earlier.
    while (!in.AtEnd()) {
        const std::uint8_t tag = in.U8();
        switch (tag) {
        case ptCleared:
            // The empty blob is read only to step past its length.
            in.Blob();
            record.TasksCleared = true;
            break;
        case ptDeleted:
            record.DeletedTasks = in.Texts();
            break;
        case ptHeader:
            record.Header = in.Blob();
            break;
        case ptCategories:
            record.Categories = in.Blob();
            break;
        case ptFilters:
            record.Filters = in.Blob();
            break;
        case ptTasks:
            record.Tasks = in.Blob();
            break;
        case ptOrder:
            record.Order = in.Texts();
            break;
        case ptResources:
            record.Resources = in.Blob();
            break;
        case ptLayouts:
            record.Layouts = in.Blob();
            break;
        case ptAppendedAssignments:
            record.AppendedAssignments = in.Blob();
            break;
        default:
            // Unknown tags are not skipped, so a record from a newer layout fails instead of being
            // applied in part.
            throw EStreamError("Unknown piece " + std::to_string(tag) + " in a change record");
        }
    }
    return record;
}

} // namespace orlo
