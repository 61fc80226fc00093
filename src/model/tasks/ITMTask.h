#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/TMBaseItem.h"
#include "model/core/TMServices.h"
#include "model/tasks/TMLines.h"

namespace orlo {

class ITMCategory;
class ITMTaskManager;
class ITMRecurrenceRuleList;

// A task as views and controllers see it. Setters compare with the current value and do
// nothing when it is unchanged; those that change stored data stamp the modification time,
// unless noted otherwise. Texts and derived values that depend on the due date are empty or
// unused while the task has none.
class ITMTask : public TTMBaseItem {
public:
    virtual TTMLines& GetNote() = 0;
    virtual TTMLines& GetNoteRTF() = 0;
    virtual std::uint8_t GetPriority() const = 0;
    virtual bool GetHasDueDate() const = 0;
    // The first occurrence of the rule in force.
    virtual TDateTime GetDueDate() const = 0;
    virtual TDateTime GetEstimatedTime() const = 0;
    virtual TDateTime GetActualTime() const = 0;
    virtual bool GetDone() const = 0;
    virtual bool GetReminderEnabled() const = 0;
    virtual TDateTime GetReminderDate() const = 0;
    virtual TDateTime GetReminderTime() const = 0;
    virtual const std::string& GetReminderSoundFile() const = 0;
    virtual std::string GetAlarmText() const = 0;
    virtual const std::string& GetReminderEMail() const = 0;
    virtual bool GetReminderShowMessage() const = 0;
    virtual std::int32_t GetComplete() const = 0;
    // Whole days from today to the due date: 0 for any time today, -1 for yesterday.
    virtual int GetDaysLeft() const = 0;
    // Due date minus now; negative when overdue.
    virtual TDateTime GetTimeLeft() const = 0;
    virtual std::string GetTimeLeftText() const = 0;
    virtual ITMCategory* GetCategory() const = 0;
    virtual std::uint8_t GetStatus() const = 0;
    virtual TDateTime GetDateCreated() const = 0;
    virtual TDateTime GetDateOpened() const = 0;
    virtual TDateTime GetDateCompleted() const = 0;
    virtual TDateTime GetDateModified() const = 0;
    virtual const std::string& GetURL() const = 0;
    virtual std::string GetDateCreatedText() const = 0;
    virtual std::string GetDateCompletedText() const = 0;
    virtual std::string GetDateModifiedText() const = 0;
    virtual std::string GetDateOpenedText() const = 0;
    virtual std::string GetStatusText() const = 0;
    virtual std::string GetCompleteText() const = 0;
    virtual std::string GetDaysLeftText() const = 0;
    virtual std::string GetDueDateText() const = 0;
    virtual std::string GetPriorityText() const = 0;
    virtual ITMTaskManager* GetTaskManager() const = 0;
    virtual ITMRecurrenceRuleList& GetRecurrenceRules() = 0;
    virtual std::uint8_t GetRecurrenceKind() const = 0;
    virtual std::uint8_t GetLastRecurrenceKind() const = 0;
    virtual std::uint8_t GetReminderKind() const = 0;
    virtual TDateTime GetAlarmTime() const = 0;
    virtual TDateTime GetReminderBeforeSpan() const = 0;
    virtual std::uint8_t GetReminderBeforeUnit() const = 0;
    virtual std::int32_t GetReminderBeforeValue() const = 0;
    // The pending alarm moment while the reminder is on, else 0.
    virtual TDateTime GetNextAlarm() const = 0;
    virtual std::uint8_t GetFlags() const = 0;
    virtual std::string GetFlagsText() const = 0;
    // Reserved: kept in memory only, read by nothing.
    virtual const std::string& GetNotifyText1() const = 0;
    virtual const std::string& GetNotifyText2() const = 0;
    virtual bool GetNotifyPending() const = 0;
    virtual bool GetEditorApplying() const = 0;

    // Marking a recurring task done completes its current occurrence instead (through the
    // manager), unless the task editor is writing its values back.
    virtual void SetDone(bool value) = 0;
    virtual void SetCategory(ITMCategory* value) = 0;
    virtual void SetComplete(std::int32_t value) = 0;
    virtual void SetDueDate(TDateTime value) = 0;
    virtual void SetEstimatedTime(TDateTime value) = 0;
    virtual void SetActualTime(TDateTime value) = 0;
    virtual void SetHasDueDate(bool value) = 0;
    virtual void SetReminderEnabled(bool value) = 0;
    virtual void SetPriority(std::uint8_t value) = 0;
    virtual void SetReminderDate(TDateTime value) = 0;
    virtual void SetReminderEMail(const std::string& value) = 0;
    virtual void SetReminderSoundFile(const std::string& value) = 0;
    virtual void SetReminderShowMessage(bool value) = 0;
    virtual void SetReminderTime(TDateTime value) = 0;
    virtual void SetNote(const TTMLines& value) = 0;
    virtual void SetNoteRTF(const TTMLines& value) = 0; // no comparison, no stamp
    virtual void SetStatus(std::uint8_t value) = 0;
    virtual void SetDateCreated(TDateTime value) = 0; // the four checkpoints: plain stores
    virtual void SetDateOpened(TDateTime value) = 0;
    virtual void SetDateCompleted(TDateTime value) = 0;
    virtual void SetDateModified(TDateTime value) = 0;
    virtual void SetURL(const std::string& value) = 0;
    virtual void SetRecurrenceRules(const ITMRecurrenceRuleList& value) = 0; // no stamp
    virtual void SetRecurrenceKind(std::uint8_t value) = 0; // no stamp
    virtual void SetLastRecurrenceKind(std::uint8_t value) = 0;
    virtual void SetReminderKind(std::uint8_t value) = 0;
    virtual void SetAlarmTime(TDateTime value) = 0;
    virtual void SetReminderBeforeUnit(std::uint8_t value) = 0;
    virtual void SetReminderBeforeValue(std::int32_t value) = 0;
    virtual void SetNotifyText1(const std::string& value) = 0;
    virtual void SetNotifyText2(const std::string& value) = 0;
    virtual void SetEditorApplying(bool value) = 0;
    virtual void MarkNotifyPending() = 0;
    virtual void PriorityUp() = 0;
    virtual void PriorityDown() = 0;
    // Whether the reminder fires at `now`; a fired reminder is used up.
    virtual bool CheckReminder(TDateTime now) = 0;
    // Recomputes the alarm moment from the reminder settings and the due date.
    virtual void UpdateReminderTime() = 0;
    virtual std::string GetEstimatedTimeText() const = 0;
    virtual std::string GetActualTimeText() const = 0;
};

} // namespace orlo
