#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/FileIdentity.h"

namespace orlo {

// The change journal beside a database file ("<database>.journal"), byte by byte, all numbers
// little-endian:
//   header  "ORLOJNL1", u64 size and 16-byte checksum of the database file it continues,
//           u64 checksum of those 32 bytes                                        (40 bytes)
//   record  u32 payload length, u8 kind, 3 zero bytes, u64 sequence number, the payload,
//           u64 checksum of everything before it in the record                  (24 + payload)
// Change records are numbered on by one. A compaction record names the database file a
// compaction is about to put in place and the last sequence number that file includes; it
// repeats the number of the record before it, so that the changes a compaction keeps stay
// consecutive. A record cut short, with a bad checksum or out of sequence ends the journal:
// everything before it counts, nothing after.

constexpr std::size_t JournalHeaderSize = 40;
constexpr std::size_t JournalRecordOverhead = 24;

enum class TJournalKind : std::uint8_t { Change = 1, Compaction = 2 };

struct TJournalEntry {
    TJournalKind Kind = TJournalKind::Change;
    std::uint64_t Sequence = 0;
    std::uint64_t Offset = 0; // where the record starts in the journal file
    std::uint64_t Length = 0; // the whole record, overhead included
    std::vector<std::uint8_t> Payload;
};

struct TCompactionMark {
    TFileIdentity NewFile;
    std::uint64_t ThroughSequence = 0;
};

// What a journal file holds.
struct TJournalScan {
    bool HeaderValid = false; // false also for an empty or missing file
    TFileIdentity Base; // the database file the journal continues
    std::vector<TJournalEntry> Entries;
    std::uint64_t ValidEnd = 0; // the bytes that count; a torn tail lies beyond
};

std::string JournalFileFor(const std::string& databasePath);

std::vector<std::uint8_t> EncodeJournalHeader(const TFileIdentity& base);
std::vector<std::uint8_t> EncodeJournalRecord(TJournalKind kind, std::uint64_t sequence,
                                              const std::vector<std::uint8_t>& payload);
std::vector<std::uint8_t> EncodeCompactionMark(const TCompactionMark& mark);
// False when the payload is not a compaction record's.
bool DecodeCompactionMark(const std::vector<std::uint8_t>& payload, TCompactionMark& mark);

TJournalScan ScanJournal(const std::vector<std::uint8_t>& bytes);

} // namespace orlo
