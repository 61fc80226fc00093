/*
 * Turns task enumeration values into display names and day spans into duration text. Values
 * outside a table, and spans that cannot be shown, give an empty string.
 */
#include "model/tasks/TMTaskTypes.h"

#include <cmath>

#include "model/core/TMDateTime.h"

namespace orlo {
namespace {

template <std::size_t N>
std::string NameOf(const char* const (&names)[N], unsigned value)
{
    // Values past the end of the table give "".
    return value < N ? names[value] : "";
}

// Beyond this many days a span is no duration anyone entered (a damaged file).
constexpr double MaxDurationDays = 1e12;

} // namespace

std::string PriorityText(std::uint8_t priority)
{
    static constexpr const char* names[] = {"Lowest", "Low", "Normal", "High", "Highest", "Urgent"};
    // The top bit is dropped before the lookup: 131 gives "High", as 3 does.
    return NameOf(names, priority % 128u);
}

std::string StatusText(std::uint8_t status)
{
    static constexpr const char* names[] = {"Created", "Open", "Waiting", "Put On Hold", "Cancelled", "Ok"};
    return NameOf(names, status % 128u);
}

std::string ReminderUnitText(std::uint8_t unit)
{
    static constexpr const char* names[] = {"Minutes", "Hours", "Days", "Weeks"};
    return NameOf(names, unit);
}

std::string FormatDuration(std::uint8_t format, double span)
{
    // Non-finite spans, spans beyond the day limit and formats above dfDaysHours give "".
    if (!std::isfinite(span) || std::fabs(span) > MaxDurationDays || format > dfDaysHours)
        return "";
    std::string text;
    // The sign is written once, and the rest is formatted from the magnitude: -0.5 in hours and
    // minutes gives "-12h 0m".
    if (span < 0) {
        text = "-";
        span = -span;
    }
    const auto days = static_cast<long long>(std::trunc(span));
    const TTimeParts time = DecodeTime(span - std::trunc(span));
    switch (format) {
    case dfDaysHoursMinutes:
        // Zero days and zero hours are left out, but the minutes always appear: 1.5 days gives "1d
        // 12h 0m".
        if (days > 0)
            text += std::to_string(days) + "d";
        if (time.Hour >= 1)
            text += " " + std::to_string(time.Hour) + "h";
        text += " " + std::to_string(time.Minute) + "m";
        break;
    case dfHoursMinutes:
        text += std::to_string(days * 24 + time.Hour) + "h " + std::to_string(time.Minute) + "m";
        break;
    default: {
        // Adding half an hour (1/48 of a day) rounds to the nearest hour: 0.98 days (23.52 h)
        // becomes 1.0008, which is "1d 0h".
        const double rounded = span + 1.0 / 48.0;
        const TTimeParts roundedTime = DecodeTime(rounded - std::trunc(rounded));
        text +=
            std::to_string(static_cast<long long>(std::trunc(rounded))) + "d " + std::to_string(roundedTime.Hour) + "h";
        break;
    }
    }
    return text;
}

} // namespace orlo
