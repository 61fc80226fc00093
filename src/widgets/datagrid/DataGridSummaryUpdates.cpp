// The summaries' row-level upkeep. Values are remembered per source row, so they follow the
// source's own row changes; which groups a row counts in follows the grouping proxy's row
// changes. Every shown row's remembered values are in the totals of the footer and of its
// groups, whichever of the two models' notices comes first.

#include "widgets/TaskGridSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "widgets/TaskGridRoles.h"
#include "widgets/TaskGroupingProxy.h"

namespace orlo {

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

bool sameValue(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Roles whose change may change a summed value.
bool mayChangeValues(const QList<int>& roles)
{
    return roles.isEmpty() || roles.contains(Qt::EditRole) || roles.contains(Qt::DisplayRole)
        || roles.contains(TaskGridRole::SummaryValue);
}

} // namespace

void TaskGridSummaries::connectSource()
{
    QAbstractItemModel* source = m_proxy.sourceModel();
    if (source == m_source && (source || m_sourceConnections.empty()))
        return;
    for (const auto& connection : m_sourceConnections)
        disconnect(connection);
    m_sourceConnections.clear();
    m_source = source;
    if (!source)
        return;
    // Resets, layout and column changes of the source reset the proxy, which forgets here.
    m_sourceConnections = {
        connect(source, &QAbstractItemModel::dataChanged, this, &TaskGridSummaries::onSourceDataChanged),
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                &TaskGridSummaries::onSourceRowsAboutToBeInserted),
        connect(source, &QAbstractItemModel::rowsRemoved, this, &TaskGridSummaries::onSourceRowsRemoved),
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, &TaskGridSummaries::onSourceRowsAboutToBeMoved),
    };
}

void TaskGridSummaries::forget()
{
    m_fresh = false;
    m_totals.clear();
    m_values.clear();
    m_movingRows.clear();
}

void TaskGridSummaries::sourceRowsUnder(const QModelIndex& index, std::vector<int>& rows) const
{
    if (m_proxy.isGroupRow(index)) {
        const std::span<const int> under = m_proxy.rowsUnder(index);
        rows.insert(rows.end(), under.begin(), under.end());
    } else if (const int row = m_proxy.sourceRow(index); row >= 0) {
        rows.push_back(row);
    }
}

void TaskGridSummaries::applyRow(int sourceRow, int sign, bool read)
{
    if (!m_fresh)
        return;
    const QModelIndex shown = m_proxy.indexOfSourceRow(sourceRow);
    const QAbstractItemModel* source = m_proxy.sourceModel();
    if (!shown.isValid() || !source)
        return;
    const auto row = static_cast<std::size_t>(sourceRow);
    for (std::size_t summed = 0; summed < m_summed.size(); ++summed) {
        std::vector<double>& values = m_values[summed];
        if (row >= values.size()) {
            forget(); // out of step with the source: count again when next asked
            return;
        }
        if (read)
            values[row] = readValue(*source, sourceRow, m_summed[summed]).value_or(NoValue);
    }
    auto apply = [&](const QString& path) {
        GroupTotals& totals = totalsOf(path);
        totals.rows += sign;
        for (std::size_t summed = 0; summed < m_summed.size(); ++summed) {
            const double value = m_values[summed][row];
            if (std::isnan(value))
                continue;
            if (sign > 0)
                totals.columns[summed].add(value);
            else
                totals.columns[summed].remove(value);
        }
        if (totals.rows <= 0 && !path.isEmpty())
            m_totals.remove(path); // an emptied group; it starts afresh if it comes back
    };
    apply(QString());
    for (QModelIndex group = shown.parent(); group.isValid(); group = group.parent())
        apply(m_proxy.groupPath(group));
}

// --- The proxy's rows: which groups a row counts in ---------------------------------------------

