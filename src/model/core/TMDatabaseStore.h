#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/fileformat/TMStream.h"

namespace orlo {

// What a store's change journal adds to the file its ReadAll just returned.
struct TTMJournalContents {
    // The change records that continue exactly that file, oldest first; a record cut short
    // by a crash and everything after it are already left out.
    std::vector<std::vector<std::uint8_t>> Records;
    // The journal names another file (the database was replaced by hand, or a crash fell
    // between a compaction's rename and the emptying of the journal): its records are never
    // applied as they stand. The model decides: already contained, the journal is discarded;
    // otherwise it is set aside and the user told.
    bool Foreign = false;
    std::vector<std::vector<std::uint8_t>> ForeignRecords;
};

// The open database behind the facade: the whole file is read at load and replaced as a whole
// at save (compaction); between saves each completed edit is appended to a change journal
// beside the file. Failures throw EStreamError; a failed replace leaves the previous content
// intact, a failed append leaves the journal as it was before the append.
class ITMDatabaseStore {
public:
    virtual ~ITMDatabaseStore() = default;
    virtual std::vector<std::uint8_t> ReadAll() = 0;
    // The same bytes for a load, which only reads them: a store may hand them over where they
    // lie (a file mapped into memory) instead of copying them into a buffer of their own.
    // Whatever it returns also counts as ReadAll's result for the journal below.
    virtual TLoadedBytes ReadForLoad() { return TLoadedBytes(ReadAll()); }
    // The full atomic save; the journal is emptied after it (everything is in the file).
    virtual void ReplaceAll(const std::vector<std::uint8_t>& bytes) = 0;
    // True when the database may not be written: it is shown, never changed or replaced.
    virtual bool IsReadOnly() const { return false; }

    // --- The change journal. A store without one (memory, a copy elsewhere) keeps these
    // defaults: edits are saved by ReplaceAll alone.
    virtual bool HasJournal() const { return false; }
    // The journal that continues the file last returned by ReadAll.
    virtual TTMJournalContents ReadJournal() { return {}; }
    // Appends one change record and syncs it to disk before returning; the record counts as
    // saved only then. Returns the record's sequence number.
    virtual std::uint64_t AppendJournal(const std::vector<std::uint8_t>& /*record*/) { return 0; }
    // Bytes the journal holds now (its size on disk), for the compaction threshold.
    virtual std::uint64_t JournalSize() const { return 0; }
    // The sequence number of the last record appended or read (0: none yet). Numbers go on
    // rising across compactions while the store is open, so that a compaction's
    // `throughSequence` always tells the records it includes from those appended meanwhile.
    virtual std::uint64_t LastSequence() const { return 0; }
    // A foreign journal whose changes the file already holds: removed.
    virtual void DiscardJournal() {}
    // A foreign journal that must not be lost: renamed aside; returns the new path (empty
    // when this store cannot move it, e.g. one opened read-only: it stays where it is).
    virtual std::string SetJournalAside() { return {}; }
    // Compaction: `bytes` is the whole database as it was when the journal's last record was
    // `throughSequence`. Writes the file atomically, then keeps only the records appended
    // after `throughSequence`. May run on a worker thread while AppendJournal runs on another.
    virtual void Compact(const std::vector<std::uint8_t>& bytes, std::uint64_t /*throughSequence*/)
    {
        ReplaceAll(bytes);
    }
};

} // namespace orlo
