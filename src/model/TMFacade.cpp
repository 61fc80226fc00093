/*
 * Owns every manager of the task database and drives loading, saving and clipboard copy and paste.
 * A load takes the store's bytes, checks the version and edition, then reads the sections in a
 * fixed order: password, category tree, tasks, filter, resources and assignments, column layouts.
 * WriteDatabase writes the same order at the current version. BeginUpdate and EndUpdate nest on a
 * counter and notify participants and the event manager only at the outermost level;
 * TTMUpdateBracket pairs them. The busy_ flag stops Load and Save from re-entering each other.
 */
#include "model/TMFacade.h"

#include <algorithm>

#include "model/ITMTask.h"
#include "model/STColumnList.h"
#include "model/TArch.h"
#include "model/TMCategory.h"
#include "model/TMContract.h"
#include "model/TMEventManager.h"
#include "model/TMFilterManager.h"
#include "model/TMProduct.h"
#include "model/TMResourceManager.h"
#include "model/TMTaskManager.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMFacade";
// Files below this version take the legacy path; from this version on, an edition byte follows the
// version.
constexpr std::int32_t FirstCurrentLayoutVersion = 7;

// Sets a flag for the lifetime of the guard, also when an error escapes.
class TFlagGuard {
public:
    // The destructor sets false rather than the earlier value, so the guard assumes the flag was
    // false. Load and Save return early when busy_ is already set.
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
    // Each manager receives this facade as its kernel.
    taskManager_ = std::make_unique<TTMTaskManager>(this);
    categoryManager_ = std::make_unique<TTMCategoryManager>(this);
    filter_ = std::make_unique<TTMFilter>();
    resourceManager_ = std::make_unique<TTMResourceManager>(this);
    assignmentManager_ = std::make_unique<TTMAssignmentManager>(this);
    columnLayouts_ = std::make_unique<TSTColumnListList>();
    filterManager_ = std::make_unique<TTMFilterManager>(this);
    filterStruct_ = std::make_unique<TTMFilterStruct>();
    // This must run after filterStruct_ exists, since the fields are registered on it.
    RegisterFilterFields();
}

TTMFacade::~TTMFacade()
{
    // Members are released one by one in this fixed order; the participants list is emptied and
    // the event manager goes last.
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
    // Fields are registered in array order; RegisterField refuses an identifier given twice.
    static constexpr std::pair<const char*, const char*> fields[] = {
        {"FDone", "Completion"},          {"FStatus", "Status"},
        {"FPriority", "Priority"},        {"FAssignment", "Assignment"},
        {"FTaskName", "Name"},            {"FDueDate", "Due Date"},
        {"FDateCreated", "Date Created"}, {"FDateModified", "Date Modified"},
        {"FDateOpened", "Date Opened"},   {"FDateCompletted", "Date Completted"},
        {"FCategory", "Category"},
    };
    for (const auto& [identifier, caption] : fields)
        filterStruct_->RegisterField(identifier, caption);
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
    // Adding the same participant again changes nothing.
    if (std::find(participants_.begin(), participants_.end(), participant) == participants_.end())
        participants_.push_back(participant);
}

void TTMFacade::RemoveParticipant(IDatabaseParticipant* participant)
{
    // Removing a participant that isn't registered does nothing.
    participants_.erase(std::remove(participants_.begin(), participants_.end(), participant), participants_.end());
}

void TTMFacade::BeginUpdate()
{
    // Only the 0 to 1 step notifies. Begin, Begin, End, End gives participants one BeginUpdate and
    // one EndUpdate.
    if (++updateCount_ == 1) {
        // Iterating a copy lets a participant add or remove participants from inside its callback.
        for (IDatabaseParticipant* p : std::vector(participants_))
            p->BeginUpdate();
        eventManager_->BeginUpdate();
    }
}

void TTMFacade::EndUpdate()
{
    TMRequire(updateCount_ > 0, Unit, "EndUpdate without BeginUpdate");
    if (--updateCount_ == 0) {
        // End notifies in reverse of BeginUpdate: event manager first, then participants.
        eventManager_->EndUpdate();
        for (IDatabaseParticipant* p : std::vector(participants_))
            p->EndUpdate();
    }
}

