#include "model/core/TMFacade.h"

#include <algorithm>

#include "model/categories/TMCategoryManager.h"
#include "model/core/TMChangeTracker.h"
#include "model/core/TMEditRecorder.h"
#include "model/core/TMFlagScope.h"
#include "model/core/TMContract.h"
#include "model/core/TMEventManager.h"
#include "model/core/TMProduct.h"
#include "model/fileformat/TArch.h"
#include "model/fileformat/TMJournalRecord.h"
#include "model/fileformat/TMLegacyLayout.h"
#include "model/filters/TMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/filters/TMFilterKeys.h"
#include "model/filters/TMFilterManager.h"
#include "model/filters/TMFilterStruct.h"
#include "model/layouts/STColumnList.h"
#include "model/resources/ITMResource.h"
#include "model/resources/TMResourceManager.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/TMTask.h"
#include "model/tasks/TMTaskManager.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMFacade";
// A journal is compacted into the file once it holds at least this many bytes and more than a
// quarter of the file: small enough that loading it stays cheap, large enough that a big
// database is not rewritten for a few edits.
constexpr std::uint64_t CompactionMinimum = 1u << 20;

// Room for the file's last size and a little more: a writer that reserves it never regrows
// and copies what it wrote.
std::size_t ExpectedFileSize(std::uint64_t lastSize)
{
    return static_cast<std::size_t>(lastSize + lastSize / 16);
}

// The participants store what they keep outside the model (view states) before it is
// serialised; a copy of the list, as one may leave meanwhile.
void TellBeforeSave(const std::vector<IDatabaseParticipant*>& participants, TStream& stream)
{
    for (IDatabaseParticipant* p : std::vector(participants))
        p->BeforeSave(stream);
}

} // namespace

TTMFacade::TTMFacade(const TTMServices& services)
    : services_(services), eventManager_(std::make_unique<TTMEventManager>())
{
    taskManager_ = std::make_unique<TTMTaskManager>(this);
    categoryManager_ = std::make_unique<TTMCategoryManager>(this);
    filter_ = std::make_unique<TTMFilter>();
    resourceManager_ = std::make_unique<TTMResourceManager>(this);
    assignmentManager_ = std::make_unique<TTMAssignmentManager>(this);
    columnLayouts_ = std::make_unique<TSTColumnListList>();
    filterManager_ = std::make_unique<TTMFilterManager>(this);
    filterManager_->SetOnGetValue([this](ITMFilterManager&, const ITMTask* task, ITMFilterItem&, TTMFilterValue& value,
                                         ITMFilterItemField& field) { value = GetFilterValue(task, field.GetKey()); });
    filterStruct_ = std::make_unique<TTMFilterStruct>(this);
    RegisterFilterFields();
    AddCategoryCondition();
    tracker_ = std::make_unique<TTMChangeTracker>();
    tracker_->SetOnChanged([this] {
        if (updateCount_ == 0)
            FinishEdit();
    });
    taskManager_->AddListener(tracker_.get());
    resourceManager_->AddListener(tracker_.get());
    assignmentManager_->AddListener(tracker_.get());
    recorder_ = std::make_unique<TTMEditRecorder>(*taskManager_);
    taskManager_->AddListener(recorder_.get());
    resourceManager_->AddListener(recorder_.get());
    assignmentManager_->AddListener(recorder_.get());
}

TTMFacade::~TTMFacade()
{
    tracker_->SetActive(false);
    recorder_->SetActive(false);
    for (ITaskEventListener* listener :
         {static_cast<ITaskEventListener*>(tracker_.get()), static_cast<ITaskEventListener*>(recorder_.get())})
        taskManager_->RemoveListener(listener);
    for (ITMItemListener* listener :
         {static_cast<ITMItemListener*>(tracker_.get()), static_cast<ITMItemListener*>(recorder_.get())}) {
        resourceManager_->RemoveListener(listener);
        assignmentManager_->RemoveListener(listener);
    }
    filterManager_.reset();
    filterStruct_.reset();
    columnLayouts_.reset();
    assignmentManager_.reset();
    resourceManager_.reset();
    filter_.reset();
    categoryManager_.reset();
    try {
        taskManager_.reset();
    } catch (...) {
        // Freeing the tasks must not stop the rest of the model from being freed.
    }
    participants_.clear();
    eventManager_.reset();
}

