#include "model/core/TMFacade.h"

#include <algorithm>

#include <unordered_map>

#include "model/categories/TMCategoryManager.h"
#include "model/core/TMChangeTracker.h"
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
constexpr std::int32_t FirstCurrentLayoutVersion = 7;
// A journal is compacted into the file once it holds at least this many bytes and more than a
// quarter of the file: small enough that loading it stays cheap, large enough that a big
// database is not rewritten for a few edits.
constexpr std::uint64_t CompactionMinimum = 1u << 20;

// The bytes one writer produces, as the database file would hold them.
template <class F>
std::vector<std::uint8_t> Written(F&& write)
{
    TMemoryStream stream;
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Writing);
    write(arch);
    return stream.TakeBytes();
}

// Reads one piece of a journal record with the record's format version.
template <class F>
void ReadPiece(const std::vector<std::uint8_t>& piece, const TTMJournalRecord& record, F&& read)
{
    TMemoryStream stream(piece);
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Reading);
    arch.FileVersion = record.Version;
    arch.FileEdition = record.Edition;
    read(arch);
}

// Sets a flag for the lifetime of the guard, also when an error escapes.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagGuard() { flag_ = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& flag_;
};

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
    filterManager_->SetOnGetValue([this](ITMFilterManager&, const ITMTask* task, ITMFilterItem&,
                                         TTMFilterValue& value, ITMFilterItemField& field) {
        value = GetFilterValue(task, field.GetKey());
    });
    filterStruct_ = std::make_unique<TTMFilterStruct>(this);
    RegisterFilterFields();
    AddCategoryCondition();
    tracker_ = std::make_unique<TTMChangeTracker>();
    tracker_->SetOnChanged([this] {
        if (updateCount_ == 0)
            WriteChanges();
    });
    taskManager_->AddListener(tracker_.get());
    resourceManager_->AddListener(tracker_.get());
    assignmentManager_->AddListener(tracker_.get());
}

TTMFacade::~TTMFacade()
{
    tracker_->SetActive(false);
    taskManager_->RemoveListener(tracker_.get());
    resourceManager_->RemoveListener(tracker_.get());
    assignmentManager_->RemoveListener(tracker_.get());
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
        WriteChanges();
    }
}

