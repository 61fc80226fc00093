#pragma once

#include <functional>
#include <string>

namespace orlo {

class ITMKernel;
class ITMTask;
class TTaskDataObject;

// Creates and edits tasks through the task dialog. The dialog edits a transfer object; on OK
// the object is written into the task inside one facade update bracket, the manager is told,
// reminders are checked again, the database is saved and the recurrence settings become the
// defaults of the next new task.
class TTMTaskEditController {
public:
    enum class TDialogMode { Edit, New };
    // Shows the task dialog over `data`; true when the user confirmed.
    using TShowDialog = std::function<bool(TTaskDataObject& data, TDialogMode mode)>;

    // `recurrenceDefaultsFile`: the "Recurrence.dsk" of the settings folder (empty: none kept).
    TTMTaskEditController(ITMKernel& kernel, std::string recurrenceDefaultsFile);

    TShowDialog ShowDialog;
    std::function<void()> OfferNoteSave; // a modified note of the note panel

    // The created task, or none when the dialog was cancelled (or there is no dialog).
    ITMTask* NewTask();
    // True when the dialog was confirmed; a null task is ignored.
    bool EditTask(ITMTask* task);

    void LoadTaskToData(ITMTask& task, TTaskDataObject& data) const;
    void ApplyDataToTask(ITMTask& task, TTaskDataObject& data) const;

    const std::string& RecurrenceDefaultsFile() const { return recurrenceDefaultsFile_; }

private:
    void LoadRecurrenceDefaults(TTaskDataObject& data) const;
    void AfterConfirmed(TTaskDataObject& data);

    ITMKernel& kernel_;
    std::string recurrenceDefaultsFile_;
};

} // namespace orlo