void TTMFacade::SetStream(std::unique_ptr<ITMDatabaseStore> store)
{
    store_ = std::move(store);
    // A newly attached store with no categories gets one default category; detaching with a null
    // store adds nothing.
    if (store_ && categoryManager_->GetRoot()->GetChildCount() == 0) {
        TTMUpdateBracket bracket(*this);
        categoryManager_->AddCategory(categoryManager_->GetRoot(), "My Tasks", 1);
    }
}

void TTMFacade::Clear()
{
    // The whole reset runs in one update, so participants see a single begin/end pair.
    TTMUpdateBracket bracket(*this);
    assignmentManager_->Clear();
    resourceManager_->Clear();
    taskManager_->Clear();
    categoryManager_->Clear();
    filter_->Reset();
    filterManager_->Clear();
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
    // A nested Load returns false at once, with no error prompt.
    if (busy_)
        return false;
    TFlagGuard busy(busy_);
    lastLoadError_.clear();
    bool result = false;
    std::vector<std::uint8_t> bytes;
    bool unreadable = false;
    if (store_) {
        try {
            bytes = store_->ReadAll();
        } catch (const EStreamError& error) {
            unreadable = true;
            lastLoadError_ = error.what();
        }
    }
    // Three cases: an unreadable store fails, then detaches the store and clears the model;
    // non-empty bytes are parsed by LoadFrom; no store or empty bytes count as a new database, so
    // participants get AfterLoad with a null stream and the load succeeds.
    if (store_ && (unreadable || !bytes.empty())) {
        result = !unreadable && LoadFrom(bytes, upgrade);
        if (unreadable) {
            store_.reset();
            Clear();
        }
    } else {
        TTMUpdateBracket bracket(*this);
        NotifyAfterLoad(nullptr, false);
        result = true;
    }
    // Reminders are checked only after a successful load, at the current clock time.
    if (result)
        taskManager_->CheckReminders(services_.Clock.Now());
    else
        services_.Prompt.Error("Error while reading file.");
    return result;
}

bool TTMFacade::LoadFrom(const std::vector<std::uint8_t>& bytes, bool upgrade)
{
    TTMUpdateBracket bracket(*this);
    TMemoryStream stream(bytes);
    TTMArch arch(stream);
    // The mode is set before FileVersion because SetMode resets the version to -1.
    arch.SetMode(TTMArch::Reading);
    try {
        const std::int32_t version = arch.ReadInt();
        // Only versions 1 to DatabaseVersion are accepted; anything else throws and is handled by
        // the catch below.
        if (version < 1 || version > DatabaseVersion)
            throw EStreamError("Unknown database format version " + std::to_string(version));
        arch.FileVersion = version;
        loadedVersion_ = version;
        // Versions 1 to 6 reach ReadLegacyLayout, which throws, so they end in the catch below.
        if (version < FirstCurrentLayoutVersion) {
            ReadLegacyLayout(arch);
        } else {
            arch.FileEdition = arch.ReadByte();
            // A file from a higher edition is refused with its own prompt. An equal or lower
            // edition is read.
            if (ProgramEdition < arch.FileEdition) {
                lastLoadError_ = "The file was written by another edition of the program";
                store_.reset();
                services_.Prompt.Error("The file ownership is another application.");
                return false;
            }
            ReadCurrentLayout(arch);
        }
        // When the password is refused, the model is cleared and the store detached, so a later
        // Save writes nothing; the load still reports success.
        if (QueryPassword()) {
            Clear();
            NotifyAfterLoad(&stream, false);
            store_.reset();
            return true;
        }
        // Participants get the stream positioned after the last section read; currentVersion is
        // true only for files already at DatabaseVersion.
        NotifyAfterLoad(&stream, version == DatabaseVersion);
        // A legacy file is always converted at once; a newer layout when asked to.
        if (version < FirstCurrentLayoutVersion || (version != DatabaseVersion && upgrade))
            WriteDatabase();
        return true;
    } catch (const std::exception& error) {
        lastLoadError_ = error.what();
        store_.reset();
        Clear();
        return false;
    }
}

