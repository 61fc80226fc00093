#pragma once

#include <string>

#include "model/TMDateTime.h"

namespace orlo::test {

inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second);
}

// Moments compared as text, so that a failure shows the dates.
inline std::string Text(TDateTime value)
{
    return value == 0 ? std::string("no date") : FormatIsoDateTime(value);
}

} // namespace orlo::test