void TTMFacade::SetStream(std::unique_ptr<ITMDatabaseStore> store)
{
    // Journaling starts with a successful load of the new store.
    StartJournaling(false);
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
    TFlagGuard busy(busy_);
    StartJournaling(false);
    journalLoad_ = {};
    lastLoadError_.clear();
    lastLoadMessage_.clear();
    bool result = false;
    std::vector<std::uint8_t> bytes;
    TTMJournalContents journal;
    bool unreadable = false;
    if (store_) {
        try {
            bytes = store_->ReadAll();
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

bool TTMFacade::LoadFrom(std::vector<std::uint8_t> bytes, bool upgrade, const TTMJournalContents& journal)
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
        ApplyJournal(journal, stream.Bytes());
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
    TFlagGuard busy(busy_);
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
    TFlagGuard busy(busy_);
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
    // Room for the file's last size and a little more: the writer never regrows and copies.
    stream.Reserve(static_cast<std::size_t>(databaseSize_ + databaseSize_ / 16));
    for (IDatabaseParticipant* p : std::vector(participants_))
        p->BeforeSave(stream);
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
        WriteChanges();
    return !saveState_.Unsaved;
}

TTMFacade::TCompactionInput TTMFacade::PrepareCompaction()
{
    if (!store_ || busy_ || store_->IsReadOnly())
        return {};
    TFlagGuard busy(busy_);
    // The participants hear AfterSave here: the bytes leave the model now, and a failed
    // compaction is reported through the save state.
    TMemoryStream stream;
    SerializeDatabase(stream);
    NotifyAfterSave(stream);
    TCompactionInput input{stream.TakeBytes(), store_->LastSequence()};
    prepared_ = CurrentSections();
    preparedUnsavedEdits_ = unsavedEdits_;
    preparedSize_ = input.Bytes.size();
    return input;
}

void TTMFacade::CompactionFinished(std::uint64_t, const std::string& error)
{
    if (!error.empty()) {
        SetSaveState({saveState_.Unsaved, error});
        return;
    }
    databaseSize_ = preparedSize_;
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

void TTMFacade::MarkSaved(TSections sections)
{
    tracker_->Reset();
    tracker_->SetAssignmentBase(assignmentManager_->GetCount());
    saved_ = std::move(sections);
}

void TTMFacade::StartJournaling(bool on)
{
    journaling_ = on;
    tracker_->SetActive(on);
    tracker_->Reset();
    tracker_->SetAssignmentBase(assignmentManager_->GetCount());
    if (on)
        saved_ = CurrentSections();
}

TTMFacade::TSections TTMFacade::CurrentSections()
{
    TSections sections;
    sections.Header = Written([this](TTMArch& arch) {
        arch.WriteByte(passwordProtected_);
        arch.WriteString(password_);
    });
    sections.Categories = Written([this](TTMArch& arch) { categoryManager_->SaveTree(arch); });
    sections.Filters = Written([this](TTMArch& arch) { filterManager_->WriteTo(arch); });
    sections.Layouts = Written([this](TTMArch& arch) { columnLayouts_->SaveLayouts(arch); });
    return sections;
}

bool TTMFacade::BuildRecord(TTMJournalRecord& record, const TSections& now)
{
    record.Version = DatabaseVersion;
    record.Edition = ProgramEdition;
    const TTMChangeTracker& changes = *tracker_;
    record.TasksCleared = changes.TasksCleared();
    record.DeletedTasks = changes.DeletedTasks();
    if (now.Header != saved_.Header)
        record.Header = now.Header;
    if (now.Categories != saved_.Categories)
        record.Categories = now.Categories;
    if (now.Filters != saved_.Filters)
        record.Filters = now.Filters;
    if (now.Layouts != saved_.Layouts)
        record.Layouts = now.Layouts;

    // The changed and added tasks in list order: applied, the added ones come out appended in
    // this order, which is the live order when they are the last tasks of the list.
    std::vector<std::pair<int, ITMTask*>> tasks;
    const auto collect = [&](const std::unordered_set<ITMTask*>& set) {
        for (ITMTask* task : set) {
            const int index = taskManager_->IndexOf(task->GetIDString());
            if (index >= 0)
                tasks.emplace_back(index, task);
        }
    };
    collect(changes.ChangedTasks());
    collect(changes.AddedTasks());
    std::sort(tasks.begin(), tasks.end());
    if (!tasks.empty()) {
        std::vector<ITMTask*> list;
        list.reserve(tasks.size());
        for (const auto& entry : tasks)
            list.push_back(entry.second);
        record.Tasks = Written([&](TTMArch& arch) { taskManager_->WriteTasks(arch, list); });
    }
    bool appendedAtEnd = true;
    const auto count = static_cast<int>(taskManager_->GetCount());
    int expected = count - static_cast<int>(changes.AddedTasks().size());
    for (const auto& entry : tasks)
        if (changes.AddedTasks().count(entry.second) != 0)
            appendedAtEnd = appendedAtEnd && entry.first == expected++;
    if (changes.OrderChanged() || !appendedAtEnd) {
        std::vector<std::string> order;
        order.reserve(taskManager_->GetCount());
        for (std::size_t i = 0; i < taskManager_->GetCount(); ++i)
            order.push_back(taskManager_->GetTask(i)->GetIDString());
        record.Order = std::move(order);
    }
    if (changes.ResourcesChanged()) {
        record.Resources = Written([this](TTMArch& arch) {
            resourceManager_->SaveResources(arch);
            assignmentManager_->SaveAssignments(arch);
        });
    } else if (changes.AssignmentsAppended() && assignmentManager_->GetCount() > changes.AssignmentBase()) {
        // Each as the assignment section stores it: identity, name, resource, task.
        record.AppendedAssignments = Written([&](TTMArch& arch) {
            const std::size_t first = changes.AssignmentBase();
            arch.WriteInt(static_cast<std::int32_t>(assignmentManager_->GetCount() - first));
            for (std::size_t i = first; i < assignmentManager_->GetCount(); ++i) {
                const ITMAssignment* a = assignmentManager_->GetItem(i);
                arch.WriteString(a->GetIDString());
                arch.WriteString(a->GetName());
                arch.WriteString(a->GetResource() != nullptr ? a->GetResource()->GetIDString() : std::string());
                arch.WriteString(a->GetTask() != nullptr ? a->GetTask()->GetIDString() : std::string());
            }
        });
    }
    return !record.IsEmpty();
}

void TTMFacade::WriteChanges()
{
    if (!journaling_ || !store_ || busy_)
        return;
    try {
        TSections now = CurrentSections();
        TTMJournalRecord record;
        if (!BuildRecord(record, now))
            return;
        store_->AppendJournal(WriteJournalRecord(record));
        MarkSaved(std::move(now));
        SetSaveState({});
    } catch (const std::exception& error) {
        // Kept in memory (the tracker and the sections still differ) and merged with the
        // next edit's record; never thrown out of the bracket.
        ++unsavedEdits_;
        SetSaveState({true, error.what()});
    }
}

void TTMFacade::ApplyJournal(const TTMJournalContents& journal, const std::vector<std::uint8_t>& fileBytes)
{
    journalLoad_ = {};
    if (!journal.Foreign) {
        for (const std::vector<std::uint8_t>& record : journal.Records)
            ApplyRecord(record);
        journalLoad_.Applied = journal.Records.size();
        return;
    }
    journalLoad_.Foreign = true;
    // A read-only database is shown without the journal, which stays where it is.
    if (store_->IsReadOnly())
        return;
    // Contained when applying its records to the file changes nothing.
    bool contained = journal.ForeignRecords.empty();
    if (!contained && !fileBytes.empty()) {
        TMemoryStream before;
        WriteModel(before);
        try {
            for (const std::vector<std::uint8_t>& record : journal.ForeignRecords)
                ApplyRecord(record);
            TMemoryStream after;
            WriteModel(after);
            contained = after.Bytes() == before.Bytes();
        } catch (const std::exception&) {
            contained = false;
        }
        if (!contained)
            ReadWhole(fileBytes);
    }
    if (contained) {
        store_->DiscardJournal();
        journalLoad_.Contained = true;
        return;
    }
    journalLoad_.AsidePath = store_->SetJournalAside();
    if (journalLoad_.AsidePath.empty()) {
        services_.Prompt.Warning("The change journal beside the database belongs to another version of the "
                                 "database file, so its changes were not applied; it was left where it is.");
        return;
    }
    services_.Prompt.Warning(
        "The change journal beside the database belongs to another version of the database file "
        "(the file was replaced or restored), so its changes were not applied. The database is shown "
        "as the file holds it. The journal was kept as \"" +
        journalLoad_.AsidePath + "\"; it holds edits that this file does not have.");
}

void TTMFacade::ReadWhole(const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream(bytes);
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Reading);
    arch.FileVersion = arch.ReadInt();
    if (arch.FileVersion < FirstCurrentLayoutVersion) {
        ReadLegacyLayout(arch);
    } else {
        arch.FileEdition = arch.ReadByte();
        ReadCurrentLayout(arch);
    }
}

void TTMFacade::ApplyRecord(const std::vector<std::uint8_t>& bytes)
{
    const TTMJournalRecord record = ReadJournalRecord(bytes);
    if (record.Version < FirstCurrentLayoutVersion || record.Version > DatabaseVersion)
        throw EStreamError("A change record of unknown format version " + std::to_string(record.Version));
    if (record.TasksCleared) {
        assignmentManager_->Clear();
        taskManager_->Clear();
    }
    for (const std::string& id : record.DeletedTasks) {
        const int index = taskManager_->IndexOf(id);
        if (index >= 0)
            taskManager_->DeleteTask(index, false);
    }
    if (record.Header)
        ReadPiece(*record.Header, record, [this](TTMArch& arch) {
            passwordProtected_ = arch.ReadByte();
            password_ = arch.ReadString();
        });
    if (record.Categories)
        ReloadWithCategories(record);
    if (record.Filters)
        ReadPiece(*record.Filters, record, [this](TTMArch& arch) {
            filterManager_->ReadFrom(arch);
            AddCategoryCondition();
        });
    if (record.Tasks)
        ApplyTasks(record);
    if (record.Order) {
        int position = 0;
        for (const std::string& id : *record.Order) {
            const int index = taskManager_->IndexOf(id);
            if (index < position)
                continue;
            if (index != position)
                taskManager_->MoveTask(index, position);
            ++position;
        }
    }
    if (record.Resources)
        ReadPiece(*record.Resources, record, [this](TTMArch& arch) {
            resourceManager_->LoadResources(arch);
            assignmentManager_->LoadAssignments(arch);
        });
    if (record.AppendedAssignments)
        ReadPiece(*record.AppendedAssignments, record, [this](TTMArch& arch) {
            // As the assignment section is read, one assignment after the other.
            const std::int32_t count = arch.ReadCount(16);
            for (std::int32_t i = 0; i < count; ++i) {
                ITMAssignment* assignment = assignmentManager_->CreateAssignment();
                assignment->SetIDString(arch.ReadString());
                assignment->SetName(arch.ReadString());
                assignment->SetResource(resourceManager_->FindByID(arch.ReadString()));
                assignment->SetTask(taskManager_->FindByID(arch.ReadString()));
            }
        });
    if (record.Layouts)
        ReadPiece(*record.Layouts, record, [this](TTMArch& arch) { columnLayouts_->LoadLayouts(arch); });
}

// Tasks point at their categories: a new category tree is read together with everything else
// from the model written out with it, so that every task finds its category by identity.
void TTMFacade::ReloadWithCategories(const TTMJournalRecord& record)
{
    TMemoryStream stream;
    WriteModel(stream, &*record.Categories);
    ReadWhole(stream.TakeBytes());
}

void TTMFacade::ApplyTasks(const TTMJournalRecord& record)
{
    const std::size_t firstRead = taskManager_->GetCount();
    std::vector<ITMTask*> read;
    ReadPiece(*record.Tasks, record, [&](TTMArch& arch) { taskManager_->ReadTasks(arch, false, nullptr, read); });
    // A task read again replaces the one of its identity where that one stands, with its
    // assignments; the others stay appended. (A damaged record naming one identity twice
    // replaces it once; the second stays appended, as in a damaged file.)
    std::unordered_map<const ITMTask*, ITMTask*> successor;
    std::vector<std::pair<ITMTask*, ITMTask*>> replaced;
    for (ITMTask* task : read) {
        ITMTask* old = taskManager_->FindByID(task->GetIDString());
        if (old != nullptr && old != task && successor.emplace(old, task).second)
            replaced.emplace_back(old, task);
    }
    if (replaced.empty())
        return;
    for (std::size_t i = 0; i < assignmentManager_->GetCount(); ++i) {
        ITMAssignment* assignment = assignmentManager_->GetItem(i);
        const auto found = successor.find(assignment->GetTask());
        if (found != successor.end())
            assignment->SetTask(found->second);
    }
    // Each new version changes places with its earlier one, which so ends among the tasks
    // just read and goes from there: only that short tail shifts, never the long list before
    // it (a long journal replaces many tasks of a long list).
    std::unordered_map<const ITMTask*, std::size_t> position;
    for (std::size_t i = firstRead; i < taskManager_->GetCount(); ++i)
        position[taskManager_->GetTask(i)] = i;
    for (const auto& [old, task] : replaced) {
        const std::size_t oldAt = static_cast<std::size_t>(taskManager_->IndexOf(old->GetIDString()));
        TMRequire(taskManager_->GetTask(oldAt) == old, Unit, "a replaced task is found by its identity");
        const std::size_t newAt = position.at(task);
        taskManager_->SwapTasks(oldAt, newAt);
        position[old] = newAt;
    }
    for (std::size_t i = taskManager_->GetCount(); i-- > firstRead;)
        if (successor.count(taskManager_->GetTask(i)) != 0)
            taskManager_->DeleteTask(static_cast<int>(i), false);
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
        std::replace_if(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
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
