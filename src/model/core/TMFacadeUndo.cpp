// The facade's edit history: each completed edit is recorded at the end of its outermost
// bracket; undo and redo put the recorded states back as edits of their own.
#include <algorithm>
#include <map>
#include <unordered_set>

#include "model/categories/ITMCategory.h"
#include "model/categories/TMCategoryManager.h"
#include "model/core/TMChangeTracker.h"
#include "model/core/TMEditRecorder.h"
#include "model/core/TMFacade.h"
#include "model/core/TMFlagScope.h"
#include "model/core/TMProduct.h"
#include "model/fileformat/TArch.h"
#include "model/filters/TMFilterManager.h"
#include "model/layouts/STColumnList.h"
#include "model/resources/TMAssignmentManager.h"
#include "model/resources/TMResourceManager.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/TMTaskManager.h"

namespace orlo {
namespace {

// Wraps a name in single quotes for an edit's description, so "Pay rent" becomes "'Pay rent'".
std::string Quoted(const std::string& name)
{
    return "'" + name + "'";
}

// Names one task or counts several. For example, (1, "Add", "Pay rent") gives "Add 'Pay rent'",
// and (3, "Add", …) gives "Add 3 tasks". An empty name still gets its quotes.
std::string Counted(std::size_t count, const std::string& verb, const std::string& single)
{
    return count == 1 ? verb + " " + Quoted(single) : verb + " " + std::to_string(count) + " tasks";
}

} // namespace

void TTMFacade::StartHistory(bool on)
{
    // Starting or stopping throws away every recorded edit. An edit that was made before this
    // point can never be undone afterwards.
    history_.Clear();
    historyOn_ = on;
    recorder_->SetActive(on);
    description_.clear();
    if (on) {
        // These baselines are the state that the first recorded edit is compared against. When
        // history is off they are freed, because nothing compares against them.
        lastSections_ = CurrentSections();
        lastResources_ = ResourceBytes();
        lastTreeShape_ = categoryManager_->TreeWithoutViewState();
        lastPresets_ = filterManager_->PresetBytes();
    } else {
        lastSections_ = {};
        lastResources_.clear();
        lastTreeShape_.clear();
        lastPresets_.clear();
    }
    if (historyHandler_)
        historyHandler_();
}

std::size_t TTMFacade::HistoryMemory() const
{
    // Capacities are counted rather than sizes, because reserved but unused bytes are held in
    // memory too.
    return history_.Size() + lastSections_.Header.capacity() + lastSections_.Categories.capacity() +
           lastSections_.Filters.capacity() + lastSections_.Layouts.capacity() + lastResources_.capacity() +
           lastTreeShape_.capacity() + lastPresets_.capacity();
}

void TTMFacade::AbsorbViewState()
{
    // Runs only between edits. Inside a bracket, the open edit's own comparison would lose the
    // state from before that edit.
    if (!historyOn_ || updateCount_ != 0)
        return;
    const TSections now = CurrentSections();
    // Only categories and layouts are taken over. View changes made between edits are then not
    // charged to the next edit as its own. The header, filters, resources and tree shape keep
    // their baselines.
    lastSections_.Categories = now.Categories;
    lastSections_.Layouts = now.Layouts;
}

std::vector<std::uint8_t> TTMFacade::ResourceBytes()
{
    TMemoryStream stream;
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Writing);
    // Resources first, then assignments. ReadResources reads them back in this same order from one
    // stream.
    resourceManager_->SaveResources(arch);
    assignmentManager_->SaveAssignments(arch);
    return stream.TakeBytes();
}

void TTMFacade::FinishEdit()
{
    // Journaling needs a store and a facade that is not busy. The snapshot is taken once and
    // serves both the journal and the history.
    const bool journal = journaling_ && store_ && !busy_;
    if (!journal && !historyOn_) {
        description_.clear();
        return;
    }
    const TSections now = CurrentSections();
    if (journal)
        WriteChanges(now);
    if (historyOn_)
        RecordEdit(now);
    description_.clear();
}

