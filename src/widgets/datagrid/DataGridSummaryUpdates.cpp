// The summaries' row-level upkeep. Values are remembered per source row, so they follow the
// source's own row changes; which groups a row counts in follows the grouping proxy's row
// changes. Every shown row's remembered values are in the totals of the footer and of its
// groups, whichever of the two models' notices comes first.

#include "widgets/datagrid/DataGridSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

bool sameValue(double a, double b)
{
    // NaN never equals itself, so a change from none to none must be caught here, or it would
    // count as a change.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Roles whose change may change a summed value.
bool mayChangeValues(const QList<int>& roles)
{
    // An empty role list means every role may have changed.
    return roles.isEmpty() || roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole) ||
           roles.contains(DataGridRole::SummaryValue);
}

} // namespace

void DataGridSummaries::connectSource()
{
    QAbstractItemModel* source = proxy_.sourceModel();
    // When the old source was destroyed the QPointer reads null, so a null source with connections
    // still held goes on to drop them.
    if (source == source_ && (source || sourceConnections_.empty()))
        return;
    for (const auto& connection : sourceConnections_)
        disconnect(connection);
    sourceConnections_.clear();
    source_ = source;
    if (!source)
        return;
    // Resets, layout and column changes of the source reset the proxy, which forgets here.
    sourceConnections_ = {
        connect(source, &QAbstractItemModel::dataChanged, this, &DataGridSummaries::onSourceDataChanged),
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                &DataGridSummaries::onSourceRowsAboutToBeInserted),
        connect(source, &QAbstractItemModel::rowsRemoved, this, &DataGridSummaries::onSourceRowsRemoved),
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, &DataGridSummaries::onSourceRowsAboutToBeMoved),
    };
}

void DataGridSummaries::forget()
{
    // Clearing fresh_ makes every handler below skip its work until value() rebuilds everything
    // through recomputeAll.
    fresh_ = false;
    totals_.clear();
    values_.clear();
    movingRows_.clear();
}

void DataGridSummaries::sourceRowsUnder(const QModelIndex& index, std::vector<int>& rows) const
{
    // A group row stands for every source row under it and a data row for its own source row; an
    // index that is neither adds nothing.
    if (proxy_.isGroupRow(index)) {
        const std::span<const int> under = proxy_.rowsUnder(index);
        rows.insert(rows.end(), under.begin(), under.end());
    } else if (const int row = proxy_.sourceRow(index); row >= 0) {
        rows.push_back(row);
    }
}

void DataGridSummaries::applyRow(int sourceRow, int sign, bool read)
{
    // With nothing fresh there are no totals to adjust, and the next value() call counts from
    // scratch.
    if (!fresh_)
        return;
    const QModelIndex shown = proxy_.indexOfSourceRow(sourceRow);
    const QAbstractItemModel* source = proxy_.sourceModel();
    // Only rows the proxy shows count in the totals.
    if (!shown.isValid() || !source)
        return;
    const auto row = static_cast<std::size_t>(sourceRow);
    for (std::size_t summed = 0; summed < summed_.size(); ++summed) {
        std::vector<double>& values = values_[summed];
        if (row >= values.size()) {
            forget(); // out of step with the source: count again when next asked
            return;
        }
        // Insertions read fresh values. Removals and moves reuse the remembered ones, so exactly
        // what was added is taken away.
        if (read)
            values[row] = readValue(*source, sourceRow, summed_[summed]).value_or(NoValue);
    }
    auto apply = [&](const QString& path) {
        GroupTotals& totals = totalsOf(path);
        totals.rows += sign;
        for (std::size_t summed = 0; summed < summed_.size(); ++summed) {
            const double value = values_[summed][row];
            if (std::isnan(value))
                continue;
            if (sign > 0)
                totals.columns[summed].add(value);
            else
                totals.columns[summed].remove(value);
        }
        // The footer, path "", is kept even when it is empty.
        if (totals.rows <= 0 && !path.isEmpty())
            totals_.remove(path); // an emptied group; it starts afresh if it comes back
    };
    apply(QString());
    // Walking up the parents applies the row to its group at every nesting level.
    for (QModelIndex group = shown.parent(); group.isValid(); group = group.parent())
        apply(proxy_.groupPath(group));
}

// --- The proxy's rows: which groups a row counts in ---------------------------------------------

void DataGridSummaries::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (fresh_) {
        std::vector<int> rows;
        for (int row = first; row <= last; ++row)
            sourceRowsUnder(proxy_.index(row, 0, parent), rows);
        // Newly shown rows are read now, including rows that got NaN placeholders when the source
        // inserted them.
        for (int row : rows)
            applyRow(row, +1, true);
    }
    emit changed(); // counts change in any case
}