void TTMFacade::RegisterFilterFields()
{
    struct TRow {
        const char* Key;
        const char* ClassName;
        const char* Caption;
    };
    static constexpr TRow rows[] = {
        {FilterKey::Done, FilterFieldIntegerClass, "Completion"},
        {FilterKey::Status, FilterFieldArrayClass, "Status"},
        {FilterKey::Priority, FilterFieldArrayClass, "Priority"},
        {FilterKey::Assignment, FilterFieldArrayClass, "Assignment"},
        {FilterKey::TaskName, FilterFieldStringClass, "Name"},
        {FilterKey::DueDate, FilterFieldDateClass, "Due Date"},
        {FilterKey::DateCreated, FilterFieldDateClass, "Date Created"},
        {FilterKey::DateModified, FilterFieldDateClass, "Date Modified"},
        {FilterKey::DateOpened, FilterFieldDateClass, "Date Opened"},
        {FilterKey::DateCompleted, FilterFieldDateClass, "Date Completted"},
        {FilterKey::Category, FilterFieldArrayClass, "Category"},
    };
    for (const TRow& row : rows)
        filterStruct_->Add(row.Key, row.ClassName, row.Caption);
}

// The working filter's hidden condition that the category tree drives. A database whose
// working filter was stored without it (or a failed read) must not leave the tree without it.
void TTMFacade::AddCategoryCondition()
{
    ITMFilterItem* work = filterManager_->WorkItem();
    if (work == nullptr || work->FindField(FilterKey::Category) != nullptr)
        return;
    ITMFilterItemField* condition =
        work->AddField(filterStruct_->Find(FilterKey::Category)->GetFieldClassName(), FilterKey::Category);
    condition->SetHidden(true);
}

TTMFilterValue TTMFacade::GetFilterValue(const ITMTask* task, const std::string& field) const
{
    TMRequire(dynamic_cast<const TTMTask*>(task) != nullptr, Unit, "filter values are read from tasks only");
    const auto is = [&field](const char* key) { return SameKey(field, key); };
    const auto date = [](TDateTime value, bool present) {
        return present ? TTMFilterValue::Date(value) : TTMFilterValue();
    };
    if (is(FilterKey::Done))
        return TTMFilterValue::Integer(task->GetDone() ? 1 : 2);
    if (is(FilterKey::Status))
        return TTMFilterValue::Integer(task->GetStatus());
    if (is(FilterKey::Priority))
        return TTMFilterValue::Integer(task->GetPriority());
    if (is(FilterKey::Assignment)) {
        std::vector<ITMResource*> resources;
        assignmentManager_->GetResourcesOfTask(task, resources);
        if (resources.empty())
            return {};
        std::vector<std::string> ids;
        for (const ITMResource* resource : resources)
            ids.push_back(resource->GetIDString());
        return TTMFilterValue::Array(std::move(ids));
    }
    if (is(FilterKey::TaskName))
        return TTMFilterValue::Text(task->GetName());
    if (is(FilterKey::Category))
        return TTMFilterValue::Text(task->GetCategory() != nullptr ? task->GetCategory()->GetIDString() : "");
    if (is(FilterKey::DueDate))
        return date(task->GetDueDate(), task->GetHasDueDate());
    if (is(FilterKey::DateCreated))
        return TTMFilterValue::Date(task->GetDateCreated());
    if (is(FilterKey::DateOpened))
        return date(task->GetDateOpened(), task->GetStatus() != 0);
    if (is(FilterKey::DateCompleted))
        return date(task->GetDateCompleted(), task->GetDone());
    if (is(FilterKey::DateModified))
        return TTMFilterValue::Date(task->GetDateModified());
    return {};
}

