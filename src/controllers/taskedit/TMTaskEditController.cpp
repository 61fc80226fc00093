/*
 * Creates and edits tasks through the task dialog, which works on a TTaskDataObject rather than on
 * the task. NewTask and EditTask follow the same order: offer to save a modified note, fill the
 * object, and show the dialog. For a new task the object is filled from the clock and the stored
 * recurrence defaults; for an edit it is copied from the task by LoadTaskToData. Cancelling, or
 * having no ShowDialog, leaves the task manager untouched. After OK, ApplyDataToTask writes the
 * object into the task inside a kernel bracket, and the manager is notified inside that same
 * bracket. AfterConfirmed then runs once the bracket has closed.
 */
#include "controllers/taskedit/TMTaskEditController.h"

#include <exception>

#include "controllers/taskedit/TaskDataObject.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMKernel.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo {

TTMTaskEditController::TTMTaskEditController(ITMKernel& kernel, std::string recurrenceDefaultsFile)
    : kernel_(kernel), recurrenceDefaultsFile_(std::move(recurrenceDefaultsFile))
{}

// The manager's NewTask runs only after the dialog has been confirmed, so a cancelled dialog
// creates nothing and returns null.
ITMTask* TTMTaskEditController::NewTask()
{
    if (OfferNoteSave)
        OfferNoteSave();
    // Every date starts at the clock's current moment. The recurrence rules saved after the last
    // confirmed dialog are then loaded over the fresh defaults.
    TTaskDataObject data(kernel_.GetServices().Clock.Now());
    LoadRecurrenceDefaults(data);
    if (!ShowDialog || !ShowDialog(data, TDialogMode::New))
        return nullptr;
    ITMTaskManager& manager = kernel_.GetTaskManager();
    ITMTask* task = nullptr;
    {
        TTMUpdateBracket bracket(kernel_);
        task = manager.NewTask();
        ApplyDataToTask(*task, data);
        // The description is built after ApplyDataToTask, so it carries the name typed in the
        // dialog.
        kernel_.DescribeEdit("New task '" + task->GetName() + "'");
        // The manager is told of the new task before the bracket closes, so its listeners see a
        // task that is already filled in.
        manager.NotifyAdded(task);
    }
    // Runs after the bracket has closed, with the rules the user confirmed.
    AfterConfirmed(data);
    return task;
}

bool TTMTaskEditController::EditTask(ITMTask* task)
{
    if (task == nullptr)
        return false;
    if (OfferNoteSave)
        OfferNoteSave();
    TTaskDataObject data(kernel_.GetServices().Clock.Now());
    LoadTaskToData(*task, data);
    if (!ShowDialog || !ShowDialog(data, TDialogMode::Edit))
        return false;
    {
        // The edit's description is built before ApplyDataToTask runs, so it names the task as it
        // was called before this edit.
        TTMEditScope edit(kernel_, "Edit '" + task->GetName() + "'");
        ApplyDataToTask(*task, data);
        kernel_.GetTaskManager().NotifyChanged(task);
    }
    AfterConfirmed(data);
    return true;
}

// Reminders are checked after every confirmed dialog. The rules are then written as the next new
// task's defaults only when a file name was given. A write that throws a std::exception is
// swallowed.
void TTMTaskEditController::AfterConfirmed(TTaskDataObject& data)
{
    kernel_.GetTaskManager().CheckReminders();
    if (recurrenceDefaultsFile_.empty())
        return;
    try {
        data.RecurrenceRules.SaveToFile(recurrenceDefaultsFile_);
    } catch (const std::exception&) {
        // The defaults are a convenience: a folder that cannot be written keeps the old ones.
    }
}

void TTMTaskEditController::LoadRecurrenceDefaults(TTaskDataObject& data) const
{
    // With no file name, a new task keeps the rules set up by the TTaskDataObject constructor.
    if (recurrenceDefaultsFile_.empty())
        return;
    try {
        data.RecurrenceRules.LoadFromFile(recurrenceDefaultsFile_);
    } catch (const std::exception&) {
        // A damaged defaults file leaves the default rules (and is replaced after the next OK).
    }
}

