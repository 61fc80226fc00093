/*
 * Holds one task's stored fields and keeps them consistent when one of them changes: status, done
 * flag and percent complete follow each other, and the due date follows the recurrence rule in
 * force. Every setter compares first, then opens a TFieldChange so the manager hears of the task
 * before the field changes. Most setters then stamp the modification date. While a TRecordScope is
 * active, no change is reported and nothing is stamped. Reminders are computed into alarmTime_ by
 * UpdateReminderTime, and CheckReminder consumes the alarm once it is due.
 */
#include "model/tasks/TMTask.h"

#include <exception>
#include <optional>

#include "model/core/TMContract.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/core/TMStoredIdentity.h"
#include "model/recurrence/TMRecurrenceDates.h"
#include "model/resources/ITMResource.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskList.h"
#include "model/tasks/TMTaskReadingTime.h"

namespace orlo {

TTMTask::TTMTask(ITMTaskManager& manager, TTMTaskList* ownerList) : manager_(&manager), ownerList_(ownerList)
{
    // One clock read serves every field, so the created, opened, completed and modified dates
    // start out exactly equal.
    const TDateTime now = Now();
    reminderDate_ = DateOf(now);
    reminderTime_ = TimeOf(now);
    dueDateValue_ = DateOf(now);
    dateCreated_ = dateOpened_ = dateCompleted_ = dateModified_ = now;
    alarmDueDate_ = now;
    rules_.InitDefaults(now);
}

const TTMServices& TTMTask::Services() const
{
    return manager_->GetKernel().GetServices();
}

TDateTime TTMTask::Now() const
{
    // A reading time set for the current thread of work wins over the clock, so fields read
    // together share one "now".
    if (const TDateTime* reading = TTMTaskReadingTime::Current())
        return *reading;
    return Services().Clock.Now();
}

void TTMTask::Stamp()
{
    if (!readingRecord_)
        dateModified_ = Now();
}

const TTMTask::TRareFields& TTMTask::Rare() const
{
    // A task that has no rare fields of its own shares this one empty set and allocates nothing
    // until a differing value is written.
    static const TRareFields none;
    return rare_ != nullptr ? *rare_ : none;
}

TTMTask::TRareFields& TTMTask::RareForWriting()
{
    if (rare_ == nullptr)
        rare_ = std::make_unique<TRareFields>();
    return *rare_;
}

// The count of exceptions in flight is kept so the destructor can tell whether it runs during
// unwinding.
TTMTask::TFieldChange::TFieldChange(TTMTask& task) : task_(task), uncaught_(std::uncaught_exceptions())
{
    if (task_.readingRecord_)
        return;
    alone_ = task_.manager_->BeginTaskChange(&task_);
    told_ = true;
}

TTMTask::TFieldChange::~TFieldChange() noexcept(false)
{
    if (!told_)
        return;
    // During unwinding a second throw would call std::terminate, so a failure to end the change is
    // swallowed there and propagates only on a normal exit.
    if (std::uncaught_exceptions() > uncaught_) {
        try {
            task_.manager_->EndTaskChange(&task_, alone_);
        } catch (...) {
        }
    } else {
        task_.manager_->EndTaskChange(&task_, alone_);
    }
}

void TTMTask::SetName(const std::string& name)
{
    // Comparing first means an unchanged name opens no change and the manager hears nothing.
    if (name == GetName())
        return;
    TFieldChange change(*this);
    TTMBaseItem::SetName(name);
}

void TTMTask::SetNoteRTF(const TTMLines& value)
{
    // The rich-text note changes without a stamp.
    ChangeUnstamped(noteRTF_, value);
}

void TTMTask::ChangeRare(std::string TRareFields::*field, const std::string& value, bool stamp)
{
    // Comparing through Rare() means a value equal to the current one never allocates the rare
    // fields.
    if (Rare().*field == value)
        return;
    TFieldChange change(*this);
    RareForWriting().*field = value;
    if (stamp)
        Stamp();
}

void TTMTask::SetNotifyText1(const std::string& value)
{
    // Notification texts are not stamped: they change the reminder's output, not the task.
    ChangeRare(&TRareFields::NotifyText1, value, false);
}

void TTMTask::SetNotifyText2(const std::string& value)
{
    ChangeRare(&TRareFields::NotifyText2, value, false);
}

void TTMTask::SetIDString(const std::string& text)
{
    // Read identities are in the stored form: that is parsed a word at a time.
    std::optional<TGUID> id = ParseStoredIdentity(text);
    // If neither parser accepts the text, a fresh identity is generated below.
    if (!id)
        id = TGUID::Parse(text);
    if (id && *id == GetID())
        return;
    const TGUID old = GetID();
    // As the base item does: text that is no identity gives a fresh one.
    SetID(id ? *id : TGUID::Generate());
    // The owner list indexes tasks by identity and needs the old identity to find the entry.
    // Without this, Find would miss the task under its new identity. A task with no owner list yet
    // has no index entry.
    if (ownerList_ != nullptr)
        ownerList_->Reindex(this, old);
}

ITMRecurrenceRule* TTMTask::GetRuleInForce() const
{
    return rules_.FindByKind(recurrenceKind_);
}

TDateTime TTMTask::GetDueDate() const
{
    const ITMRecurrenceRule* rule = GetRuleInForce();
    // When a rule is in force, its first occurrence is the due date and the stored value is only a
    // fallback.
    return rule != nullptr ? rule->GetFirstOccurrence() : dueDateValue_;
}

void TTMTask::SetDueDate(TDateTime value)
{
    ITMRecurrenceRule* once = rules_.FindByKind(rkOnce);
    const bool recurs = recurrenceKind_ != rkOnce;
    // A non-recurring task whose once rule starts elsewhere is still updated, even when the value
    // is unchanged. For example, with dueDateValue_ 10 and a once start of 9, calling
    // SetDueDate(10) moves the start to 10.
    if (value == dueDateValue_ && (recurs || once == nullptr || value == once->GetStart()))
        return;
    TFieldChange change(*this);
    dueDateValue_ = value;
    // A recurring task's due date moves only through its rule.
    if (!recurs && once != nullptr)
        once->SetStart(value);
    Stamp();
}

void TTMTask::SetDone(bool value)
{
    if (value == done_)
        return;
    // Before anything changes: completing a recurring task changes its rule first.
    TFieldChange change(*this);
    // Clearing done, or completing a one-time task, is handled entirely here. Completing a
    // recurring task leaves done_ as it is.
    if (recurrenceKind_ == rkOnce || !value) {
        done_ = value;
        // Completion sets complete to 100, records when, turns the reminder off, and moves a
        // status that is not a done status to tsOk.
        if (value) {
            SetComplete(100);
            dateCompleted_ = Now();
            SetReminderEnabled(false);
            if (!IsDoneStatus(status_))
                SetStatus(tsOk);
        } else {
            // Undoing completion resets complete only if it was exactly 100, so a hand-set value
            // survives.
            if (complete_ == 100)
                SetComplete(0);
            if (IsDoneStatus(status_))
                SetStatus(tsOpen);
        }
        Stamp();
        return;
    }
    // Done on a recurring task: the occurrence is completed and the task moves on.
    if (!editorApplying_)
        manager_->CompleteRecurringTask(this);
}

void TTMTask::SetStatus(std::uint8_t value)
{
    if (value == status_)
        return;
    TFieldChange change(*this);
    // The opened date is recorded only when the task leaves tsCreated for open or ok.
    if ((value == tsOpen || value == tsOk) && status_ == tsCreated)
        dateOpened_ = Now();
    status_ = value;
    // The done flag follows the new status, which for a recurring task may advance it and reset
    // status_.
    SetDone(IsDoneStatus(value));
    // The status as it is now: completing a recurring task may have reset it.
    if (status_ == tsCreated)
        complete_ = 0;
    else if (IsDoneStatus(status_))
        complete_ = 100;
    else if (status_ == tsOpen && complete_ >= 100)
        complete_ = 99;
    else if (status_ == tsOpen && complete_ <= 0)
        complete_ = 1;
    // Example: an open status with complete 100 becomes 99, and with complete 0 it becomes 1.
    Stamp();
}

void TTMTask::SetRecurrenceKind(std::uint8_t value)
{
    if (value == recurrenceKind_)
        return;
    TFieldChange change(*this);
    recurrenceKind_ = value;
    // A recurring task is never left done: it is cleared when it starts to recur.
    if (value != rkOnce)
        SetDone(false);
}

void TTMTask::SetRecurrenceRules(const ITMRecurrenceRuleList& value)
{
    TFieldChange change(*this);
    // Rule lists are not compared, so this always counts as a change, and it is not stamped.
    rules_.Assign(value);
}

void TTMTask::SetCategory(ITMCategory* value)
{
    Change(category_, value);
}

void TTMTask::SetComplete(std::int32_t value)
{
    Change(complete_, value);
}

void TTMTask::SetEstimatedTime(TDateTime value)
{
    Change(estimatedTime_, value);
}

void TTMTask::SetActualTime(TDateTime value)
{
    Change(actualTime_, value);
}

void TTMTask::SetHasDueDate(bool value)
{
    Change(hasDueDate_, value);
}

void TTMTask::SetReminderEnabled(bool value)
{
    Change(reminderEnabled_, value);
}

void TTMTask::SetPriority(std::uint8_t value)
{
    Change(priority_, value);
}

void TTMTask::SetReminderDate(TDateTime value)
{
    Change(reminderDate_, value);
}

void TTMTask::SetReminderEMail(const std::string& value)
{
    ChangeRare(&TRareFields::ReminderEMail, value, true);
}

void TTMTask::SetReminderSoundFile(const std::string& value)
{
    ChangeRare(&TRareFields::ReminderSoundFile, value, true);
}

void TTMTask::SetReminderShowMessage(bool value)
{
    Change(reminderShowMessage_, value);
}

void TTMTask::SetReminderTime(TDateTime value)
{
    Change(reminderTime_, value);
}

void TTMTask::SetNote(const TTMLines& value)
{
    Change(note_, value);
}

void TTMTask::SetURL(const std::string& value)
{
    ChangeRare(&TRareFields::URL, value, true);
}

void TTMTask::SetLastRecurrenceKind(std::uint8_t value)
{
    Change(lastRecurrenceKind_, value);
}

void TTMTask::SetReminderKind(std::uint8_t value)
{
    Change(reminderKind_, value);
}

void TTMTask::SetAlarmTime(TDateTime value)
{
    Change(alarmTime_, value);
}

void TTMTask::SetReminderBeforeUnit(std::uint8_t value)
{
    Change(reminderBeforeUnit_, value);
}

void TTMTask::SetReminderBeforeValue(std::int32_t value)
{
    Change(reminderBeforeValue_, value);
}

void TTMTask::PriorityUp()
{
    // The priority steps by one and stops at prUrgent or prLowest.
    if (priority_ != prUrgent)
        SetPriority(static_cast<std::uint8_t>(priority_ + 1));
}

void TTMTask::PriorityDown()
{
    if (priority_ != prLowest)
        SetPriority(static_cast<std::uint8_t>(priority_ - 1));
}

TDateTime TTMTask::GetReminderBeforeSpan() const
{
    const double value = reminderBeforeValue_;
    // The span is in days. For example, 6 hours gives 6 / 24 = 0.25, and 2 weeks gives 14. An
    // unknown unit gives 0.
    switch (reminderBeforeUnit_) {
    case ruMinutes:
        return value / MinutesPerDay;
    case ruHours:
        return value / 24.0;
    case ruDays:
        return value;
    case ruWeeks:
        return value * 7.0;
    default:
        return 0;
    }
}

TDateTime TTMTask::GetNextAlarm() const
{
    // Zero means that no alarm is pending.
    return reminderEnabled_ && alarmTime_ > 0 ? alarmTime_ : 0;
}

void TTMTask::UpdateReminderTime()
{
    // The alarm is cleared first, so a disabled reminder or an unhandled kind leaves no alarm.
    SetAlarmTime(0);
    if (!reminderEnabled_)
        return;
    if (reminderKind_ == rmAt) {
        // The date part comes from reminderDate_ and the time of day from reminderTime_.
        SetAlarmTime(CombineDateTime(DateOf(reminderDate_), TimeOf(reminderTime_)));
    } else if (reminderKind_ == rmBefore && hasDueDate_) {
        // The due date used is remembered with the alarm. For example, due 10.5 with a 6-hour span
        // gives an alarm at 10.25.
        alarmDueDate_ = GetDueDate();
        SetAlarmTime(alarmDueDate_ - GetReminderBeforeSpan());
    }
}

bool TTMTask::CheckReminder(TDateTime now)
{
    // The reminder fires only when it is enabled, the task is not done, and an alarm is set at or
    // before now.
    if (!reminderEnabled_ || done_ || alarmTime_ == 0 || alarmTime_ > now)
        return false;
    // The fired reminder is consumed as an edit of its own: journaled at once, so that it does
    // not fire again after a crash.
    TTMEditScope edit(manager_->GetKernel(), "Reminder of '" + GetName() + "'");
    switch (reminderKind_) {
    case rmAt:
        SetAlarmTime(0);
        SetReminderEnabled(false);
        return true;
    case rmBefore:
        SetAlarmTime(0);
        // A recurring task keeps its reminder: the next alarm is set when it moves on.
        if (recurrenceKind_ == rkOnce)
            SetReminderEnabled(false);
        return true;
    default:
        return false;
    }
}

void TTMTask::Assign(const TTMTask& source)
{
    // One change brackets the whole copy, so the manager hears of the task once, before any field
    // moves.
    TFieldChange change(*this);
    CopyFields(source);
    // The copy gets the same resources (new assignments of its own).
    ITMAssignmentManager& assignments = manager_->GetKernel().GetAssignmentManager();
    std::vector<ITMResource*> resources;
    assignments.GetResourcesOfTask(&source, resources);
    // Each of the source's resources is assigned to this task as well.
    for (ITMResource* resource : resources)
        assignments.AssignResource(this, resource);
}

void TTMTask::TakeStoredFields(const TTMTask& source)
{
    TFieldChange change(*this);
    // Unlike Assign, this leaves resource assignments as they are.
    CopyFields(source);
}

void TTMTask::CopyFields(const TTMTask& source)
{
    // The name goes through its setter, and the rest are assigned directly: nothing is stamped,
    // and the modified date comes from the source.
    SetName(source.GetName());
    // Set unstamped, as the plain fields below are copied.
    ChangeRare(&TRareFields::URL, source.GetURL(), false);
    hasDueDate_ = source.hasDueDate_;
    reminderEnabled_ = source.reminderEnabled_;
    done_ = source.done_;
    reminderDate_ = source.reminderDate_;
    reminderTime_ = source.reminderTime_;
    dueDateValue_ = source.dueDateValue_;
    note_ = source.note_;
    noteRTF_ = source.noteRTF_;
    priority_ = source.priority_;
    category_ = source.category_;
    ChangeRare(&TRareFields::ReminderSoundFile, source.GetReminderSoundFile(), false);
    ChangeRare(&TRareFields::ReminderEMail, source.GetReminderEMail(), false);
    reminderShowMessage_ = source.reminderShowMessage_;
    reminderKind_ = source.reminderKind_;
    reminderBeforeUnit_ = source.reminderBeforeUnit_;
    reminderBeforeValue_ = source.reminderBeforeValue_;
    alarmTime_ = source.alarmTime_;
    alarmDueDate_ = source.alarmDueDate_;
    status_ = source.status_;
    complete_ = source.complete_;
    dateCreated_ = source.dateCreated_;
    dateOpened_ = source.dateOpened_;
    dateCompleted_ = source.dateCompleted_;
    dateModified_ = source.dateModified_;
    estimatedTime_ = source.estimatedTime_;
    actualTime_ = source.actualTime_;
    recurrenceKind_ = source.recurrenceKind_;
    lastRecurrenceKind_ = source.lastRecurrenceKind_;
    // The rules are copied rule by rule, so the two tasks share no rule objects.
    rules_.Assign(source.rules_);
}

} // namespace orlo
