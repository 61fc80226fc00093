#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/TMDatabaseStore.h"
#include "model/core/TMEditHistory.h"
#include "model/core/TMKernel.h"
#include "model/filters/TMFilterValue.h"

namespace orlo {

class TTMArch;
class TMemoryStream;
class TTMCategoryManager;
class TTMTaskManager;
class TTMResourceManager;
class TTMAssignmentManager;
class TTMFilter;
class TTMFilterManager;
class TTMFilterStruct;
class TSTColumnListList;
class TTMChangeTracker;
class TTMEditRecorder;
struct TTMJournalRecord;

// The single owner of the in-memory database: every manager, the event hub, the filters and
// the column layouts; it loads and saves the whole database through the open store and
// brackets every change that views must show.
class TTMFacade final : public ITMKernel {
public:
    explicit TTMFacade(const TTMServices& services);
    ~TTMFacade() override;
    TTMFacade(const TTMFacade&) = delete;
    TTMFacade& operator=(const TTMFacade&) = delete;

    TTMEventManager& GetEventManager() override { return *eventManager_; }
    ITMFilterManager& GetFilterManager() override;
    ITMFilterStruct& GetFilterStruct() override;
    ITMTaskManager& GetTaskManager() override;
    ITMCategoryManager& GetCategoryManager() override;
    ITMResourceManager& GetResourceManager() override;
    ITMAssignmentManager& GetAssignmentManager() override;
    bool IsLoadRefused() const override { return loadRefused_; }
    void SetPasswordQuery(TPasswordQuery query) override { passwordQuery_ = std::move(query); }
    void AddParticipant(IDatabaseParticipant* participant) override;
    void RemoveParticipant(IDatabaseParticipant* participant) override;
    void CopyTasksToClipboard(const std::vector<ITMTask*>& tasks) override;
    void PasteTasksFromClipboard(ITMCategory* category, std::vector<ITMTask*>& tasks) override;
    bool CanPasteTasks() const override;
    bool IsOpen() const override { return store_ != nullptr; }
    bool IsReadOnly() const override { return store_ != nullptr && store_->IsReadOnly(); }
    bool IsBusy() const override { return busy_; }
    bool IsIdle() const override { return updateCount_ == 0; }
    void BeginUpdate() override;
    void EndUpdate() override;
    void DescribeEdit(const std::string& description) override;

    // --- Undo and redo. Every completed edit of a loaded, writable database enters the
    // history; undo and redo are edits themselves (journaled and saved like any other), but
    // move edits between the history's two lists instead of adding to it.
    const TTMEditHistory& GetHistory() const { return history_; }
    void SetHistoryLimit(std::size_t limit) { history_.SetLimit(limit); }
    bool CanUndo() const { return historyOn_ && updateCount_ == 0 && history_.CanUndo(); }
    bool CanRedo() const { return historyOn_ && updateCount_ == 0 && history_.CanRedo(); }
    // False when there was nothing to do or the edit could not be applied (the history is
    // then cleared and the user told).
    bool Undo();
    bool Redo();
    // Undoes or redoes until `position` edits of the history are in force.
    void GoToHistoryPosition(std::size_t position);
    // The heap the history holds, roughly: its edits and the state the next edit starts from.
    std::size_t HistoryMemory() const;
    // Told after every completed edit, undo and redo: the history may have changed.
    void SetHistoryHandler(std::function<void()> handler) { historyHandler_ = std::move(handler); }
    bool Load(bool upgrade) override;
    void Save() override;
    // Writes the whole database to another store (a copy elsewhere); the open one stays.
    void SaveCopyTo(ITMDatabaseStore& target);

