/*
 * Turns the journal into bytes and back. Little-endian helpers write and read numbers and file
 * identities, the encoders build the header, records and compaction payloads, and ScanJournal
 * checks the header and then walks the records in order. It keeps each record until the first one
 * that is cut short, fails its checksum, has an unknown kind or breaks the numbering, and reports
 * where the counted bytes end.
 */
#include "storage/JournalFormat.h"

#include <cstring>

namespace orlo {
namespace {

constexpr char Magic[8] = {'O', 'R', 'L', 'O', 'J', 'N', 'L', '1'};
// A compaction payload is the new file's 8-byte size and 16-byte checksum, followed by the 8-byte
// last sequence: 32 bytes in all.
constexpr std::size_t MarkSize = 8 + 16 + 8;

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t GetU64(const std::uint8_t* at)
{
    std::uint64_t value = 0;
    // Reading from the highest byte down leaves byte 0 least significant: bytes 01 02 00 00 00 00
    // 00 00 give 0x0201.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

std::uint32_t GetU32(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

void PutIdentity(std::vector<std::uint8_t>& out, const TFileIdentity& identity)
{
    PutU64(out, identity.Size);
    out.insert(out.end(), identity.Checksum.begin(), identity.Checksum.end());
}

TFileIdentity GetIdentity(const std::uint8_t* at)
{
    TFileIdentity identity;
    identity.Size = GetU64(at);
    std::memcpy(identity.Checksum.data(), at + 8, identity.Checksum.size());
    return identity;
}

} // namespace

std::string JournalFileFor(const std::string& databasePath)
{
    return databasePath + ".journal";
}

std::vector<std::uint8_t> EncodeJournalHeader(const TFileIdentity& base)
{
    std::vector<std::uint8_t> out(Magic, Magic + sizeof Magic);
    PutIdentity(out, base);
    // The checksum covers the 8 magic bytes and the 24-byte identity, the 32 bytes that
    // ScanJournal checks against the u64 at offset 32.
    PutU64(out, RecordChecksum(out.data(), out.size()));
    return out;
}

std::vector<std::uint8_t> EncodeJournalRecord(TJournalKind kind, std::uint64_t sequence,
                                              const std::vector<std::uint8_t>& payload)
{
    std::vector<std::uint8_t> out;
    out.reserve(JournalRecordOverhead + payload.size());
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out.push_back(static_cast<std::uint8_t>(kind));
    // Three zero bytes pad the kind so that the sequence starts at offset 8 and the payload at
    // offset 16.
    out.insert(out.end(), 3, 0);
    PutU64(out, sequence);
    out.insert(out.end(), payload.begin(), payload.end());
    // Checksums the 16 fixed bytes and the payload, the same span that ScanJournal recomputes at
    // record + 16 + length.
    PutU64(out, RecordChecksum(out.data(), out.size()));
    return out;
}

std::vector<std::uint8_t> EncodeCompactionMark(const TCompactionMark& mark)
{
    std::vector<std::uint8_t> out;
    PutIdentity(out, mark.NewFile);
    PutU64(out, mark.ThroughSequence);
    return out;
}

bool DecodeCompactionMark(const std::vector<std::uint8_t>& payload, TCompactionMark& mark)
{
    if (payload.size() != MarkSize)
        return false;
    mark.NewFile = GetIdentity(payload.data());
    // The sequence follows the 24-byte identity.
    mark.ThroughSequence = GetU64(payload.data() + 24);
    return true;
}

TJournalScan ScanJournal(const std::vector<std::uint8_t>& bytes)
{
    TJournalScan scan;
    if (bytes.size() < JournalHeaderSize || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0 ||
        GetU64(bytes.data() + 32) != RecordChecksum(bytes.data(), 32))
        return scan;
    scan.HeaderValid = true;
    scan.Base = GetIdentity(bytes.data() + 8);
    std::uint64_t at = JournalHeaderSize;
    scan.ValidEnd = at;
    bool any = false;
    std::uint64_t last = 0;
    for (;;) {
        // Cannot underflow: `at` only advances past records already found to fit in the buffer.
        const std::uint64_t left = bytes.size() - at;
        if (left < JournalRecordOverhead)
            break;
        const std::uint8_t* record = bytes.data() + at;
        const std::uint64_t length = GetU32(record);
        // The payload plus its 24 bytes of overhead must fit in what is left; anything shorter is
        // a torn tail.
        if (length > left - JournalRecordOverhead)
            break;
        const std::uint8_t kind = record[4];
        const std::uint64_t sequence = GetU64(record + 8);
        if (GetU64(record + 16 + length) != RecordChecksum(record, 16 + length))
            break;
        // A change takes the next number; a compaction record repeats the last one.
        const bool change = kind == static_cast<std::uint8_t>(TJournalKind::Change);
        if (!change && kind != static_cast<std::uint8_t>(TJournalKind::Compaction))
            break;
        // The first record may carry any number, except that a change may not be 0. After that,
        // changes 4 and 5, a compaction 5 and a change 6 pass, but a change 5 after 5 or a
        // compaction 6 after 5 end the scan.
        if (change ? (sequence == 0 || (any && sequence != last + 1)) : (any && sequence != last))
            break;
        TJournalEntry entry;
        entry.Kind = static_cast<TJournalKind>(kind);
        entry.Sequence = sequence;
        entry.Offset = at;
        entry.Length = JournalRecordOverhead + length;
        entry.Payload.assign(record + 16, record + 16 + length);
        scan.Entries.push_back(std::move(entry));
        any = true;
        last = sequence;
        at += JournalRecordOverhead + length;
        // ValidEnd moves only after a record passes every check, so an append at ValidEnd
        // overwrites a torn tail.
        scan.ValidEnd = at;
    }
    return scan;
}

} // namespace orlo
