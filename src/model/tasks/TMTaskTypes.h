#pragma once

#include <cstdint>
#include <string>

#include "model/core/TMServices.h"

// The enumerations every view, export and filter shares, with their display texts, and the
// duration text of estimated, actual and remaining time.

namespace orlo {

enum TTMPriority : std::uint8_t {
    prLowest = 0,
    prLow = 1,
    prNormal = 2,
    prHigh = 3,
    prHighest = 4,
    prUrgent = 5,
};

enum TTMStatus : std::uint8_t {
    tsCreated = 0,
    tsOpen = 1,
    tsWaiting = 2,
    tsPutOnHold = 3,
    tsCancelled = 4, // counts as done
    tsOk = 5, // completed
};

enum TTMReminderKind : std::uint8_t {
    rmAt = 0, // at a fixed date and time
    rmBefore = 1, // a span before the due date
};

enum TTMReminderUnit : std::uint8_t {
    ruMinutes = 0,
    ruHours = 1,
    ruDays = 2,
    ruWeeks = 3,
};

enum TTMDurationFormat : std::uint8_t {
    dfDaysHoursMinutes = 0, // 2d 5h 30m
    dfHoursMinutes = 1, // 53h 30m
    dfDaysHours = 2, // 2d 5h (rounded to the hour)
};

// The task flags, also the indicator image of a row.
enum TTMTaskFlag : std::uint8_t {
    tfNote = 1,
    tfAlarm = 2,
    tfRecurrence = 4,
    tfLink = 8,
};

inline bool IsDoneStatus(std::uint8_t status)
{
    return status == tsCancelled || status == tsOk;
}

// Looked up with the value modulo 128; a value without a name gives an empty text.
std::string PriorityText(std::uint8_t priority);
std::string StatusText(std::uint8_t status);
std::string ReminderUnitText(std::uint8_t unit);

// A span of days as text in one of the duration formats; negative spans get a leading "-".
// Empty for an unknown format or a span that is not a finite number of days.
std::string FormatDuration(std::uint8_t format, double span);

} // namespace orlo
