#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The text form of a duration kept in whole minutes: "90" reads as 90 minutes and is written
// "1.5 hours". Pure functions, so that the duration box and its tests share one definition.

namespace orlo {

struct TDurationPreset {
    const char* Text;
    std::int32_t Minutes;
};

// The entries of the duration box's drop-down list, shortest first.
const std::array<TDurationPreset, 25>& DurationPresets();

// "1 week", "2.5 days", "1.5 hours", "61 minutes": the largest unit that writes the duration
// with few decimals (weeks whole, days to two decimals, hours to one), else minutes. The
// decimals use `decimalPoint`. A negative count is written as 0 minutes.
QString DurationText(std::int32_t minutes, QChar decimalPoint = QLatin1Char('.'));

// Reads a typed duration: a number alone is minutes; a number followed by a unit ("m", "h",
// "d", "w", or the unit's word, singular or plural, any case) is that many units; any other
// word after the number counts as minutes. `decimalPoint` is read as "." as well. The result
// is rounded to whole minutes with the sign dropped. No value when no number starts the text
// or when the result does not fit into 32 bits.
std::optional<std::int32_t> ParseDuration(const QString& text, QChar decimalPoint = QLatin1Char('.'));

// The index of the preset nearest to `minutes`; the earlier one when two are equally near.
int NearestDurationPreset(std::int32_t minutes);

} // namespace orlo
