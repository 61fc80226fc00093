#pragma once

#include <memory>

#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/resources/TMAssignmentTexts.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/TMTaskTypes.h"

namespace orlo {

class TTMTaskList;
class ITMRecurrenceRule;

// A task of the task manager's list. It takes "now", the locale texts and the duration
// format from its manager's facade.
class TTMTask final : public ITMTask {
public:
    TTMTask(ITMTaskManager& manager, TTMTaskList* ownerList);

    // Keeps the owner list's identity index in step.
    void SetIDString(const std::string& text) override;
    void SetName(const std::string& name) override;

    TTMLines& GetNote() override { return note_; }
    TTMLines& GetNoteRTF() override { return noteRTF_; }
    std::uint8_t GetPriority() const override { return priority_; }
    bool GetHasDueDate() const override { return hasDueDate_; }
    TDateTime GetDueDate() const override;
    TDateTime GetEstimatedTime() const override { return estimatedTime_; }
    TDateTime GetActualTime() const override { return actualTime_; }
    bool GetDone() const override { return done_; }
    bool GetReminderEnabled() const override { return reminderEnabled_; }
    TDateTime GetReminderDate() const override { return reminderDate_; }
    TDateTime GetReminderTime() const override { return reminderTime_; }
    const std::string& GetReminderSoundFile() const override { return Rare().ReminderSoundFile; }
    std::string GetAlarmText() const override;
    const std::string& GetReminderEMail() const override { return Rare().ReminderEMail; }
    bool GetReminderShowMessage() const override { return reminderShowMessage_; }
    std::int32_t GetComplete() const override { return complete_; }
    int GetDaysLeft() const override;
    TDateTime GetTimeLeft() const override;
    std::string GetTimeLeftText() const override;
    ITMCategory* GetCategory() const override { return category_; }
    std::uint8_t GetStatus() const override { return status_; }
    TDateTime GetDateCreated() const override { return dateCreated_; }
    TDateTime GetDateOpened() const override { return dateOpened_; }
    TDateTime GetDateCompleted() const override { return dateCompleted_; }
    TDateTime GetDateModified() const override { return dateModified_; }
    const std::string& GetURL() const override { return Rare().URL; }
    std::string GetDateCreatedText() const override;
    std::string GetDateCompletedText() const override;
    std::string GetDateModifiedText() const override;
    std::string GetDateOpenedText() const override;
    std::string GetStatusText() const override;
    std::string GetCompleteText() const override;
    std::string GetDaysLeftText() const override;
    std::string GetDueDateText() const override;
    std::string GetPriorityText() const override;
    ITMTaskManager* GetTaskManager() const override { return manager_; }
    ITMRecurrenceRuleList& GetRecurrenceRules() override { return rules_; }
    const ITMRecurrenceRuleList& GetRecurrenceRules() const { return rules_; }
    std::uint8_t GetRecurrenceKind() const override { return recurrenceKind_; }
    std::uint8_t GetLastRecurrenceKind() const override { return lastRecurrenceKind_; }
    std::uint8_t GetReminderKind() const override { return reminderKind_; }
    TDateTime GetAlarmTime() const override { return alarmTime_; }
    TDateTime GetReminderBeforeSpan() const override;
    std::uint8_t GetReminderBeforeUnit() const override { return reminderBeforeUnit_; }
    std::int32_t GetReminderBeforeValue() const override { return reminderBeforeValue_; }
    TDateTime GetNextAlarm() const override;
    std::uint8_t GetFlags() const override;
    std::string GetFlagsText() const override;
    const std::string& GetNotifyText1() const override { return Rare().NotifyText1; }
    const std::string& GetNotifyText2() const override { return Rare().NotifyText2; }
    bool GetNotifyPending() const override { return notifyPending_; }
    bool GetEditorApplying() const override { return editorApplying_; }

    void SetDone(bool value) override;
    void SetCategory(ITMCategory* value) override;
    void SetComplete(std::int32_t value) override;
    void SetDueDate(TDateTime value) override;
    void SetEstimatedTime(TDateTime value) override;
    void SetActualTime(TDateTime value) override;
    void SetHasDueDate(bool value) override;
    void SetReminderEnabled(bool value) override;
    void SetPriority(std::uint8_t value) override;
    void SetReminderDate(TDateTime value) override;
    void SetReminderEMail(const std::string& value) override;
    void SetReminderSoundFile(const std::string& value) override;
    void SetReminderShowMessage(bool value) override;
    void SetReminderTime(TDateTime value) override;
    void SetNote(const TTMLines& value) override;
    void SetNoteRTF(const TTMLines& value) override;
    void SetStatus(std::uint8_t value) override;
    void SetDateCreated(TDateTime value) override { ChangeUnstamped(dateCreated_, value); }
    void SetDateOpened(TDateTime value) override { ChangeUnstamped(dateOpened_, value); }
    void SetDateCompleted(TDateTime value) override { ChangeUnstamped(dateCompleted_, value); }
    void SetDateModified(TDateTime value) override { ChangeUnstamped(dateModified_, value); }
    void SetURL(const std::string& value) override;
    void SetRecurrenceRules(const ITMRecurrenceRuleList& value) override;
    void SetRecurrenceKind(std::uint8_t value) override;
    void SetLastRecurrenceKind(std::uint8_t value) override;
    void SetReminderKind(std::uint8_t value) override;
    void SetAlarmTime(TDateTime value) override;
    void SetReminderBeforeUnit(std::uint8_t value) override;
    void SetReminderBeforeValue(std::int32_t value) override;
    void SetNotifyText1(const std::string& value) override;
    void SetNotifyText2(const std::string& value) override;
    void SetEditorApplying(bool value) override { editorApplying_ = value; }
    void MarkNotifyPending() override { notifyPending_ = true; }
    void PriorityUp() override;
    void PriorityDown() override;
    bool CheckReminder(TDateTime now) override;
    void UpdateReminderTime() override;
    std::string GetEstimatedTimeText() const override;
    std::string GetActualTimeText() const override;

