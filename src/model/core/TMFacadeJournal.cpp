// The facade's change journal: what an edit changed becomes one record at the end of its
// bracket, and loading applies the records that continue the file read.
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

} // namespace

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

void TTMFacade::WriteChanges(const TSections& now)
{
    if (!journaling_ || !store_ || busy_)
        return;
    try {
        TTMJournalRecord record;
        if (!BuildRecord(record, now))
            return;
        store_->AppendJournal(WriteJournalRecord(record));
        MarkSaved(now);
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

} // namespace orlo