ITMFilterManager& TTMFacade::GetFilterManager()
{
    return *filterManager_;
}

ITMFilterStruct& TTMFacade::GetFilterStruct()
{
    return *filterStruct_;
}

ITMTaskManager& TTMFacade::GetTaskManager()
{
    return *taskManager_;
}

ITMCategoryManager& TTMFacade::GetCategoryManager()
{
    return *categoryManager_;
}

ITMResourceManager& TTMFacade::GetResourceManager()
{
    return *resourceManager_;
}

ITMAssignmentManager& TTMFacade::GetAssignmentManager()
{
    return *assignmentManager_;
}

void TTMFacade::AddParticipant(IDatabaseParticipant* participant)
{
    TMRequire(participant != nullptr, Unit, "null participant");
    if (std::find(participants_.begin(), participants_.end(), participant) == participants_.end())
        participants_.push_back(participant);
}

void TTMFacade::RemoveParticipant(IDatabaseParticipant* participant)
{
    participants_.erase(std::remove(participants_.begin(), participants_.end(), participant), participants_.end());
}

void TTMFacade::BeginUpdate()
{
    if (++updateCount_ == 1) {
        for (IDatabaseParticipant* p : std::vector(participants_))
            p->BeginUpdate();
        eventManager_->BeginUpdate();
    }
}

void TTMFacade::EndUpdate()
{
    TMRequire(updateCount_ > 0, Unit, "EndUpdate without BeginUpdate");
    if (--updateCount_ == 0) {
        eventManager_->EndUpdate();
        for (IDatabaseParticipant* p : std::vector(participants_))
            p->EndUpdate();
        // The edit is complete: it counts as saved once its record is in the journal.
        FinishEdit();
    }
}

void TTMFacade::DescribeEdit(const std::string& description)
{
    if (updateCount_ > 0 && description_.empty())
        description_ = description;
}

void TTMFacade::SetStream(std::unique_ptr<ITMDatabaseStore> store)
{
    // Journaling starts with a successful load of the new store.
    StartJournaling(false);
    StartHistory(false);
    store_ = std::move(store);
    if (store_ && categoryManager_->GetRoot()->GetChildCount() == 0) {
        TTMUpdateBracket bracket(*this);
        categoryManager_->AddCategory(categoryManager_->GetRoot(), "My Tasks", 1);
    }
}

void TTMFacade::Clear()
{
    TTMUpdateBracket bracket(*this);
    assignmentManager_->Clear();
    resourceManager_->Clear();
    taskManager_->Clear();
    categoryManager_->Clear();
    filter_->Reset();
    filterManager_->Clear();
    AddCategoryCondition();
    password_.clear();
    passwordProtected_ = 0;
}

void TTMFacade::NotifyAfterLoad(TStream* stream, bool currentVersion)
{
    for (IDatabaseParticipant* p : std::vector(participants_))
        p->AfterLoad(stream, currentVersion);
}