void TTMFacade::ReadCurrentLayout(TTMArch& arch)
{
    // The section order here must match WriteDatabase exactly, or every later section is misread.
    passwordProtected_ = arch.ReadByte();
    password_ = arch.ReadString();
    categoryManager_->LoadTree(arch);
    taskManager_->LoadTasks(arch);
    // Sections depend on the file version: the legacy filter below 19, the filter manager from 19,
    // resources and assignments from 8, layouts from 10. A version 9 file therefore reads
    // resources but no layouts.
    if (arch.FileVersion < 19)
        filter_->ReadLegacy(arch);
    else
        filterManager_->ReadFrom(arch);
    if (arch.FileVersion > 7) {
        resourceManager_->LoadResources(arch);
        assignmentManager_->LoadAssignments(arch);
    }
    if (arch.FileVersion > 9)
        columnLayouts_->LoadLayouts(arch);
}

void TTMFacade::ReadLegacyLayout(TTMArch&)
{
    throw EStreamError("Databases of format versions 1 to 6 are not supported by this build");
}

// True when the user refused to give the password.
bool TTMFacade::QueryPassword()
{
    // The flag is reset on every call. The callback sets it by reference, and it is asked only for
    // protected files, so without a callback the answer is always false.
    loadRefused_ = false;
    if (passwordProtected_ != 0 && passwordQuery_)
        passwordQuery_(loadRefused_);
    return loadRefused_;
}

void TTMFacade::Save()
{
    // With no store, or while a load or save is running, Save silently does nothing.
    if (!store_ || busy_)
        return;
    TFlagGuard busy(busy_);
    WriteDatabase();
}

void TTMFacade::WriteDatabase()
{
    TMemoryStream stream;
    // Participants see the empty stream before any database bytes are written to it.
    for (IDatabaseParticipant* p : std::vector(participants_))
        p->BeforeSave(stream);
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Writing);
    // The header always carries the current version and edition, whatever version was loaded.
    arch.WriteInt(DatabaseVersion);
    arch.WriteByte(ProgramEdition);
    arch.WriteByte(passwordProtected_);
    arch.WriteString(password_);
    categoryManager_->SaveTree(arch);
    taskManager_->SaveTasks(arch);
    filterManager_->WriteTo(arch);
    resourceManager_->SaveResources(arch);
    assignmentManager_->SaveAssignments(arch);
    columnLayouts_->SaveLayouts(arch);
    // The store receives the whole buffer at once, so a throw while serializing leaves it
    // untouched.
    store_->ReplaceAll(stream.Bytes());
    for (IDatabaseParticipant* p : std::vector(participants_))
        p->AfterSave(stream);
}

void TTMFacade::CopyTasksToClipboard(const std::vector<ITMTask*>& tasks)
{
    TMemoryStream stream;
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Writing);
    // The clipboard carries only version, edition and task block, with no password or other
    // sections.
    arch.WriteInt(DatabaseVersion);
    arch.WriteByte(ProgramEdition);
    taskManager_->WriteTasks(arch, tasks);
    services_.Clipboard.SetTaskData(stream.Bytes());
}

void TTMFacade::PasteTasksFromClipboard(ITMCategory* category, std::vector<ITMTask*>& tasks)
{
    TMRequire(category != nullptr, Unit, "paste needs a target category");
    std::optional<std::vector<std::uint8_t>> data = services_.Clipboard.GetTaskData();
    // Without clipboard task data nothing is read, and tasks is left as it was.
    if (!data)
        return;
    TMemoryStream stream(std::move(*data));
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Reading);
    const std::int32_t version = arch.ReadInt();
    // A bad header throws before the update bracket opens and before any task is created.
    if (version < FirstCurrentLayoutVersion || version > DatabaseVersion)
        throw EStreamError("Unknown clipboard format version " + std::to_string(version));
    arch.FileVersion = version;
    arch.FileEdition = arch.ReadByte();
    TTMUpdateBracket bracket(*this);
    // Pasted tasks are appended to tasks and go into category, as paste mode requires.
    taskManager_->ReadTasks(arch, true, category, tasks);
    const TDateTime now = services_.Clock.Now();
    for (ITMTask* task : tasks) {
        taskManager_->NotifyAdded(task);
        // All four dates are set to the same paste time.
        task->SetDateCreated(now);
        task->SetDateOpened(now);
        task->SetDateCompleted(now);
        task->SetDateModified(now);
    }
}

bool TTMFacade::CanPasteTasks() const
{
    // This only reports that task data is present; its version is checked when pasting.
    return services_.Clipboard.HasTaskData();
}

} // namespace orlo
