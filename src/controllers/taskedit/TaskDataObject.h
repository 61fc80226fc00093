#pragma once

#include <cstdint>
#include <string>

#include "model/core/TMServices.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/tasks/ITMTask.h"
#include "widgets/popup/PopupEditHost.h"

namespace orlo {

// The values of one task as the task dialog edits them. The dialog never touches the task:
// the edit controller copies the task in and, on OK, writes the object back.
class TTaskDataObject : public IFrmEditData {
public:
    // `now` is the default of every date; the rule list holds one default rule of each kind.
    explicit TTaskDataObject(TDateTime now);

    std::string Name;
    std::uint8_t Priority = 2;
    std::string CategoryID;
    TTMLines NotePlain;
    TTMLines NoteRTF;
    bool HasDueDate = false;
    TDateTime DueDate; // carried through unchanged; the dialog edits the "Once" rule's start
    std::int32_t Complete = 0;
    bool ReminderEnabled = false;
    TDateTime ReminderTime;
    TDateTime ReminderDate;
    bool ReminderShowMessage = true;
    std::string ReminderSoundFile;
    std::string ReminderEMail;
    std::string DateOpenedText;
    std::string DateCreatedText;
    std::string DateCompletedText;
    std::string DateModifiedText;
    std::string URL;
    std::uint8_t Status = 0;
    bool Done = false;
    ITMRecurrenceRuleList RecurrenceRules;
    std::uint8_t RecurrenceKind = rkOnce;
    std::uint8_t LastRecurrenceKind = rkOnce;
    std::int32_t ReminderBeforeValue = 1;
    std::uint8_t ReminderKind = 0; // 0 at a moment, 1 before the due date
    std::uint8_t ReminderBeforeUnit = 0; // 0 minutes, 1 hours, 2 days, 3 weeks
    TDateTime EstimatedTime = 0; // days
    TDateTime ActualTime = 0;

    // The rule of the current kind (the "Once" rule for a task that does not recur).
    ITMRecurrenceRule* CurrentRule() const { return RecurrenceRules.FindByKind(RecurrenceKind); }
};

} // namespace orlo