bool TTMFacade::Load(bool upgrade)
{
    if (busy_)
        return false;
    TFlagScope busy(busy_);
    StartJournaling(false);
    journalLoad_ = {};
    lastLoadError_.clear();
    lastLoadMessage_.clear();
    bool result = false;
    TLoadedBytes bytes;
    TTMJournalContents journal;
    bool unreadable = false;
    if (store_) {
        try {
            bytes = store_->ReadForLoad();
            if (store_->HasJournal())
                journal = store_->ReadJournal();
        } catch (const EStreamError& error) {
            unreadable = true;
            lastLoadError_ = error.what();
        }
    }
    const bool emptyFile = bytes.empty();
    databaseSize_ = bytes.size();
    if (store_ && (unreadable || !bytes.empty())) {
        result = !unreadable && LoadFrom(std::move(bytes), upgrade, journal);
        if (unreadable) {
            store_.reset();
            Clear();
        }
    } else {
        TTMUpdateBracket bracket(*this);
        result = true;
        if (store_) {
            try {
                ApplyJournal(journal, {});
            } catch (const std::exception& error) {
                lastLoadError_ = error.what();
                store_.reset();
                Clear();
                result = false;
            }
        }
        if (result)
            NotifyAfterLoad(nullptr, false);
    }
    if (result && store_ && store_->HasJournal() && !store_->IsReadOnly()) {
        StartJournaling(true);
        // Nothing of a new, empty database is on disk yet: its first edit records every section.
        if (emptyFile)
            saved_ = {};
    }
    StartHistory(result && store_ && !store_->IsReadOnly());
    if (result) {
        taskManager_->CheckReminders(services_.Clock.Now());
    } else {
        lastLoadMessage_ = "Error while reading file.";
        if (loadErrorDetails_)
            if (const std::string details = loadErrorDetails_(lastLoadError_); !details.empty())
                lastLoadMessage_ += "\n" + details;
        services_.Prompt.Error(lastLoadMessage_);
    }
    return result;
}

bool TTMFacade::LoadFrom(TLoadedBytes bytes, bool upgrade, const TTMJournalContents& journal)
{
    TTMUpdateBracket bracket(*this);
    TMemoryStream stream(std::move(bytes));
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Reading);
    try {
        const std::int32_t version = arch.ReadInt();
        if (version < 1 || version > DatabaseVersion)
            throw EStreamError("Unknown database format version " + std::to_string(version));
        arch.FileVersion = version;
        loadedVersion_ = version;
        loadedEdition_ = 0;
        if (version < FirstCurrentLayoutVersion) {
            ReadLegacyLayout(arch);
        } else {
            arch.FileEdition = arch.ReadByte();
            loadedEdition_ = arch.FileEdition;
            if (ProgramEdition < arch.FileEdition) {
                lastLoadError_ = "The file was written by another edition of the program";
                store_.reset();
                services_.Prompt.Error("The file ownership is another application.");
                return false;
            }
            ReadCurrentLayout(arch);
        }
        // Before anything may write the file: a conversion below empties the journal.
        // Only a foreign journal needs the file's bytes again: a mapped file is copied for it alone.
        static const std::vector<std::uint8_t> Unused;
        ApplyJournal(journal, journal.Foreign ? stream.Bytes() : Unused);
        if (QueryPassword()) {
            Clear();
            NotifyAfterLoad(&stream, false);
            store_.reset();
            return true;
        }
        NotifyAfterLoad(&stream, version == DatabaseVersion);
        // A legacy file is always converted at once; a newer layout when asked to. A read-only
        // one is shown as it is.
        if ((version < FirstCurrentLayoutVersion || (version != DatabaseVersion && upgrade)) && !store_->IsReadOnly())
            WriteDatabase(*store_);
        return true;
    } catch (const std::exception& error) {
        lastLoadError_ = error.what();
        store_.reset();
        Clear();
        return false;
    }
}

void TTMFacade::ClearForReading()
{
    // Everything goes before anything is read: assignments point at tasks, and sections a
    // file's version lacks (resources before 8, layouts before 10) must not keep the previous
    // database's items.
    Clear();
    columnLayouts_->Clear();
}

void TTMFacade::ReadCurrentLayout(TTMArch& arch)
{
    ClearForReading();
    passwordProtected_ = arch.ReadByte();
    password_ = arch.ReadString();
    categoryManager_->LoadTree(arch);
    taskManager_->LoadTasks(arch);
    if (arch.FileVersion < 19) {
        filter_->ReadLegacy(arch);
        // The file holds no presets: none of an earlier database may stay behind.
        filterManager_->Clear();
    } else {
        filterManager_->ReadFrom(arch);
    }
    AddCategoryCondition();
    if (arch.FileVersion > 7) {
        resourceManager_->LoadResources(arch);
        assignmentManager_->LoadAssignments(arch);
    }
    if (arch.FileVersion > 9)
        columnLayouts_->LoadLayouts(arch);
}

