// The texts and derived values of a task that views, filters and exports show.

#include <cmath>
#include <cstdio>
#include <limits>

#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTask.h"

namespace orlo {

std::string TTMTask::CheckpointText(TDateTime value) const
{
    // Formats a date as the locale's short date followed by " HH:MM". The 8-byte buffer holds "
    // 23:59" and its terminator.
    const TTimeParts time = DecodeTime(value);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, " %02d:%02d", time.Hour, time.Minute);
    return Services().Locale.ShortDate(value) + buffer;
}

int TTMTask::GetDaysLeft() const
{
    // The floor rounds toward earlier days, so a difference of -0.3 days counts as -1.
    const double days = std::floor(GetDueDate() - Services().Clock.Today());
    // A due date no calendar holds (a damaged file) must not overflow the count.
    constexpr double limit = std::numeric_limits<int>::max();
    // NaN fails both comparisons and becomes int's maximum, as do values too large for an int;
    // values too small become the negative maximum.
    if (!(days > -limit && days < limit))
        return days < 0 ? -std::numeric_limits<int>::max() : std::numeric_limits<int>::max();
    return static_cast<int>(days);
}

TDateTime TTMTask::GetTimeLeft() const
{
    // Negative once the due time has passed.
    return GetDueDate() - Now();
}

std::string TTMTask::GetTimeLeftText() const
{
    // Always shown in days, hours and minutes, whatever duration format the manager holds.
    return hasDueDate_ ? FormatDuration(dfDaysHoursMinutes, GetTimeLeft()) : "";
}

std::string TTMTask::GetAlarmText() const
{
    return reminderEnabled_ ? Services().Locale.DateTime(GetNextAlarm()) : "";
}

std::string TTMTask::GetDateCreatedText() const
{
    return CheckpointText(dateCreated_);
}

std::string TTMTask::GetDateCompletedText() const
{
    return done_ ? CheckpointText(dateCompleted_) : "";
}

std::string TTMTask::GetDateModifiedText() const
{
    return CheckpointText(dateModified_);
}

std::string TTMTask::GetDateOpenedText() const
{
    // An opened date is shown only once the status has moved past tsCreated.
    return status_ != tsCreated ? CheckpointText(dateOpened_) : "";
}

std::string TTMTask::GetStatusText() const
{
    return StatusText(status_);
}

std::string TTMTask::GetCompleteText() const
{
    return std::to_string(complete_) + " %";
}

std::string TTMTask::GetDaysLeftText() const
{
    return hasDueDate_ ? std::to_string(GetDaysLeft()) : "";
}

std::string TTMTask::GetDueDateText() const
{
    return hasDueDate_ ? Services().Locale.DateTime(GetDueDate()) : "";
}

std::string TTMTask::GetPriorityText() const
{
    return PriorityText(priority_);
}

std::uint8_t TTMTask::GetFlags() const
{
    std::uint8_t flags = 0;
    if (!note_.empty())
        flags |= tfNote;
    if (reminderEnabled_)
        flags |= tfAlarm;
    // The recurrence flag needs a due date as well as a recurrence kind other than rkOnce.
    if (hasDueDate_ && recurrenceKind_ != rkOnce)
        flags |= tfRecurrence;
    if (!GetURL().empty())
        flags |= tfLink;
    return flags;
}

std::string TTMTask::GetFlagsText() const
{
    std::string text;
    if (!note_.empty())
        text += "Note;";
    if (reminderEnabled_)
        text += "Alarm;";
    if (recurrenceKind_ != rkOnce)
        text += "Recurrence;";
    if (!GetURL().empty())
        text += "Link;";
    return text;
}

std::string TTMTask::GetEstimatedTimeText() const
{
    // Uses the manager's current duration format, so changing it changes every task's text.
    return FormatDuration(manager_->GetDurationFormat(), estimatedTime_);
}

std::string TTMTask::GetActualTimeText() const
{
    return FormatDuration(manager_->GetDurationFormat(), actualTime_);
}

} // namespace orlo
