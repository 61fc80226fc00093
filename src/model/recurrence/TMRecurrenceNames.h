#pragma once

#include <cstdint>
#include <string>

// The fixed names the rule descriptions use (not taken from the locale), and the sets of a
// rule as bit masks: member n is bit n - 1.

namespace orlo {

constexpr std::uint16_t AllMonths = 0x0FFF; // January .. December
constexpr std::uint8_t AllDaysOfWeek = 0x7F; // Monday .. Sunday
constexpr std::uint8_t AllWeeksOfMonth = 0x1F; // 1st, 2nd, 3rd, 4th, Last
constexpr int LastWeekOfMonth = 5;

constexpr std::uint32_t MemberBit(int member)
{
    return member >= 1 && member <= 32 ? 1u << (member - 1) : 0u;
}
constexpr bool HasMember(std::uint32_t set, int member)
{
    return (set & MemberBit(member)) != 0;
}

const char* MonthName(int month); // 1..12
const char* DayName(int isoDay); // 1 = Monday .. 7 = Sunday
const char* WeekOfMonthName(int week); // 1..5

// " a, b, c": for every member in ascending order a blank, its name and a comma, without the
// final comma; empty for an empty set.
std::string MonthList(std::uint16_t months);
std::string DayList(std::uint8_t days);
std::string WeekOfMonthList(std::uint8_t weeks);

} // namespace orlo
