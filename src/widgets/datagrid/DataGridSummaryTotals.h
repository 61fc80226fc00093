#pragma once

#include <cstdint>

// The running totals behind one summary cell (the footer's or a group's, for one column): rows
// come and go one at a time and the totals follow by the difference.
//
// Sums are kept exactly, in fixed point with 64 fractional bits: a double sum would depend on
// the order of the additions, so a total adjusted by many differences would drift away from
// the same rows summed afresh. Each value is cut to a multiple of 2^-64 and clamped to +-2^62
// (far beyond any duration, date or percentage the grid shows); within that the result is the
// exact sum of the values, rounded once to a double, in whatever order they came.

namespace orlo {

class SummarySum {
public:
    void add(double value) { total_ += fixed(value); }
    void remove(double value) { total_ -= fixed(value); }
    double value() const;

private:
    __extension__ typedef __int128 Wide; // -Wpedantic: a GCC and clang extension
    static Wide fixed(double value);
    Wide total_ = 0;
};

// Sum, number of values, minimum and maximum of the values of some rows. A minimum or maximum
// that leaves cannot be replaced from the totals alone: it is marked unknown and the owner
// finds it again over the rows when it is asked for.
struct SummaryTotals {
    SummarySum sum;
    std::int64_t values = 0;
    double min = 0;
    double max = 0;
    bool extremesKnown = true;

    void add(double value);
    void remove(double value);
};

} // namespace orlo
