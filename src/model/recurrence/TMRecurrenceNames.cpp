/*
 * Maps month, ISO weekday and week-of-month numbers to fixed English names, and joins the members
 * of a bit set into one list. The three list functions share NameList, each passing its own name
 * lookup and member count.
 */
#include "model/recurrence/TMRecurrenceNames.h"

namespace orlo {
namespace {

constexpr const char* MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
constexpr const char* DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr const char* WeekNames[] = {"1st", "2nd", "3rd", "4th", "Last"};

// Tests members 1..count and ignores any bits above count. Example: days 0b101 builds " Monday,
// Wednesday," and then drops the final comma.
std::string NameList(std::uint32_t set, int count, const char* (*name)(int))
{
    std::string text;
    for (int member = 1; member <= count; ++member) {
        if (HasMember(set, member)) {
            text += ' ';
            text += name(member);
            text += ',';
        }
    }
    // Removes only the trailing comma; the leading blank stays.
    if (!text.empty())
        text.pop_back();
    return text;
}

} // namespace

// Out of range gives an empty string, never null.
const char* MonthName(int month)
{
    return month >= 1 && month <= 12 ? MonthNames[month - 1] : "";
}

const char* DayName(int isoDay)
{
    return isoDay >= 1 && isoDay <= 7 ? DayNames[isoDay - 1] : "";
}

const char* WeekOfMonthName(int week)
{
    return week >= 1 && week <= 5 ? WeekNames[week - 1] : "";
}

std::string MonthList(std::uint16_t months)
{
    return NameList(months, 12, MonthName);
}

std::string DayList(std::uint8_t days)
{
    return NameList(days, 7, DayName);
}

std::string WeekOfMonthList(std::uint8_t weeks)
{
    return NameList(weeks, 5, WeekOfMonthName);
}

} // namespace orlo
