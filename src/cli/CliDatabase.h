#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/core/TMDatabaseStore.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "storage/DatabaseFile.h"

namespace orlo {

// The facade's store for the command-line tool: it reads one database file with its change
// journal and writes, if at all, to a database opened for writing (which holds that database's
// lock). When both are the same file, edits are appended to its journal and a save compacts
// it. Without a target every write is dropped: a command that only reads never changes a file
// or a journal, not even when the load converts an old layout.
class TCliStore final : public ITMDatabaseStore {
public:
    TCliStore(std::string readPath, std::unique_ptr<TDatabaseFile> target, IFileSystem& fs = SystemFileSystem());
    std::vector<std::uint8_t> ReadAll() override;
    TLoadedBytes ReadForLoad() override;
    void ReplaceAll(const std::vector<std::uint8_t>& bytes) override;
    bool IsReadOnly() const override { return target_ == nullptr; }

    bool HasJournal() const override { return true; }
    TTMJournalContents ReadJournal() override { return Source().ReadJournal(); }
    std::uint64_t AppendJournal(const std::vector<std::uint8_t>& record) override;
    std::uint64_t JournalSize() const override;
    std::uint64_t LastSequence() const override;
    void DiscardJournal() override;
    std::string SetJournalAside() override;
    void Compact(const std::vector<std::uint8_t>& bytes, std::uint64_t throughSequence) override;

    // orlotask-cli undo: the last edit of the journal goes (see TDatabaseFile::DropLastChange).
    bool DropLastChange() { return EditsInPlace() && target_->DropLastChange(); }
    // What the journal of the file read holds.
    TDatabaseFile::TJournalState JournalState() const { return Source().GetJournalState(); }
    const std::string& JournalPath() const { return journalPath_; }

private:
    // The file read: the target itself when the command edits it in place.
    TDatabaseFile& Source() const { return source_ ? *source_ : *target_; }
    bool EditsInPlace() const { return target_ != nullptr && source_ == nullptr; }

    std::unique_ptr<TDatabaseFile> source_;
    std::unique_ptr<TDatabaseFile> target_;
    std::string journalPath_;
};

// A clock that always says the same moment: generated databases come out byte for byte the
// same for the same seed.
class TFixedClock final : public ITMClock {
public:
    explicit TFixedClock(TDateTime now) : now_(now) {}
    TDateTime Now() const override { return now_; }

private:
    TDateTime now_;
};

// A model with the services of a terminal program: the system clock (or a fixed one), the
// fixed ISO date texts, no questions asked (every question is answered No) and no messages
// shown; reasons of failure come from the facade.
class TCliModel {
public:
    explicit TCliModel(ITMClock* fixedClock = nullptr, IFileSystem& fs = SystemFileSystem());
    TCliModel(const TCliModel&) = delete;
    TCliModel& operator=(const TCliModel&) = delete;

    TTMFacade& Facade() { return facade_; }
    // Opens and loads; false with the reason in GetLastLoadError when the file does not load.
    // `writeTo` is the database that saving replaces, or none for a read-only command.
    // Throws EDatabaseLocked when `writeTo` is held by another program.
    bool Open(const std::string& readPath, const std::string* writeTo);
    std::string LoadError() const;
    // The store opened by Open.
    TCliStore& Store() { return *store_; }

private:
    IFileSystem& fs_;
    TCliStore* store_ = nullptr; // owned by the facade
    TTMSystemClock systemClock_;
    TTMIsoLocale locale_;
    TTMNullDebugSink sink_;
    TTMUnattendedPrompt prompt_{sink_, false};
    TTMMemoryClipboard clipboard_;
    TTMFacade facade_;
};

// The models of one run of the tool. A process that ends right after the run may keep them:
// their stores are closed (the lock and the files are let go at once) and the many thousands
// of pieces of a loaded database are left to the operating system, which takes them back at
// exit in one go instead of one by one.
class TCliModels {
public:
    explicit TCliModels(bool keepUntilExit) : keep_(keepUntilExit) {}
    ~TCliModels();
    TCliModels(const TCliModels&) = delete;
    TCliModels& operator=(const TCliModels&) = delete;

    TCliModel& New(IFileSystem& fs);

private:
    std::vector<std::unique_ptr<TCliModel>> models_;
    bool keep_;
};

} // namespace orlo
