#pragma once

#include <cstdint>

#include "model/core/TMServices.h"

namespace orlo {

// The relative periods of date conditions, by index: 0 yesterday, 1 today, 2 tomorrow,
// 3 last week, 4 last month, 5 last year, 6 this week, 7 this month, 8 this year, 9 next
// week, 10 next month, 11 next year. Weeks run Monday to Sunday.
enum TTMRelativePeriod : std::uint8_t {
    rpYesterday,
    rpToday,
    rpTomorrow,
    rpLastWeek,
    rpLastMonth,
    rpLastYear,
    rpThisWeek,
    rpThisMonth,
    rpThisYear,
    rpNextWeek,
    rpNextMonth,
    rpNextYear,
};

// From the first moment of the first day to the last millisecond of the last day.
struct TTMPeriod {
    TDateTime Start = 0;
    TDateTime End = 0;
};

// The period of `relative` around `today`; an unknown index gives no period (both bounds 0).
TTMPeriod RelativePeriod(int relative, TDateTime today);

} // namespace orlo