    // --- Saving through the change journal: each completed edit is appended to the store's
    // journal (synced before it counts as saved); compaction writes the whole file.
    struct TSaveState {
        // Edits kept in memory that neither a journal record nor the file holds yet.
        bool Unsaved = false;
        // Why the last append or compaction failed; empty after a success.
        std::string LastError;
    };
    const TSaveState& GetSaveState() const { return saveState_; }
    // Told whenever the save state changes (an append or a compaction failed or succeeded).
    void SetSaveStateHandler(std::function<void(const TSaveState&)> handler) { saveStateHandler_ = std::move(handler); }
    // Appends the edits kept in memory after a failed append; true when they are saved now.
    bool RetryUnsaved();
    // Appends what changed and is in no record yet as a record of its own, as the end of an
    // update bracket does: for changes made outside any bracket (the category dialog edits the
    // tree directly). Does nothing inside a bracket, whose end will. True when everything is saved.
    bool JournalPendingChanges();
    // The whole database for a compaction, serialised on the calling thread, and the last
    // journal sequence it includes. Empty bytes when there is nothing to write to.
    struct TCompactionInput {
        std::vector<std::uint8_t> Bytes;
        std::uint64_t ThroughSequence = 0;
    };
    TCompactionInput PrepareCompaction();
    // The same with the serialising left to `serialise`, which is handed the function that
    // serialises the model and returns its bytes. It may call it at once, or in a copy of the
    // model as it is at this moment (a forked process): the function changes nothing in the
    // model. Returns the last journal sequence the bytes include, nothing when there is nothing
    // to write to; an exception of `serialise` leaves the facade as it was before.
    using TModelWriter = std::function<std::vector<std::uint8_t>()>;
    std::optional<std::uint64_t> PrepareCompaction(const std::function<void(const TModelWriter&)>& serialise);
    // Called on the model's thread when the store's Compact, run on another thread with
    // PrepareCompaction's input of `fileSize` bytes, has ended; `error` is empty after a success.
    void CompactionFinished(std::uint64_t throughSequence, std::uint64_t fileSize, const std::string& error);
    // True when the journal has grown past its share of the database's size: at least 1 MiB
    // and more than a quarter of the database file.
    bool CompactionDue() const;
    // What the last load did with the store's journal.
    struct TJournalLoad {
        std::size_t Applied = 0; // records applied to the file
        bool Foreign = false; // the journal named another file
        bool Contained = false; // ... and the file held its changes already: dropped
        std::string AsidePath; // ... or it was set aside under this name
    };
    const TJournalLoad& GetJournalLoad() const { return journalLoad_; }
    const TTMServices& GetServices() const override { return services_; }

    ITMDatabaseStore* GetStream() const { return store_.get(); }
    // Takes the open database (or none); a new, empty one gets the category "My Tasks".
    void SetStream(std::unique_ptr<ITMDatabaseStore> store);
    // Closes the database without saving.
    void CloseStream() { store_.reset(); }
    void Clear();
    TTMFilter& GetFilter() { return *filter_; }
    // The value of a filterable field (a key of the filter structure) for a task.
    TTMFilterValue GetFilterValue(const ITMTask* task, const std::string& field) const;
    TSTColumnListList& GetColumnLayouts() { return *columnLayouts_; }

    bool IsPasswordProtected() const { return passwordProtected_ != 0; }
    void SetPasswordProtected(bool value) { passwordProtected_ = value ? 1 : 0; }
    const std::string& GetPassword() const { return password_; }
    void SetPassword(const std::string& value) { password_ = value; }
    // The format version of the last database read, or 0.
    std::int32_t GetLoadedVersion() const { return loadedVersion_; }
    // The edition byte of the last database read (0 for the layout of versions 1 to 6).
    std::uint8_t GetLoadedEdition() const { return loadedEdition_; }
    // Why the last load failed, in words for a log or a terminal; empty after a success.
    const std::string& GetLastLoadError() const { return lastLoadError_; }
    // What the user is told after "Error while reading file." when a load fails: the reason
    // and, from whoever opened the file, where it is and what can be done. Without it the box
    // says only the first line.
    using TLoadErrorDetails = std::function<std::string(const std::string& reason)>;
    void SetLoadErrorDetails(TLoadErrorDetails details) { loadErrorDetails_ = std::move(details); }
    // The whole text of the last failed load's message; empty after a success.
    const std::string& GetLastLoadMessage() const { return lastLoadMessage_; }

private:
    bool LoadFrom(TLoadedBytes bytes, bool upgrade, const TTMJournalContents& journal);
    // The small sections compared as bytes at the end of each edit.
    struct TSections {
        std::vector<std::uint8_t> Header, Categories, Filters, Layouts;
    };
    TSections CurrentSections();
    void ApplyJournal(const TTMJournalContents& journal, const std::vector<std::uint8_t>& fileBytes);
    void ApplyRecord(const std::vector<std::uint8_t>& bytes);
    void ApplyTasks(const TTMJournalRecord& record);
    void ReloadWithCategories(const TTMJournalRecord& record);
    void ReadWhole(const std::vector<std::uint8_t>& bytes);
    // The pieces of the edits since the last saved change; false when nothing changed.
    bool BuildRecord(TTMJournalRecord& record, const TSections& now);
    void WriteChanges(const TSections& now);
    // The end of an outermost edit: journaled, then recorded in the history.
    void FinishEdit();
    void RecordEdit(const TSections& now);
    void StartHistory(bool on);
    // What the views wrote into the model as a save began (the grid's arrangement into its
    // layout, the category tree's open nodes) is no edit of the user's: the next edit starts
    // from it.
    void AbsorbViewState();
    std::vector<std::uint8_t> ResourceBytes();
    std::string DescribeSteps(const TTMEdit& edit) const;
    // Applies the edit's before (undo) or after (redo) state as one bracketed change.
    bool ApplyHistoryEdit(bool undo);
    void RevertEdit(const TTMEdit& edit);
    // The categories, filters and layouts of one side of the edit (those it changed).
    void PutSections(const TTMEdit& edit, std::vector<std::uint8_t> TTMSectionChange::*side);
    void RedoEdit(const TTMEdit& edit);
    void ReplaceCategories(const std::vector<std::uint8_t>& tree);
    void ReadSection(const std::vector<std::uint8_t>& bytes, const std::function<void(TTMArch&)>& read);
    void ReadResources(const std::vector<std::uint8_t>& bytes);
    void StartJournaling(bool on);
    // The edits so far are saved: nothing is pending, the sections are as `sections`.
    void MarkSaved(TSections sections);
    void ClearForReading();
    void ReadCurrentLayout(TTMArch& arch);
    void ReadLegacyLayout(TTMArch& arch);
    bool QueryPassword();
    void WriteDatabase(ITMDatabaseStore& target);
    // The whole database in `stream`, after the participants' BeforeSave; returns its bytes.
    const std::vector<std::uint8_t>& SerializeDatabase(TMemoryStream& stream);
    void NotifyAfterSave(TMemoryStream& stream);
    // The model as the database file holds it, without the participants; with `categories`,
    // those bytes stand for the category tree.
    void WriteModel(TMemoryStream& stream, const std::vector<std::uint8_t>* categories = nullptr);
    void SetSaveState(TSaveState state);
    void NotifyAfterLoad(TStream* stream, bool currentVersion);
    void RegisterFilterFields();
    void AddCategoryCondition();

