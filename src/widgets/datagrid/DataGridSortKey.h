#pragma once

#include <QString>
#include <QVariant>

// A cell value reduced to something cheap to compare, so that sorting and grouping a hundred
// thousand rows compares plain numbers and strings rather than variants. Null values come
// first; numbers, dates and times compare by value; texts compare ignoring case, as the grid's
// data comparison does; values of different kinds order by kind.

namespace orlo {

struct DataGridSortKey {
    enum Kind : unsigned char { Null = 0, Number = 1, Text = 2 };
    Kind kind = Null;
    double number = 0;
    QString text;

    static DataGridSortKey fromVariant(const QVariant& value);
};

// <0, 0, >0 as with strcmp.
int compareSortKeys(const DataGridSortKey& a, const DataGridSortKey& b);

inline bool operator==(const DataGridSortKey& a, const DataGridSortKey& b)
{
    return compareSortKeys(a, b) == 0;
}

} // namespace orlo