void TTMFacade::ReadLegacyLayout(TTMArch& arch)
{
    ClearForReading();
    ReadLegacyDatabase(arch, *categoryManager_, *taskManager_, passwordProtected_, password_);
}

// True when the user refused to give the password.
bool TTMFacade::QueryPassword()
{
    loadRefused_ = false;
    if (passwordProtected_ != 0 && passwordQuery_)
        passwordQuery_(loadRefused_);
    return loadRefused_;
}

void TTMFacade::Save()
{
    // A read-only database is never replaced, whatever changed in memory.
    if (!store_ || busy_ || store_->IsReadOnly())
        return;
    TFlagScope busy(busy_);
    TMemoryStream stream;
    const std::vector<std::uint8_t>& bytes = SerializeDatabase(stream);
    store_->ReplaceAll(bytes);
    databaseSize_ = bytes.size();
    NotifyAfterSave(stream);
    if (journaling_) {
        MarkSaved(CurrentSections());
        SetSaveState({});
    }
}

void TTMFacade::SaveCopyTo(ITMDatabaseStore& target)
{
    if (busy_)
        return;
    TFlagScope busy(busy_);
    WriteDatabase(target);
}

void TTMFacade::WriteDatabase(ITMDatabaseStore& target)
{
    TMemoryStream stream;
    target.ReplaceAll(SerializeDatabase(stream));
    NotifyAfterSave(stream);
}

const std::vector<std::uint8_t>& TTMFacade::SerializeDatabase(TMemoryStream& stream)
{
    stream.Reserve(ExpectedFileSize(databaseSize_));
    TellBeforeSave(participants_, stream);
    AbsorbViewState();
    WriteModel(stream);
    return stream.Bytes();
}

// Only after the bytes were written: participants hear AfterSave of a save that succeeded.
void TTMFacade::NotifyAfterSave(TMemoryStream& stream)
{
    for (IDatabaseParticipant* p : std::vector(participants_))
        p->AfterSave(stream);
}

void TTMFacade::WriteModel(TMemoryStream& stream, const std::vector<std::uint8_t>* categories)
{
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Writing);
    arch.WriteInt(DatabaseVersion);
    arch.WriteByte(ProgramEdition);
    arch.WriteByte(passwordProtected_);
    arch.WriteString(password_);
    if (categories != nullptr)
        stream.Write(categories->data(), categories->size());
    else
        categoryManager_->SaveTree(arch);
    taskManager_->SaveTasks(arch);
    filterManager_->WriteTo(arch);
    resourceManager_->SaveResources(arch);
    assignmentManager_->SaveAssignments(arch);
    columnLayouts_->SaveLayouts(arch);
}

void TTMFacade::SetSaveState(TSaveState state)
{
    const bool changed = state.Unsaved != saveState_.Unsaved || state.LastError != saveState_.LastError;
    saveState_ = std::move(state);
    if (changed && saveStateHandler_)
        saveStateHandler_(saveState_);
}

bool TTMFacade::RetryUnsaved()
{
    if (saveState_.Unsaved)
        WriteChanges(CurrentSections());
    return !saveState_.Unsaved;
}

bool TTMFacade::JournalPendingChanges()
{
    if (updateCount_ == 0)
        FinishEdit();
    return !saveState_.Unsaved;
}

TTMFacade::TCompactionInput TTMFacade::PrepareCompaction()
{
    TCompactionInput input;
    const std::optional<std::uint64_t> through =
        PrepareCompaction([&input](const TModelWriter& write) { input.Bytes = write(); });
    if (!through)
        return {};
    input.ThroughSequence = *through;
    return input;
}

