#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "model/core/TMDatabaseStore.h"
#include "storage/DatabaseLock.h"
#include "storage/FileIdentity.h"
#include "storage/FileSystem.h"
#include "storage/JournalFormat.h"

namespace orlo {

// A database file on disk as the facade's store: read whole, replaced atomically, and between
// replacements continued by its change journal ("<database>.journal", see JournalFormat.h).
// Opened for writing it holds the database lock for its lifetime, which covers the journal
// too; opened read-only it never writes the file or the journal.
//
// Compaction survives a crash at any point: the new content goes to a synced temporary file;
// a compaction record naming it (size, checksum, last sequence included) is appended to the
// journal; the temporary is renamed over the database and the folder synced; then the
// journal is rewritten for the new file with only the records appended meanwhile (or removed).
// Loading applies the journal's records to the file its header names, or the records after
// the compaction record that names the file found; a journal that names neither is foreign.
// Appends and a compaction may run on two threads at once: a mutex guards the journal.
class TDatabaseFile final : public ITMDatabaseStore {
public:
    enum class TAccess { ReadOnly, ReadWrite };

    // Read-write access takes the lock (EDatabaseLocked when another holder has it) and
    // removes temporary files that an interrupted save left beside the database.
    TDatabaseFile(std::string path, TAccess access, IFileSystem& fs = SystemFileSystem());
    ~TDatabaseFile() override;
    TDatabaseFile(const TDatabaseFile&) = delete;
    TDatabaseFile& operator=(const TDatabaseFile&) = delete;

    std::vector<std::uint8_t> ReadAll() override;
    // Mapped into memory where the file layer can: see ReadWholeFileForLoad.
    TLoadedBytes ReadForLoad() override;
    void ReplaceAll(const std::vector<std::uint8_t>& bytes) override;

    bool HasJournal() const override { return true; }
    TTMJournalContents ReadJournal() override;
    std::uint64_t AppendJournal(const std::vector<std::uint8_t>& record) override;
    std::uint64_t JournalSize() const override;
    std::uint64_t LastSequence() const override;
    void DiscardJournal() override;
    // Takes the last change record off the end of the journal, so that the database is as it
    // was before that edit (orlotask-cli undo). False when the journal holds no change that
    // continues this file: none since the last compaction, or a journal of another file.
    bool DropLastChange();
    std::string SetJournalAside() override;
    void Compact(const std::vector<std::uint8_t>& bytes, std::uint64_t throughSequence) override;

    const std::string& GetPath() const { return path_; }
    std::string GetJournalPath() const { return JournalFileFor(path_); }
    bool IsReadOnly() const override { return lock_ == nullptr; }

    // What the last look at the journal found, for a report.
    struct TJournalState {
        bool Present = false; // a journal file with a valid header
        bool Foreign = false; // it names another file
        bool AfterCompaction = false; // it continues the file through a compaction record
        std::size_t Records = 0; // change records that apply (or would, when foreign)
        std::uint64_t Bytes = 0; // its size on disk
    };
    TJournalState GetJournalState() const;

    // Creates an empty database file (owner-only permissions); false when it already exists.
    static bool CreateEmpty(const std::string& path, IFileSystem& fs = SystemFileSystem());

private:
    void RemoveLeftoverTemporaries() const;
    void RequireWritable() const;
    // The rest need mutex_ held.
    TTMJournalContents ScanLocked();
    void EnsureScannedLocked();
    std::uint64_t AppendLocked(TJournalKind kind, const std::vector<std::uint8_t>& payload);
    void StartJournalLocked();
    void CloseJournalLocked();
    void FinishCompactionLocked(std::uint64_t throughSequence);
    std::string SetAsideLocked();

    std::string path_;
    IFileSystem& fs_;
    std::unique_ptr<TDatabaseLock> lock_;

    mutable std::mutex mutex_;
    TFileIdentity fileId_; // the database content last read or written
    bool fileIdKnown_ = false;
    bool scanned_ = false; // the journal on disk has been looked at
    bool journalFresh_ = true; // no usable journal on disk: the next append starts one
    bool foreign_ = false; // the journal on disk names another file
    bool truncatePending_ = false; // the journal may hold bytes beyond journalSize_
    int journalFd_ = -1;
    std::uint64_t journalSize_ = 0; // the bytes of the journal that count
    std::uint64_t lastSequence_ = 0;
    // Set while a compaction without a journal on disk renames its file: a journal started
    // meanwhile begins with its compaction record, so that its records apply to either file.
    std::optional<TCompactionMark> pendingMark_;
    TJournalState state_;
};

} // namespace orlo