    const TTMServices services_;
    std::unique_ptr<TTMEventManager> eventManager_;
    int updateCount_ = 0;
    bool busy_ = false;
    std::unique_ptr<TTMTaskManager> taskManager_;
    std::unique_ptr<TTMCategoryManager> categoryManager_;
    std::unique_ptr<TTMResourceManager> resourceManager_;
    std::unique_ptr<TTMAssignmentManager> assignmentManager_;
    std::unique_ptr<TTMFilter> filter_;
    std::vector<IDatabaseParticipant*> participants_;
    std::unique_ptr<ITMDatabaseStore> store_;
    std::uint8_t passwordProtected_ = 0;
    std::string password_;
    TPasswordQuery passwordQuery_;
    bool loadRefused_ = false;
    std::int32_t loadedVersion_ = 0;
    std::uint8_t loadedEdition_ = 0;
    std::string lastLoadError_;
    std::string lastLoadMessage_;
    TLoadErrorDetails loadErrorDetails_;
    std::unique_ptr<TSTColumnListList> columnLayouts_;
    std::unique_ptr<TTMFilterManager> filterManager_;
    std::unique_ptr<TTMFilterStruct> filterStruct_;
    TSaveState saveState_;
    std::function<void(const TSaveState&)> saveStateHandler_;
    std::unique_ptr<TTMChangeTracker> tracker_;
    bool journaling_ = false; // each completed edit is appended to the store's journal
    TSections saved_; // the small sections as the file and journal hold them
    std::uint64_t unsavedEdits_ = 0; // counts edits whose append failed
    std::uint64_t preparedUnsavedEdits_ = 0;
    TSections prepared_; // the sections of the last PrepareCompaction
    std::uint64_t databaseSize_ = 0; // the database file's bytes, for CompactionDue
    TJournalLoad journalLoad_;
    std::unique_ptr<TTMEditRecorder> recorder_;
    TTMEditHistory history_;
    bool historyOn_ = false;
    bool applyingHistory_ = false;
    bool applyingResources_ = false; // the edit undone or redone changes resources
    std::string description_; // of the edit in progress
    TSections lastSections_; // as the last edit left them
    std::vector<std::uint8_t> lastResources_;
    std::vector<std::uint8_t> lastTreeShape_; // the categories without the views' expanded states
    std::vector<std::uint8_t> lastPresets_; // the filter presets without the working filter
    std::function<void()> historyHandler_;
};

} // namespace orlo