void TaskGridSummaries::onRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (m_fresh) {
        std::vector<int> rows;
        for (int row = first; row <= last; ++row)
            sourceRowsUnder(m_proxy.index(row, 0, parent), rows);
        for (int row : rows)
            applyRow(row, +1, true);
    }
    emit changed(); // counts change in any case
}

void TaskGridSummaries::onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (!m_fresh)
        return;
    std::vector<int> rows;
    for (int row = first; row <= last; ++row)
        sourceRowsUnder(m_proxy.index(row, 0, parent), rows);
    for (int row : rows)
        applyRow(row, -1, false);
}

void TaskGridSummaries::onRowsAboutToBeMoved(const QModelIndex& parent, int first, int last)
{
    m_movingRows.clear();
    if (!m_fresh)
        return;
    for (int row = first; row <= last; ++row)
        sourceRowsUnder(m_proxy.index(row, 0, parent), m_movingRows);
    for (int row : m_movingRows)
        applyRow(row, -1, false);
}

void TaskGridSummaries::onRowsMoved()
{
    if (m_fresh)
        for (int row : m_movingRows)
            applyRow(row, +1, false);
    m_movingRows.clear();
    emit changed();
}

// --- The source's rows: their values and their numbers -------------------------------------------

void TaskGridSummaries::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                            const QList<int>& roles)
{
    if (!m_fresh || !topLeft.isValid() || topLeft.parent().isValid() || !mayChangeValues(roles))
        return;
    const QAbstractItemModel* source = m_proxy.sourceModel();
    const auto begin = std::lower_bound(m_summed.begin(), m_summed.end(), topLeft.column());
    const auto end = std::upper_bound(begin, m_summed.end(), bottomRight.column());
    if (begin == end || !source)
        return; // no summed column among those changed
    bool changedAny = false;
    for (int sourceRow = topLeft.row(); sourceRow <= bottomRight.row(); ++sourceRow) {
        const QModelIndex shown = m_proxy.indexOfSourceRow(sourceRow);
        if (!shown.isValid())
            continue; // read when it is shown
        const auto row = static_cast<std::size_t>(sourceRow);
        for (auto column = begin; column != end; ++column) {
            const auto summed = static_cast<std::size_t>(column - m_summed.begin());
            std::vector<double>& values = m_values[summed];
            if (row >= values.size()) {
                invalidate();
                return;
            }
            const double value = readValue(*source, sourceRow, *column).value_or(NoValue);
            const double old = values[row];
            if (sameValue(value, old))
                continue;
            values[row] = value;
            auto adjust = [&](const QString& path) {
                SummaryTotals& totals = totalsOf(path).columns[summed];
                if (!std::isnan(old))
                    totals.remove(old);
                if (!std::isnan(value))
                    totals.add(value);
            };
            adjust(QString());
            for (QModelIndex group = shown.parent(); group.isValid(); group = group.parent())
                adjust(m_proxy.groupPath(group));
            changedAny = true;
        }
    }
    if (changedAny)
        emit changed();
}

void TaskGridSummaries::onSourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last)
{
    if (!m_fresh || parent.isValid())
        return;
    for (std::vector<double>& values : m_values) {
        if (static_cast<std::size_t>(first) > values.size()) {
            forget();
            return;
        }
        values.insert(values.begin() + first, static_cast<std::size_t>(last - first + 1), NoValue);
    }
}

void TaskGridSummaries::onSourceRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (!m_fresh || parent.isValid())
        return;
    for (std::vector<double>& values : m_values) {
        if (static_cast<std::size_t>(last) >= values.size()) {
            forget();
            return;
        }
        values.erase(values.begin() + first, values.begin() + last + 1);
    }
}

void TaskGridSummaries::onSourceRowsAboutToBeMoved(const QModelIndex& parent, int first, int last,
                                                   const QModelIndex& destination, int row)
{
    // Renumbered before the proxy places the moved rows, which it does once they have moved.
    if (!m_fresh || parent.isValid() || destination.isValid())
        return;
    for (std::vector<double>& values : m_values) {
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