void TTMFacade::RecordEdit(const TSections& now)
{
    const bool resourcesTouched = recorder_->ResourcesTouched();
    const bool irreversible = recorder_->Irreversible();
    TTMEdit edit = recorder_->Take();
    const auto section = [](std::optional<TTMSectionChange>& change, const std::vector<std::uint8_t>& before,
                            const std::vector<std::uint8_t>& after) {
        // A section enters the edit only if its bytes differ. Identical bytes leave the optional
        // empty.
        if (before != after)
            change = TTMSectionChange{before, after};
    };
    section(edit.Categories, lastSections_.Categories, now.Categories);
    section(edit.Filters, lastSections_.Filters, now.Filters);
    section(edit.Layouts, lastSections_.Layouts, now.Layouts);
    // Resources are serialized only when the recorder saw them touched, or while undo/redo puts
    // resources back with the recorder off. Otherwise both the serialization and the baseline
    // refresh are skipped.
    if (resourcesTouched || applyingResources_) {
        std::vector<std::uint8_t> resources = ResourceBytes();
        section(edit.Resources, lastResources_, resources);
        lastResources_ = std::move(resources);
    }
    // The password's protection is not undone: an edit that changes it leaves no entry. Nor
    // does a node of the category tree opened or closed (written at a save) alone.
    const bool header = now.Header != lastSections_.Header;
    // Set when the category bytes changed but the tree without view state did not. That means only
    // nodes were opened or closed.
    bool viewStateOnly = false;
    if (edit.Categories) {
        std::vector<std::uint8_t> shape = categoryManager_->TreeWithoutViewState();
        viewStateOnly = shape == lastTreeShape_;
        lastTreeShape_ = std::move(shape);
    }
    // The working filter (what the filter bar shows) is the user's view, not an edit to undo:
    // only a change of the presets puts the filters into the edit.
    if (edit.Filters) {
        std::vector<std::uint8_t> presets = filterManager_->PresetBytes();
        if (presets == lastPresets_)
            edit.Filters.reset();
        lastPresets_ = std::move(presets);
    }
    // Baselines advance even while history is being applied. The state that undo or redo produces
    // becomes the next comparison point, yet no entry is pushed for it.
    lastSections_ = now;
    if (applyingHistory_)
        return;
    // An irreversible edit empties the whole history. Earlier entries could not be replayed over
    // its result.
    if (irreversible) {
        history_.Clear();
    } else if (!header && !edit.IsEmpty() &&
               !(viewStateOnly && edit.Steps.empty() && !edit.Filters && !edit.Layouts && !edit.Resources)) {
        // An explicit name from DescribeEdit wins. Otherwise one is derived from the steps.
        edit.Description = description_.empty() ? DescribeSteps(edit) : description_;
        history_.Push(std::move(edit));
    } else {
        return;
    }
    if (historyHandler_)
        historyHandler_();
}

// A name for an edit nobody named, from what it did.
std::string TTMFacade::DescribeSteps(const TTMEdit& edit) const
{
    // The branches below set the priority: deletes, then adds, edits, moves, categories, filters,
    // layouts and resources. For example, 2 adds plus 1 change gives "Add 2 tasks".
    std::size_t added = 0, deleted = 0, moved = 0;
    std::unordered_set<std::string> changed;
    std::string addedName, changedId;
    for (const TTMEditStep& step : edit.Steps) {
        switch (step.Kind) {
        case TTMEditStep::TKind::Added:
            ++added;
            // A later added task overwrites the name. Only the count-of-one case uses it.
            if (const ITMTask* task = taskManager_->FindByID(step.Task))
                addedName = task->GetName();
            break;
        case TTMEditStep::TKind::Deleted:
            ++deleted;
            break;
        case TTMEditStep::TKind::Moved:
            ++moved;
            break;
        case TTMEditStep::TKind::Changed:
            // Only distinct tasks that still exist are counted. changedId is the last one first
            // seen.
            if (taskManager_->IndexOf(step.Task) >= 0 && changed.insert(step.Task).second)
                changedId = step.Task;
            break;
        }
    }
    if (deleted > 0)
        return deleted == 1 ? "Delete a task" : "Delete " + std::to_string(deleted) + " tasks";
    if (added > 0)
        return Counted(added, "Add", addedName);
    if (!changed.empty()) {
        const ITMTask* task = taskManager_->FindByID(changedId);
        return Counted(changed.size(), "Edit", task != nullptr ? task->GetName() : std::string());
    }
    if (moved > 0)
        return "Move tasks";
    if (edit.Categories)
        return "Change categories";
    if (edit.Filters)
        return "Change the filter";
    if (edit.Layouts)
        return "Change column layouts";
    return "Change resources";
}

bool TTMFacade::Undo()
{
    // False when there is nothing to undo, the database is read-only, or the undo failed.
    return CanUndo() && ApplyHistoryEdit(true);
}

bool TTMFacade::Redo()
{
    return CanRedo() && ApplyHistoryEdit(false);
}

void TTMFacade::GoToHistoryPosition(std::size_t position)
{
    // Each step moves one position. A loop stops at the target or when a step fails. For example,
    // going from 5 to 2 takes three undos. A target past the end stops when CanRedo is false.
    while (history_.Position() > position && Undo()) {
    }
    while (history_.Position() < position && Redo()) {
    }
}

bool TTMFacade::ApplyHistoryEdit(bool undo)
{
    if (IsReadOnly())
        return false;
    try {
        // applyingHistory_ stays true until the try block ends. RecordEdit, run during this edit,
        // then updates baselines without pushing an entry.
        TFlagScope applying(applyingHistory_);
        // The recorder is off meanwhile: whether resources change is known from the edit.
        applyingResources_ = (undo ? history_.NextUndo() : history_.NextRedo()).Resources.has_value();
        recorder_->SetActive(false);
        {
            // The inner scope closes the bracket while the recorder is still inactive.
            TTMUpdateBracket bracket(*this);
            if (undo)
                RevertEdit(history_.NextUndo());
            else
                RedoEdit(history_.NextRedo());
        }
        recorder_->SetActive(true);
    } catch (const std::exception& error) {
        // The model may stand between the two states: nothing recorded can be trusted now.
        recorder_->SetActive(true);
        // The history is cleared, and the recorder is switched back on so that later edits are
        // recorded again.
        history_.Clear();
        if (historyHandler_)
            historyHandler_();
        services_.Prompt.Error(std::string(undo ? "Undo" : "Redo") + " failed: " + error.what());
        return false;
    }
    // The position moves only after a success. A failed edit leaves it where it was.
    if (undo)
        history_.Undone();
    else
        history_.Redone();
    if (historyHandler_)
        historyHandler_();
    return true;
}

