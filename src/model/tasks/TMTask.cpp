#include "model/tasks/TMTask.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "model/core/TMContract.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/recurrence/TMRecurrenceDates.h"
#include "model/resources/ITMResource.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskList.h"
#include "model/tasks/TMTaskReadingTime.h"

namespace orlo {
namespace {

constexpr std::uint64_t Bytes(std::uint8_t byte)
{
    return 0x0101010101010101u * byte;
}

constexpr std::uint64_t HighBits = Bytes(0x80);

// The bytes of `word` that are no upper-case hexadecimal digit, as their high bit. A byte below
// 0x80 is in [lo, hi] when adding 0x80 - lo sets its high bit and adding 0x7F - hi does not (no
// carry reaches the next byte); a byte of 0x80 or more is none.
[[gnu::always_inline]] inline std::uint64_t NoUpperHex(std::uint64_t word)
{
    const std::uint64_t digit = (word + Bytes(0x80 - '0')) & ~(word + Bytes(0x7F - '9'));
    const std::uint64_t letter = (word + Bytes(0x80 - 'A')) & ~(word + Bytes(0x7F - 'F'));
    return (~(digit | letter) | word) & HighBits;
}

// Eight upper-case hexadecimal digits as their value, the first digit the highest.
[[gnu::always_inline]] inline std::uint32_t EightDigits(std::uint64_t word)
{
    // '0'..'9' are 0x30..0x39 and 'A'..'F' 0x41..0x46: the low four bits, plus nine for a letter.
    std::uint64_t value = (word & Bytes(0x0F)) + ((word >> 6) & Bytes(1)) * 9;
    // Pairs into bytes, bytes into a number whose first byte was the first pair.
    value = ((value << 4) | (value >> 8)) & 0x00FF00FF00FF00FFu;
    value = (value | (value >> 8)) & 0x0000FFFF0000FFFFu;
    value = (value | (value >> 16)) & 0xFFFFFFFFu;
    return __builtin_bswap32(static_cast<std::uint32_t>(value));
}

std::uint64_t Load8(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::uint64_t Load4And4(const char* first, const char* second)
{
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, first, sizeof low);
    std::memcpy(&high, second, sizeof high);
    return static_cast<std::uint64_t>(high) << 32 | low;
}

// The identity whose stored form (upper-case digits, as written) `text` is, its 32 digits
// taken eight at a time; none for any other text, which TGUID::Parse then decides on.
std::optional<TGUID> ParseStoredForm(std::string_view text)
{
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return std::nullopt;
    const char* at = text.data();
    const std::uint64_t words[] = {Load8(at + 1), Load4And4(at + 10, at + 15), Load4And4(at + 20, at + 25),
                                   Load8(at + 29)};
    if ((NoUpperHex(words[0]) | NoUpperHex(words[1]) | NoUpperHex(words[2]) | NoUpperHex(words[3])) != 0)
        return std::nullopt;
    TGUID id;
    id.Data1 = EightDigits(words[0]);
    const std::uint32_t second = EightDigits(words[1]);
    id.Data2 = static_cast<std::uint16_t>(second >> 16);
    id.Data3 = static_cast<std::uint16_t>(second);
    const std::uint32_t third = EightDigits(words[2]);
    const std::uint32_t fourth = EightDigits(words[3]);
    for (std::size_t i = 0; i < 4; ++i) {
        id.Data4[i] = static_cast<std::uint8_t>(third >> (24 - 8 * i));
        id.Data4[4 + i] = static_cast<std::uint8_t>(fourth >> (24 - 8 * i));
    }
    return id;
}

} // namespace

TTMTask::TTMTask(ITMTaskManager& manager, TTMTaskList* ownerList) : manager_(&manager), ownerList_(ownerList)
{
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
    static const TRareFields none;
    return rare_ != nullptr ? *rare_ : none;
}

TTMTask::TRareFields& TTMTask::RareForWriting()
{
    if (rare_ == nullptr)
        rare_ = std::make_unique<TRareFields>();
    return *rare_;
}

void TTMTask::ChangeRare(std::string TRareFields::*field, const std::string& value, bool stamp)
{
    if (Rare().*field == value)
        return;
    RareForWriting().*field = value;
    if (stamp)
        Stamp();
}

void TTMTask::SetNotifyText1(const std::string& value)
{
    ChangeRare(&TRareFields::NotifyText1, value, false);
}

void TTMTask::SetNotifyText2(const std::string& value)
{
    ChangeRare(&TRareFields::NotifyText2, value, false);
}

void TTMTask::SetIDString(const std::string& text)
{
    // Read identities are in the stored form: that is parsed a word at a time.
    std::optional<TGUID> id = ParseStoredForm(text);
    if (!id)
        id = TGUID::Parse(text);
    if (id && *id == GetID())
        return;
    const TGUID old = GetID();
    // As the base item does: text that is no identity gives a fresh one.
    SetID(id ? *id : TGUID::Generate());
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
    return rule != nullptr ? rule->GetFirstOccurrence() : dueDateValue_;
}

void TTMTask::SetDueDate(TDateTime value)
{
    ITMRecurrenceRule* once = rules_.FindByKind(rkOnce);
    const bool recurs = recurrenceKind_ != rkOnce;
    if (value == dueDateValue_ && (recurs || once == nullptr || value == once->GetStart()))
        return;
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
    if (recurrenceKind_ == rkOnce || !value) {
        done_ = value;
        if (value) {
            SetComplete(100);
            dateCompleted_ = Now();
            SetReminderEnabled(false);
            if (!IsDoneStatus(status_))
                SetStatus(tsOk);
        } else {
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
    if ((value == tsOpen || value == tsOk) && status_ == tsCreated)
        dateOpened_ = Now();
    status_ = value;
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
    Stamp();
}

void TTMTask::SetRecurrenceKind(std::uint8_t value)
{
    if (value == recurrenceKind_)
        return;
    recurrenceKind_ = value;
    if (value != rkOnce)
        SetDone(false);
}

void TTMTask::SetRecurrenceRules(const ITMRecurrenceRuleList& value)
{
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
    return reminderEnabled_ && alarmTime_ > 0 ? alarmTime_ : 0;
}

void TTMTask::UpdateReminderTime()
{
    SetAlarmTime(0);
    if (!reminderEnabled_)
        return;
    if (reminderKind_ == rmAt) {
        SetAlarmTime(CombineDateTime(DateOf(reminderDate_), TimeOf(reminderTime_)));
    } else if (reminderKind_ == rmBefore && hasDueDate_) {
        alarmDueDate_ = GetDueDate();
        SetAlarmTime(alarmDueDate_ - GetReminderBeforeSpan());
    }
}

bool TTMTask::CheckReminder(TDateTime now)
{
    if (!reminderEnabled_ || done_ || alarmTime_ == 0 || alarmTime_ > now)
        return false;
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
    rules_.Assign(source.rules_);
    // The copy gets the same resources (new assignments of its own).
    ITMAssignmentManager& assignments = manager_->GetKernel().GetAssignmentManager();
    std::vector<ITMResource*> resources;
    assignments.GetResourcesOfTask(&source, resources);
    for (ITMResource* resource : resources)
        assignments.AssignResource(this, resource);
}

} // namespace orlo
