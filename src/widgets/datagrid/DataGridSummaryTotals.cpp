/*
 * Implements the exact fixed-point sum and the running count, minimum and maximum behind each
 * summary cell.
 */
#include "widgets/datagrid/DataGridSummaryTotals.h"

#include <algorithm>
#include <cmath>

namespace orlo {

namespace {

constexpr int FractionBits = 64;
constexpr double Limit = 4611686018427387904.0; // 2^62

} // namespace

// Clamping to 2^62 before scaling by 2^64 keeps one value below 2^126, inside 128 bits. A value of
// 1.5 added and then removed cancels to exactly 0.
SummarySum::Wide SummarySum::fixed(double value)
{
    // Truncation toward zero: the same value always gives the same fixed-point number.
    return static_cast<Wide>(std::ldexp(std::clamp(value, -Limit, Limit), FractionBits));
}

double SummarySum::value() const
{
    return std::ldexp(static_cast<double>(total_), -FractionBits);
}

void SummaryTotals::add(double value)
{
    sum.add(value);
    if (values++ == 0) {
        min = max = value;
        extremesKnown = true;
    } else if (extremesKnown) {
        min = std::min(min, value);
        max = std::max(max, value);
    }
}

void SummaryTotals::remove(double value)
{
    sum.remove(value);
    if (--values == 0) {
        min = max = 0;
        extremesKnown = true;
    } else if (value <= min || value >= max) {
        extremesKnown = false;
    }
}

} // namespace orlo