void DataGridSummaries::onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    // While about to be removed the rows are still in the proxy, so applyRow can still find their
    // groups and take their remembered values out.
    if (!fresh_)
        return;
    std::vector<int> rows;
    for (int row = first; row <= last; ++row)
        sourceRowsUnder(proxy_.index(row, 0, parent), rows);
    for (int row : rows)
        applyRow(row, -1, false);
}

void DataGridSummaries::onRowsAboutToBeMoved(const QModelIndex& parent, int first, int last)
{
    // Cleared even when not fresh, so onRowsMoved never adds back rows of an earlier move.
    movingRows_.clear();
    if (!fresh_)
        return;
    for (int row = first; row <= last; ++row)
        sourceRowsUnder(proxy_.index(row, 0, parent), movingRows_);
    for (int row : movingRows_)
        applyRow(row, -1, false);
}

void DataGridSummaries::onRowsMoved()
{
    // The same source rows are added back, now under the groups the move put them in.
    if (fresh_)
        for (int row : movingRows_)
            applyRow(row, +1, false);
    movingRows_.clear();
    emit changed();
}

// --- The source's rows: their values and their numbers -------------------------------------------

void DataGridSummaries::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                            const QList<int>& roles)
{
    // Only top-level source rows are tracked, so changes under a nested parent are ignored.
    if (!fresh_ || !topLeft.isValid() || topLeft.parent().isValid() || !mayChangeValues(roles))
        return;
    const QAbstractItemModel* source = proxy_.sourceModel();
    const auto begin = std::lower_bound(summed_.begin(), summed_.end(), topLeft.column());
    // The bounds pick the summed columns inside the changed range: with summed_ = [2, 7, 9] and
    // columns 3 to 8 changed, only column 7 is read again.
    const auto end = std::upper_bound(begin, summed_.end(), bottomRight.column());
    if (begin == end || !source)
        return; // no summed column among those changed
    bool changedAny = false;
    for (int sourceRow = topLeft.row(); sourceRow <= bottomRight.row(); ++sourceRow) {
        const QModelIndex shown = proxy_.indexOfSourceRow(sourceRow);
        if (!shown.isValid())
            continue; // read when it is shown
        const auto row = static_cast<std::size_t>(sourceRow);
        for (auto column = begin; column != end; ++column) {
            const auto summed = static_cast<std::size_t>(column - summed_.begin());
            std::vector<double>& values = values_[summed];
            if (row >= values.size()) {
                invalidate();
                return;
            }
            const double value = readValue(*source, sourceRow, *column).value_or(NoValue);
            const double old = values[row];
            if (sameValue(value, old))
                continue;
            values[row] = value;
            // The old and new values are each taken out or put in only when they are not none, in
            // the footer and in every enclosing group.
            auto adjust = [&](const QString& path) {
                SummaryTotals& totals = totalsOf(path).columns[summed];
                if (!std::isnan(old))
                    totals.remove(old);
                if (!std::isnan(value))
                    totals.add(value);
            };
            adjust(QString());
            for (QModelIndex group = shown.parent(); group.isValid(); group = group.parent())
                adjust(proxy_.groupPath(group));
            changedAny = true;
        }
    }
    if (changedAny)
        emit changed();
}

void DataGridSummaries::onSourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last)
{
    if (!fresh_ || parent.isValid())
        return;
    for (std::vector<double>& values : values_) {
        // first may equal the size, which is an append, but not exceed it; beyond that the cache
        // is out of step and is dropped.
        if (static_cast<std::size_t>(first) > values.size()) {
            forget();
            return;
        }
        // NaN placeholders move later rows to their new numbers; the real values are read when the
        // proxy reports the rows as shown.
        values.insert(values.begin() + first, static_cast<std::size_t>(last - first + 1), NoValue);
    }
}

void DataGridSummaries::onSourceRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (!fresh_ || parent.isValid())
        return;
    for (std::vector<double>& values : values_) {
        if (static_cast<std::size_t>(last) >= values.size()) {
            forget();
            return;
        }
        // Erasing shifts later rows down to their new source numbers.
        values.erase(values.begin() + first, values.begin() + last + 1);
    }
}

void DataGridSummaries::onSourceRowsAboutToBeMoved(const QModelIndex& parent, int first, int last,
                                                   const QModelIndex& destination, int row)
{
    // Renumbered before the proxy places the moved rows, which it does once they have moved.
    if (!fresh_ || parent.isValid() || destination.isValid())
        return;
    for (std::vector<double>& values : values_) {
        // Example: with values [a, b, c, d, e], moving rows 1 to 2 before row 4 rotates them to
        // [a, d, b, c, e], and moving row 3 before row 0 gives [d, a, b, c, e].
        if (static_cast<std::size_t>(std::max(last + 1, row)) > values.size()) {
            forget();
            return;
        }
        const auto at = values.begin();
        if (row > last)
            std::rotate(at + first, at + last + 1, at + row);
        else if (row < first)
            std::rotate(at + row, at + first, at + last + 1);
    }
}

} // namespace orlo
