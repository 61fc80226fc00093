/*
 * Manages a database file together with its append-only change journal, with a mutex guarding all
 * journal state. Opening ReadWrite takes a TDatabaseLock and removes leftover temporaries. Reads
 * record the file's identity in fileId_, which a journal must name, in its header or in a
 * compaction record, for its records to continue the file. ScanLocked classifies the journal as
 * continuing or foreign, and AppendLocked writes and syncs each numbered record, starting a new
 * journal whenever journalFresh_ is set. Compact writes the new content beside the file, marks the
 * journal, renames, and then trims the journal to later changes. A foreign journal is renamed
 * aside before anything is appended.
 */
#include "storage/DatabaseFile.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "model/fileformat/TMStream.h"
#include "storage/AtomicFile.h"

namespace orlo {
namespace {

[[noreturn]] void Fail(const std::string& step, const std::string& path, int error)
{
    throw EStreamError("Cannot " + step + " \"" + path + "\": " + std::strerror(error));
}

void WriteAllTo(IFileSystem& fs, int fd, const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A short write resumes where it stopped. A zero return is reported as ENOSPC so the loop
        // cannot spin without progress.
        const ssize_t n = fs.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            Fail("write to", path, errno);
        if (n == 0)
            Fail("write to", path, ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

bool Exists(IFileSystem& fs, const std::string& path)
{
    struct stat info {};
    return fs.Stat(path, &info) == 0;
}

// "<journal>.not-applied-20261213-210500", numbered on when that name is taken.
std::string AsideName(IFileSystem& fs, const std::string& journalPath)
{
    // The stamp is in UTC. When base and base-2 both exist, the loop ends at base-3.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string base = journalPath + ".not-applied-" + stamp;
    std::string name = base;
    for (int n = 2; Exists(fs, name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

} // namespace

TDatabaseFile::TDatabaseFile(std::string path, TAccess access, IFileSystem& fs) : path_(std::move(path)), fs_(fs)
{
    // Only ReadWrite creates lock_. RequireWritable and the journal-changing methods test lock_ to
    // refuse work on a read-only opening.
    if (access == TAccess::ReadWrite) {
        lock_ = std::make_unique<TDatabaseLock>(path_);
        RemoveLeftoverTemporaries();
    }
}

TDatabaseFile::~TDatabaseFile()
{
    std::lock_guard guard(mutex_);
    CloseJournalLocked();
}

void TDatabaseFile::RequireWritable() const
{
    if (!lock_)
        throw EStreamError("The database \"" + path_ + "\" is open read-only");
}

std::vector<std::uint8_t> TDatabaseFile::ReadAll()
{
    std::vector<std::uint8_t> bytes = ReadWholeFile(fs_, path_);
    // The checksum over every byte is computed before taking the mutex, so appends are not held up
    // by it.
    const TFileIdentity identity = TFileIdentity::Of(bytes);
    std::lock_guard guard(mutex_);
    fileId_ = identity;
    fileIdKnown_ = true;
    return bytes;
}

TLoadedBytes TDatabaseFile::ReadForLoad()
{
    TLoadedBytes bytes = ReadWholeFileForLoad(fs_, path_);
    // A read-only opening needs the content's identity only to tell whether a journal continues
    // it: without a journal the checksum's pass over every byte is saved. A journal started in
    // the moment before ReadJournal is checked against the file as it is then, like one found
    // without any read before.
    if (IsReadOnly() && !Exists(fs_, GetJournalPath())) {
        std::lock_guard guard(mutex_);
        // With fileIdKnown_ false, ScanLocked computes the identity from the file on disk if a
        // journal turns up later.
        fileIdKnown_ = false;
        return bytes;
    }
    const TFileIdentity identity = TFileIdentity::Of(bytes.data(), bytes.size());
    std::lock_guard guard(mutex_);
    fileId_ = identity;
    fileIdKnown_ = true;
    return bytes;
}

void TDatabaseFile::ReplaceAll(const std::vector<std::uint8_t>& bytes)
{
    Compact(bytes, LastSequence());
}

TTMJournalContents TDatabaseFile::ReadJournal()
{
    std::lock_guard guard(mutex_);
    return ScanLocked();
}

TTMJournalContents TDatabaseFile::ScanLocked()
{
    // Every field is reset before reading, so a missing journal or one without a valid header
    // leaves journalFresh_ set. The next append then recreates the journal with O_TRUNC and a
    // header.
    CloseJournalLocked();
    scanned_ = true;
    foreign_ = false;
    journalFresh_ = true;
    truncatePending_ = false;
    journalSize_ = 0;
    state_ = {};
    const std::string journalPath = GetJournalPath();
    if (!Exists(fs_, journalPath))
        return {};
    const std::vector<std::uint8_t> bytes = ReadWholeFile(fs_, journalPath);
    const TJournalScan scan = ScanJournal(bytes);
    state_.Bytes = bytes.size();
    if (!scan.HeaderValid)
        return {}; // cut short before its first record could count: started afresh
    // When the identity was not taken at read time, it is computed now from the file as it is on
    // disk.
    if (!fileIdKnown_ && Exists(fs_, path_)) {
        fileId_ = TFileIdentity::Of(ReadWholeFile(fs_, path_));
        fileIdKnown_ = true;
    }
    journalFresh_ = false;
    journalSize_ = scan.ValidEnd;
    // Bytes beyond the last valid record belong to a record cut short. For example, a journal of
    // 500 bytes with ValidEnd 460 has its last 40 bytes cut before the next append.
    truncatePending_ = bytes.size() > scan.ValidEnd;
    // lastSequence_ only grows here, so numbering never goes back on a rescan.
    if (!scan.Entries.empty() && scan.Entries.back().Sequence > lastSequence_)
        lastSequence_ = scan.Entries.back().Sequence;
    state_.Present = true;

    // The records that continue the file found: all of them when the header names it, those
    // after the last compaction record that names it when a compaction was cut short.
    std::uint64_t after = 0;
    bool continues = fileIdKnown_ && scan.Base == fileId_;
    if (!continues && fileIdKnown_) {
        // The newest matching compaction record wins. For example, a header naming the old file
        // plus a mark naming fileId_ with ThroughSequence 12 lets only changes numbered 13 and on
        // count.
        for (auto entry = scan.Entries.rbegin(); entry != scan.Entries.rend(); ++entry) {
            TCompactionMark mark;
            if (entry->Kind == TJournalKind::Compaction && DecodeCompactionMark(entry->Payload, mark) &&
                mark.NewFile == fileId_) {
                continues = true;
                after = mark.ThroughSequence;
                state_.AfterCompaction = true;
                break;
            }
        }
    }
    TTMJournalContents contents;
    contents.Foreign = !continues;
    foreign_ = !continues;
    state_.Foreign = foreign_;
    // A foreign journal's changes are still returned, but in ForeignRecords, and nothing continues
    // from them.
    auto& target = continues ? contents.Records : contents.ForeignRecords;
    for (const TJournalEntry& entry : scan.Entries)
        if (entry.Kind == TJournalKind::Change && entry.Sequence > after)
            target.push_back(entry.Payload);
    state_.Records = target.size();
    return contents;
}

void TDatabaseFile::EnsureScannedLocked()
{
    if (!scanned_)
        ScanLocked();
}

std::uint64_t TDatabaseFile::AppendJournal(const std::vector<std::uint8_t>& record)
{
    RequireWritable();
    std::lock_guard guard(mutex_);
    EnsureScannedLocked();
    if (foreign_)
        SetAsideLocked(); // never appended to: its records must stay as they are
    return AppendLocked(TJournalKind::Change, record);
}

void TDatabaseFile::StartJournalLocked()
{
    const std::string journalPath = GetJournalPath();
    // The header must name the file's content, and without a read there is no identity to name.
    if (!fileIdKnown_)
        throw EStreamError("Cannot start the journal of \"" + path_ + "\": the database was not read");
    const int fd = fs_.Open(journalPath, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    if (fd < 0)
        Fail("create", journalPath, errno);
    std::vector<std::uint8_t> start = EncodeJournalHeader(fileId_);
    // pendingMark_ comes from a Compact that found no journal. The header names the old file and
    // the mark names the new one, so the journal continues whichever file is on disk.
    if (pendingMark_) {
        const std::vector<std::uint8_t> mark =
            EncodeJournalRecord(TJournalKind::Compaction, lastSequence_, EncodeCompactionMark(*pendingMark_));
        start.insert(start.end(), mark.begin(), mark.end());
    }
    try {
        WriteAllTo(fs_, fd, start, journalPath);
        if (fs_.Fsync(fd) != 0)
            Fail("flush", journalPath, errno);
        // The new file's name must last before any record in it counts as saved.
        SyncFolderOf(fs_, journalPath);
    } catch (...) {
        fs_.Close(fd);
        throw;
    }
    // State changes only once the header and folder are synced. On failure journalFd_ stays -1 and
    // journalFresh_ stays set, so the next append tries again from the start.
    journalFd_ = fd;
    journalSize_ = start.size();
    journalFresh_ = false;
    truncatePending_ = false;
    state_.Present = true;
}

std::uint64_t TDatabaseFile::AppendLocked(TJournalKind kind, const std::vector<std::uint8_t>& payload)
{
    const std::string journalPath = GetJournalPath();
    if (journalFresh_) {
        StartJournalLocked();
    } else if (journalFd_ < 0) {
        // The journal is reopened after a failed append or a compaction closed it.
        journalFd_ = fs_.Open(journalPath, O_WRONLY | O_APPEND, 0600);
        if (journalFd_ < 0)
            Fail("open", journalPath, errno);
    }
    if (truncatePending_) {
        // A record cut short (a crash, a failed append) goes before the next one is written.
        if (fs_.Ftruncate(journalFd_, static_cast<off_t>(journalSize_)) != 0)
            Fail("repair", journalPath, errno);
        truncatePending_ = false;
    }
    // A compaction record takes no number of its own: the records after it go on from the
    // last change, so that those a compaction keeps stay consecutive.
    const std::uint64_t sequence = kind == TJournalKind::Change ? lastSequence_ + 1 : lastSequence_;
    // For example, with lastSequence_ at 7 a change is numbered 8, while a compaction record keeps
    // 7.
    const std::vector<std::uint8_t> bytes = EncodeJournalRecord(kind, sequence, payload);
    try {
        WriteAllTo(fs_, journalFd_, bytes, journalPath);
        if (fs_.Fsync(journalFd_) != 0)
            Fail("flush", journalPath, errno);
    } catch (...) {
        // Whatever reached the file of this record is cut off again, now if possible, else
        // before the next append; a later load drops a record cut short anyway.
        if (fs_.Ftruncate(journalFd_, static_cast<off_t>(journalSize_)) != 0)
            truncatePending_ = true;
        // journalSize_ and lastSequence_ stay unchanged, so the retried record gets the same
        // number and offset.
        CloseJournalLocked();
        throw;
    }
    journalSize_ += bytes.size();
    lastSequence_ = sequence;
    state_.Bytes = journalSize_;
    return sequence;
}

void TDatabaseFile::CloseJournalLocked()
{
    if (journalFd_ >= 0)
        fs_.Close(journalFd_);
    journalFd_ = -1;
}

std::uint64_t TDatabaseFile::JournalSize() const
{
    std::lock_guard guard(mutex_);
    return journalFresh_ ? 0 : journalSize_;
}

std::uint64_t TDatabaseFile::LastSequence() const
{
    std::lock_guard guard(mutex_);
    return lastSequence_;
}

TDatabaseFile::TJournalState TDatabaseFile::GetJournalState() const
{
    std::lock_guard guard(mutex_);
    return state_;
}

void TDatabaseFile::DiscardJournal()
{
    if (!lock_)
        return;
    std::lock_guard guard(mutex_);
    CloseJournalLocked();
    // Afterwards journalFresh_ makes the next append start a new journal with a header.
    fs_.Unlink(GetJournalPath());
    journalFresh_ = true;
    foreign_ = false;
    truncatePending_ = false;
    journalSize_ = 0;
    state_ = {};
}

bool TDatabaseFile::DropLastChange()
{
    if (!lock_)
        return false;
    std::lock_guard guard(mutex_);
    // A foreign journal, or one with no continuing changes, is left untouched, and the result is
    // false.
    const TTMJournalContents contents = ScanLocked();
    if (contents.Foreign || contents.Records.empty())
        return false;
    const std::string journalPath = GetJournalPath();
    const TJournalScan scan = ScanJournal(ReadWholeFile(fs_, journalPath));
    // A journal whose last valid entry is a compaction record is not shortened.
    if (scan.Entries.empty() || scan.Entries.back().Kind != TJournalKind::Change)
        return false;
    const int fd = fs_.Open(journalPath, O_WRONLY, 0);
    if (fd < 0)
        throw EStreamError("Cannot open the change journal \"" + journalPath + "\" to undo its last edit");
    // Cutting at the last entry's Offset leaves the file ending after the previous record. The
    // rescan below reloads the size and state from the shortened file.
    const bool cut = fs_.Ftruncate(fd, static_cast<off_t>(scan.Entries.back().Offset)) == 0 && fs_.Fsync(fd) == 0;
    fs_.Close(fd);
    if (!cut)
        throw EStreamError("Cannot shorten the change journal \"" + journalPath + "\"");
    ScanLocked();
    return true;
}

std::string TDatabaseFile::SetJournalAside()
{
    if (!lock_)
        return {};
    std::lock_guard guard(mutex_);
    return SetAsideLocked();
}

std::string TDatabaseFile::SetAsideLocked()
{
    CloseJournalLocked();
    const std::string journalPath = GetJournalPath();
    // The foreign records stay unchanged in the renamed file, and the folder sync makes the rename
    // last.
    const std::string aside = AsideName(fs_, journalPath);
    if (fs_.Rename(journalPath, aside) != 0)
        Fail("set aside", journalPath, errno);
    SyncFolderOf(fs_, aside);
    journalFresh_ = true;
    foreign_ = false;
    truncatePending_ = false;
    journalSize_ = 0;
    state_ = {};
    return aside;
}

void TDatabaseFile::Compact(const std::vector<std::uint8_t>& bytes, std::uint64_t throughSequence)
{
    RequireWritable();
    // The mark must be on disk before the rename. A crash before the rename leaves the old file,
    // which the journal header names; a crash after it leaves the new file, which the compaction
    // mark names.
    const TFileIdentity newFile = TFileIdentity::Of(bytes);
    // The bytes are written and synced without the mutex: appends go on meanwhile.
    const std::string temporary = WriteTemporaryBeside(fs_, path_, bytes);
    try {
        std::lock_guard guard(mutex_);
        EnsureScannedLocked();
        if (foreign_)
            SetAsideLocked();
        if (!journalFresh_)
            AppendLocked(TJournalKind::Compaction, EncodeCompactionMark({newFile, throughSequence}));
        else
            pendingMark_ = TCompactionMark{newFile, throughSequence};
    } catch (...) {
        // Marking failed, so the temporary is removed and the database file stays as it was.
        fs_.Unlink(temporary);
        throw;
    }
    try {
        ReplaceWithTemporary(fs_, temporary, path_);
    } catch (...) {
        std::lock_guard guard(mutex_);
        pendingMark_.reset();
        throw;
    }
    std::lock_guard guard(mutex_);
    pendingMark_.reset();
    // The identity changes only after the rename has succeeded.
    fileId_ = newFile;
    fileIdKnown_ = true;
    FinishCompactionLocked(throughSequence);
}

void TDatabaseFile::FinishCompactionLocked(std::uint64_t throughSequence)
{
    // Without a journal there is nothing to trim, and pendingMark_ was never written.
    if (journalFresh_)
        return;
    CloseJournalLocked();
    const std::string journalPath = GetJournalPath();
    const std::vector<std::uint8_t> old = ReadWholeFile(fs_, journalPath);
    const TJournalScan scan = ScanJournal(old);
    // The new header names the new file, and later changes are copied byte for byte. For example,
    // with throughSequence 10, records 9, 10, 11 and 12 keep only 11 and 12.
    std::vector<std::uint8_t> kept = EncodeJournalHeader(fileId_);
    for (const TJournalEntry& entry : scan.Entries)
        if (entry.Kind == TJournalKind::Change && entry.Sequence > throughSequence)
            kept.insert(kept.end(), old.begin() + static_cast<std::ptrdiff_t>(entry.Offset),
                        old.begin() + static_cast<std::ptrdiff_t>(entry.Offset + entry.Length));
    // A journal holding only its header carries nothing the file lacks.
    if (kept.size() == JournalHeaderSize) {
        // Everything is in the file now. Until the removal lasts, the journal's compaction
        // record tells that nothing of it applies to the new file.
        fs_.Unlink(journalPath);
        journalFresh_ = true;
        journalSize_ = 0;
        state_ = {};
        return;
    }
    // The rewrite is atomic, so a crash leaves either the old journal, which continues through its
    // compaction mark, or the trimmed one. journalFd_ is closed here, so the next append reopens
    // the file.
    WriteFileAtomically(fs_, journalPath, kept);
    journalSize_ = kept.size();
    truncatePending_ = false;
    state_.Bytes = journalSize_;
}

bool TDatabaseFile::CreateEmpty(const std::string& path, IFileSystem& fs)
{
    // O_EXCL makes this return false for an existing path without touching it. It returns true
    // only when it created an empty file.
    const int fd = fs.Open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw EStreamError("Cannot create \"" + path + "\": " + std::strerror(errno));
    }
    fs.Close(fd);
    return true;
}

void TDatabaseFile::RemoveLeftoverTemporaries() const
{
    namespace fsys = std::filesystem;
    const fsys::path target(path_);
    // Appended piece by piece, as in AtomicFile.cpp (a false -Wrestrict alarm of GCC 12).
    std::string prefix = ".";
    prefix += target.filename().string();
    std::string journalPrefix = prefix;
    journalPrefix += ".journal.tmp-";
    // The two prefixes match ".<name>.tmp-" and ".<name>.journal.tmp-", the first being the
    // pattern TemporaryName produces for path_.
    prefix += ".tmp-";
    std::error_code error;
    const fsys::path folder = target.parent_path().empty() ? fsys::path(".") : target.parent_path();
    // With the error_code overloads, an unreadable folder yields no entries instead of throwing.
    // Only regular files with a matching prefix are removed.
    for (const auto& entry : fsys::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if ((name.rfind(prefix, 0) == 0 || name.rfind(journalPrefix, 0) == 0) && entry.is_regular_file(error))
            fs_.Unlink(entry.path().string());
    }
}

} // namespace orlo