void TTMFacade::ReadSection(const std::vector<std::uint8_t>& bytes, const std::function<void(TTMArch&)>& read)
{
    TMemoryStream stream(bytes);
    TTMArch arch(stream);
    arch.SetMode(TTMArch::Reading);
    // The bytes were written by this program, so they are read as the current version and edition.
    arch.FileVersion = DatabaseVersion;
    arch.FileEdition = ProgramEdition;
    read(arch);
}

void TTMFacade::ReplaceCategories(const std::vector<std::uint8_t>& tree)
{
    std::unordered_map<const ITMCategory*, ITMCategory*> successor;
    // ReplaceTree maps each old category to its successor. Tasks are relinked before listeners
    // hear that the tree was replaced.
    ReadSection(tree, [&](TTMArch& arch) { successor = categoryManager_->ReplaceTree(arch); });
    taskManager_->RelinkCategories(successor);
    categoryManager_->NotifyTreeReplaced();
}

void TTMFacade::ReadResources(const std::vector<std::uint8_t>& bytes)
{
    ReadSection(bytes, [this](TTMArch& arch) {
        resourceManager_->LoadResources(arch);
        assignmentManager_->LoadAssignments(arch);
    });
}

// side selects Before (for undo) or After (for redo) from each recorded section change.
void TTMFacade::PutSections(const TTMEdit& edit, std::vector<std::uint8_t> TTMSectionChange::*side)
{
    if (edit.Categories)
        ReplaceCategories((*edit.Categories).*side);
    if (edit.Filters)
        ReadSection((*edit.Filters).*side, [this](TTMArch& arch) {
            filterManager_->ReadFrom(arch);
            // The category condition is added again after the filters are read back.
            AddCategoryCondition();
        });
    if (edit.Layouts)
        ReadSection((*edit.Layouts).*side, [this](TTMArch& arch) { columnLayouts_->LoadLayouts(arch); });
}

void TTMFacade::RevertEdit(const TTMEdit& edit)
{
    // Sections go back first and resources last, around the task steps.
    PutSections(edit, &TTMSectionChange::Before);
    // Steps are undone last-first. For example, for "add then move" the move is undone before the
    // added task is deleted.
    for (auto step = edit.Steps.rbegin(); step != edit.Steps.rend(); ++step) {
        switch (step->Kind) {
        case TTMEditStep::TKind::Changed:
            if (ITMTask* task = taskManager_->FindByID(step->Task))
                taskManager_->RestoreTask(task, step->Block);
            break;
        case TTMEditStep::TKind::Added:
            if (const int index = taskManager_->IndexOf(step->Task); index >= 0)
                taskManager_->DeleteTask(index, false);
            break;
        case TTMEditStep::TKind::Deleted:
            // The task is rebuilt from its saved block at the index it was deleted from.
            taskManager_->RecreateTask(step->Block, step->From);
            break;
        case TTMEditStep::TKind::Moved:
            // A move is reversed by moving the task from its destination back to its origin.
            taskManager_->MoveTaskTo(step->To, step->From);
            break;
        }
    }
    if (edit.Resources)
        ReadResources(edit.Resources->Before);
}

void TTMFacade::RedoEdit(const TTMEdit& edit)
{
    PutSections(edit, &TTMSectionChange::After);
    for (const TTMEditStep& step : edit.Steps) {
        // Final holds each task's state at the end of the edit, keyed by identity. Changed and
        // Added steps are skipped when it has no entry.
        const auto final = edit.Final.find(step.Task);
        switch (step.Kind) {
        case TTMEditStep::TKind::Changed:
            if (ITMTask* task = taskManager_->FindByID(step.Task); task != nullptr && final != edit.Final.end())
                taskManager_->RestoreTask(task, final->second);
            break;
        case TTMEditStep::TKind::Added:
            // The task is recreated only if it is absent, at the index it was added at.
            if (final != edit.Final.end() && taskManager_->IndexOf(step.Task) < 0)
                taskManager_->RecreateTask(final->second, step.To);
            break;
        case TTMEditStep::TKind::Deleted:
            if (const int index = taskManager_->IndexOf(step.Task); index >= 0)
                taskManager_->DeleteTask(index, false);
            break;
        case TTMEditStep::TKind::Moved:
            taskManager_->MoveTaskTo(step.From, step.To);
            break;
        }
    }
    if (edit.Resources)
        ReadResources(edit.Resources->After);
}

} // namespace orlo