    // Copies everything but identity, owner list and manager: name, link, flags, dates and
    // times, notes, priority, category, reminder, status, complete, checkpoints, estimated and
    // actual time, recurrence kinds and every rule's settings.
    void Assign(const TTMTask& source);
    // Takes every stored field of `source` (a task read from a record), as the record holds
    // them: what undo and redo put back into a task that keeps its identity and place.
    void TakeStoredFields(const TTMTask& source);
    // The category tree was read again: the category of the same identity, a new object.
    // No stored field changes, so nobody is told.
    void RelinkCategory(ITMCategory* value) { category_ = value; }

    // The rule of the kind in force, or none when the list lacks it (a damaged file).
    ITMRecurrenceRule* GetRuleInForce() const;

    // The cached names and departments texts of the task's resources; the assignment manager
    // computes and refreshes them.
    TTMAssignmentTexts& GetAssignmentTexts() { return RareForWriting().AssignmentTexts; }

    // The due date as last set, and the due date the pending "before" alarm was computed
    // from; the file reader stores both as read, without side effects or stamp.
    TDateTime GetDueDateValue() const { return dueDateValue_; }
    TDateTime GetAlarmDueDate() const { return alarmDueDate_; }
    void StoreDueDateValue(TDateTime value) { dueDateValue_ = value; }
    void StoreAlarmDueDate(TDateTime value) { alarmDueDate_ = value; }

    // While a record is read into the task, setters leave the modification stamp alone: the
    // record sets every checkpoint itself, last, so each stamp would be a wasted clock read.
    class TRecordScope {
    public:
        explicit TRecordScope(TTMTask& task) : task_(task) { task_.readingRecord_ = true; }
        ~TRecordScope() { task_.readingRecord_ = false; }
        TRecordScope(const TRecordScope&) = delete;
        TRecordScope& operator=(const TRecordScope&) = delete;

    private:
        TTMTask& task_;
    };

private:
    friend class TTMTaskList;

    const TTMServices& Services() const;
    TDateTime Now() const;
    void Stamp();

    // Brackets every change of a stored field: the manager hears of the task before its first
    // field changes (so that the edit history keeps how it was), and a change made outside any
    // edit becomes an edit of its own, journaled like any other. Nothing is told while a
    // record is read into the task.
    class TFieldChange {
    public:
        explicit TFieldChange(TTMTask& task);
        ~TFieldChange() noexcept(false);
        TFieldChange(const TFieldChange&) = delete;
        TFieldChange& operator=(const TFieldChange&) = delete;

    private:
        TTMTask& task_;
        bool told_ = false;
        bool alone_ = false;
        int uncaught_;
    };

    // The plain setter: compare, store, stamp.
    template <class T>
    void Change(T& field, const T& value)
    {
        if (field == value)
            return;
        TFieldChange change(*this);
        field = value;
        Stamp();
    }
    template <class T>
    void ChangeUnstamped(T& field, const T& value)
    {
        if (field == value)
            return;
        TFieldChange change(*this);
        field = value;
    }
    // Everything Assign copies but the resources.
    void CopyFields(const TTMTask& source);
    // The date in the short date format and " hh:nn".
    std::string CheckpointText(TDateTime value) const;

    // The fields most tasks leave empty, held apart so that a task without them carries one
    // pointer instead of their room: a list may hold a hundred thousand tasks.
    struct TRareFields {
        std::string URL;
        std::string ReminderSoundFile;
        std::string ReminderEMail;
        std::string NotifyText1;
        std::string NotifyText2;
        // The names and departments of the task's resources, kept by the assignment manager.
        TTMAssignmentTexts AssignmentTexts;
    };
    // Read access: the shared empty fields while the task has none of its own.
    const TRareFields& Rare() const;
    TRareFields& RareForWriting();
    // A setter of a rare field: compare, store (making room only for a value that differs),
    // stamp when asked.
    void ChangeRare(std::string TRareFields::*field, const std::string& value, bool stamp);

    ITMTaskManager* manager_;
    TTMTaskList* ownerList_;
    std::size_t listIndex_ = 0; // kept by the owner list

    TDateTime reminderDate_;
    TDateTime reminderTime_;
    TDateTime dueDateValue_;
    TTMLines note_;
    TTMLines noteRTF_;
    ITMCategory* category_ = nullptr;
    TDateTime dateCreated_;
    TDateTime dateOpened_;
    TDateTime dateCompleted_;
    TDateTime dateModified_;
    TDateTime alarmTime_ = 0;
    TDateTime alarmDueDate_;
    TDateTime estimatedTime_ = 0;
    TDateTime actualTime_ = 0;
    ITMRecurrenceRuleList rules_;
    // The small fields together: a task is held once per row of a list that may be long.
    std::int32_t complete_ = 0;
    std::int32_t reminderBeforeValue_ = 1;
    bool hasDueDate_ = false;
    bool reminderEnabled_ = false;
    bool done_ = false;
    std::uint8_t priority_ = prNormal;
    bool reminderShowMessage_ = true;
    std::uint8_t status_ = tsCreated;
    std::uint8_t reminderKind_ = rmAt;
    std::uint8_t reminderBeforeUnit_ = ruMinutes;
    bool editorApplying_ = false;
    bool readingRecord_ = false;
    std::uint8_t recurrenceKind_ = 5;
    std::uint8_t lastRecurrenceKind_ = 5;
    bool notifyPending_ = false;
    std::unique_ptr<TRareFields> rare_;
};

} // namespace orlo
