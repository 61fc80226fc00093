#pragma once

#include <QString>
#include <QVariant>

#include <vector>

// What the grid asks of whoever owns the filtering (the task view controller) for the columns
// that carry a filter button: the entries of the drop-down, and what to do with the user's
// choice. The grid itself filters nothing by these choices; the handler changes its filter and
// refreshes the grid.

namespace orlo {

struct DataGridFilterValue {
    QVariant value;
    QString text;
};

class ITaskGridFilterHandler {
public:
    virtual ~ITaskGridFilterHandler() = default;
    // Fills the drop-down of the column (the list arrives empty).
    virtual void GetFilterValues(int column, std::vector<DataGridFilterValue>& values) = 0;
    // The user picked an entry of the column's drop-down.
    virtual void UserFiltering(int column, const QVariant& value, const QString& displayText) = 0;
    // Whether the column's filter currently holds a choice (its filter button is marked).
    virtual bool IsColumnFiltered(int column) const
    {
        (void)column;
        return false;
    }
};

} // namespace orlo