std::optional<std::uint64_t> TTMFacade::PrepareCompaction(const std::function<void(const TModelWriter&)>& serialise)
{
    if (!store_ || busy_ || store_->IsReadOnly())
        return std::nullopt;
    TFlagScope busy(busy_);
    // The participants hear AfterSave right after the serialising: the bytes leave the model
    // now, and a failed compaction is reported through the save state. None of them writes to
    // the stream they are handed.
    TMemoryStream participantStream;
    TellBeforeSave(participants_, participantStream);
    AbsorbViewState();
    const std::size_t expectedSize = ExpectedFileSize(databaseSize_);
    serialise([this, expectedSize] {
        TMemoryStream stream;
        stream.Reserve(expectedSize);
        WriteModel(stream);
        return stream.TakeBytes();
    });
    NotifyAfterSave(participantStream);
    prepared_ = CurrentSections();
    preparedUnsavedEdits_ = unsavedEdits_;
    return store_->LastSequence();
}

void TTMFacade::CompactionFinished(std::uint64_t, std::uint64_t fileSize, const std::string& error)
{
    if (!error.empty()) {
        SetSaveState({saveState_.Unsaved, error});
        return;
    }
    databaseSize_ = fileSize;
    // Edits whose append had failed before the compaction was prepared are in the file now;
    // one that failed since is still only in memory.
    if (saveState_.Unsaved && unsavedEdits_ == preparedUnsavedEdits_) {
        MarkSaved(prepared_);
        SetSaveState({});
    } else {
        SetSaveState({saveState_.Unsaved, saveState_.Unsaved ? saveState_.LastError : std::string()});
    }
}

bool TTMFacade::CompactionDue() const
{
    if (!journaling_ || !store_)
        return false;
    const std::uint64_t journal = store_->JournalSize();
    return journal >= CompactionMinimum && journal > databaseSize_ / 4;
}

void TTMFacade::CopyTasksToClipboard(const std::vector<ITMTask*>& tasks)
{
    TMemoryStream stream;
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Writing);
    arch.WriteInt(DatabaseVersion);
    arch.WriteByte(ProgramEdition);
    taskManager_->WriteTasks(arch, tasks);
    // One name a line, as pasting text makes tasks of lines: a line break inside a name
    // becomes a blank so that a paste gives back as many tasks as were copied.
    std::string text;
    for (const ITMTask* task : tasks) {
        std::string name = task->GetName();
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        text += name;
        text += '\n';
    }
    services_.Clipboard.SetTasks(stream.Bytes(), text);
}

void TTMFacade::PasteTasksFromClipboard(ITMCategory* category, std::vector<ITMTask*>& tasks)
{
    TMRequire(category != nullptr, Unit, "paste needs a target category");
    std::optional<std::vector<std::uint8_t>> data = services_.Clipboard.GetTaskData();
    if (!data)
        return;
    TMemoryStream stream(std::move(*data));
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Reading);
    const std::int32_t version = arch.ReadInt();
    if (version < FirstCurrentLayoutVersion || version > DatabaseVersion)
        throw EStreamError("Unknown clipboard format version " + std::to_string(version));
    arch.FileVersion = version;
    arch.FileEdition = arch.ReadByte();
    TTMUpdateBracket bracket(*this);
    std::vector<ITMTask*> pasted;
    taskManager_->ReadTasks(arch, true, category, pasted);
    DescribeEdit(pasted.size() == 1 ? "Paste '" + pasted.front()->GetName() + "'"
                                    : "Paste " + std::to_string(pasted.size()) + " tasks");
    const TDateTime now = services_.Clock.Now();
    // The pasted tasks were appended together, so each is told with its own position.
    int index = static_cast<int>(taskManager_->GetCount() - pasted.size());
    for (ITMTask* task : pasted) {
        task->SetDateCreated(now);
        task->SetDateOpened(now);
        task->SetDateCompleted(now);
        task->SetDateModified(now);
        taskManager_->NotifyAddedAt(task, index++);
    }
    tasks.insert(tasks.end(), pasted.begin(), pasted.end());
}

bool TTMFacade::CanPasteTasks() const
{
    return services_.Clipboard.HasTaskData();
}

} // namespace orlo