void TTMTaskEditController::LoadTaskToData(ITMTask& task, TTaskDataObject& data) const
{
    data.Name = task.GetName();
    // The category travels as its ID string; an empty string stands for no category.
    data.CategoryID = task.GetCategory() != nullptr ? task.GetCategory()->GetIDString() : std::string();
    data.NotePlain = task.GetNote();
    data.NoteRTF = task.GetNoteRTF();
    data.Priority = task.GetPriority();
    data.HasDueDate = task.GetHasDueDate();
    data.DueDate = task.GetDueDate();
    data.ReminderEnabled = task.GetReminderEnabled();
    data.ReminderDate = task.GetReminderDate();
    data.ReminderTime = task.GetReminderTime();
    data.ReminderKind = task.GetReminderKind();
    data.ReminderBeforeValue = task.GetReminderBeforeValue();
    data.ReminderBeforeUnit = task.GetReminderBeforeUnit();
    data.ReminderSoundFile = task.GetReminderSoundFile();
    data.ReminderEMail = task.GetReminderEMail();
    data.ReminderShowMessage = task.GetReminderShowMessage();
    data.Complete = task.GetComplete();
    data.Status = task.GetStatus();
    data.URL = task.GetURL();
    data.EstimatedTime = task.GetEstimatedTime();
    data.ActualTime = task.GetActualTime();
    data.DateCreatedText = task.GetDateCreatedText();
    data.DateOpenedText = task.GetDateOpenedText();
    data.DateCompletedText = task.GetDateCompletedText();
    data.DateModifiedText = task.GetDateModifiedText();
    data.Done = task.GetDone();
    data.RecurrenceRules.Assign(task.GetRecurrenceRules());
    data.RecurrenceKind = task.GetRecurrenceKind();
    data.LastRecurrenceKind = task.GetLastRecurrenceKind();
}

// Writes every dialog value back into the task between SetEditorApplying(true) and
// SetEditorApplying(false).
void TTMTaskEditController::ApplyDataToTask(ITMTask& task, TTaskDataObject& data) const
{
    task.SetEditorApplying(true);
    task.SetName(data.Name);
    // An empty ID clears the category. Any other ID is whatever the category manager's FindByID
    // returns for it.
    task.SetCategory(data.CategoryID.empty() ? nullptr : kernel_.GetCategoryManager().FindByID(data.CategoryID));
    task.SetNote(data.NotePlain);
    task.SetNoteRTF(data.NoteRTF);
    task.SetPriority(data.Priority);
    task.SetHasDueDate(data.HasDueDate);
    task.SetDueDate(data.DueDate);

    // The alarm moment is recomputed only when something it depends on changed: an unchanged
    // reminder keeps a snooze the user chose in the reminder window.
    const bool reminderUnchanged =
        task.GetReminderEnabled() == data.ReminderEnabled && task.GetReminderBeforeUnit() == data.ReminderBeforeUnit &&
        task.GetReminderBeforeValue() == data.ReminderBeforeValue && task.GetReminderKind() == data.ReminderKind &&
        task.GetReminderEMail() == data.ReminderEMail && task.GetReminderSoundFile() == data.ReminderSoundFile &&
        task.GetReminderDate() == data.ReminderDate && task.GetReminderTime() == data.ReminderTime &&
        task.GetRecurrenceKind() == data.RecurrenceKind && task.GetRecurrenceRules().IsEqual(data.RecurrenceRules);

    // reminderUnchanged must be computed before these setters run; afterwards every comparison
    // would hold. For example, if only the name or the show-message box changed, the alarm is left
    // as it was.
    task.SetReminderEnabled(data.ReminderEnabled);
    task.SetReminderDate(data.ReminderDate);
    task.SetReminderTime(data.ReminderTime);
    task.SetReminderSoundFile(data.ReminderSoundFile);
    task.SetReminderEMail(data.ReminderEMail);
    task.SetReminderShowMessage(data.ReminderShowMessage);
    task.SetReminderKind(data.ReminderKind);
    task.SetReminderBeforeValue(data.ReminderBeforeValue);
    task.SetReminderBeforeUnit(data.ReminderBeforeUnit);
    task.SetComplete(data.Complete);
    task.SetStatus(data.Status);
    task.SetURL(data.URL);
    task.SetEstimatedTime(data.EstimatedTime);
    task.SetActualTime(data.ActualTime);
    task.SetDone(data.Done);
    // The modification date is set to the clock's current moment on every apply, even when no
    // value differs.
    task.SetDateModified(kernel_.GetServices().Clock.Now());

    task.SetRecurrenceRules(data.RecurrenceRules);
    task.SetRecurrenceKind(data.RecurrenceKind);
    task.SetLastRecurrenceKind(data.LastRecurrenceKind);
    // Runs after the recurrence setters, so the alarm is computed against the new rules and kind.
    if (!reminderUnchanged)
        task.UpdateReminderTime();
    // Cleared before the repeated SetDone below, so that second call is made outside the applying
    // state. The call at 317 was made inside it.
    task.SetEditorApplying(false);
    // For a recurring task this completes the current occurrence.
    if (data.RecurrenceKind != rkOnce && data.Done)
        task.SetDone(true);
}

} // namespace orlo
