/*
 * Computes footer and group summaries over the grouping proxy's shown rows. Setting a kind
 * rebuilds summed_, the sorted columns whose kind needs values, and drops all cached state. The
 * next value() call then has recomputeAll read each summed column per source row into values_ and
 * add the values into one GroupTotals per group path, with "" for the footer. Between rebuilds,
 * the proxy signals connected here and the source handlers adjust those totals, while resets and
 * layout changes forget them.
 */
#include "widgets/datagrid/DataGridSummary.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

bool needsValues(DataGridSummaryKind kind)
{
    return kind != DataGridSummaryKind::None && kind != DataGridSummaryKind::Count;
}

} // namespace

DataGridSummaries::DataGridSummaries(GroupingProxy& proxy, QObject* parent) : QObject(parent), proxy_(proxy)
{
    // Before a reset or layout change the cached rows and totals no longer match, so they are
    // dropped. After a reset the source model itself may differ, so its signals are connected
    // again before invalidating.
    connect(&proxy, &QAbstractItemModel::modelAboutToBeReset, this, &DataGridSummaries::forget);
    connect(&proxy, &QAbstractItemModel::modelReset, this, [this] {
        connectSource();
        invalidate();
    });
    connect(&proxy, &QAbstractItemModel::layoutAboutToBeChanged, this, &DataGridSummaries::forget);
    connect(&proxy, &QAbstractItemModel::layoutChanged, this, &DataGridSummaries::invalidate);
    connect(&proxy, &QAbstractItemModel::rowsInserted, this, &DataGridSummaries::onRowsInserted);
    connect(&proxy, &QAbstractItemModel::rowsAboutToBeRemoved, this, &DataGridSummaries::onRowsAboutToBeRemoved);
    // Removed rows were already taken out of the totals when they were about to be removed, so
    // only the change is announced here.
    connect(&proxy, &QAbstractItemModel::rowsRemoved, this, &DataGridSummaries::changed);
    connect(&proxy, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex& from, int first, int last) { onRowsAboutToBeMoved(from, first, last); });
    connect(&proxy, &QAbstractItemModel::rowsMoved, this, &DataGridSummaries::onRowsMoved);
    connectSource();
}

void DataGridSummaries::setFooterKind(int column, DataGridSummaryKind kind)
{
    footerKinds_[column] = kind;
    // A kind change can add or drop a summed column, which renumbers summed_ and with it values_
    // and every totals entry, so trackColumns discards all cached totals.
    trackColumns();
}

DataGridSummaryKind DataGridSummaries::footerKind(int column) const
{
    return footerKinds_.value(column, DataGridSummaryKind::None);
}

void DataGridSummaries::setGroupKind(int column, DataGridSummaryKind kind)
{
    groupKinds_[column] = kind;
    trackColumns();
}

DataGridSummaryKind DataGridSummaries::groupKind(int column) const
{
    return groupKinds_.value(column, DataGridSummaryKind::None);
}

void DataGridSummaries::setFormatter(int column, Formatter formatter)
{
    formatters_[column] = std::move(formatter);
    emit changed(); // the totals stay, only their texts change
}

void DataGridSummaries::trackColumns()
{
    // Example: footer kinds {2: Sum, 5: Count} and group kinds {2: Max, 7: Average} give summed_ =
    // [2, 7]. Column 5 is left out because a count needs no values.
    std::vector<int> summed;
    for (const auto* kinds : {&footerKinds_, &groupKinds_})
        for (auto it = kinds->constBegin(); it != kinds->constEnd(); ++it)
            if (needsValues(it.value()))
                summed.push_back(it.key());
    std::sort(summed.begin(), summed.end());
    summed.erase(std::unique(summed.begin(), summed.end()), summed.end());
    summed_ = std::move(summed);
    invalidate();
}

void DataGridSummaries::invalidate()
{
    forget();
    emit changed();
}

int DataGridSummaries::summedIndex(int column) const
{
    // summed_ is sorted, so a binary search finds the column's slot; with summed_ = [2, 7], column
    // 7 gives 1 and column 5 gives -1.
    const auto found = std::lower_bound(summed_.begin(), summed_.end(), column);
    return found != summed_.end() && *found == column ? static_cast<int>(found - summed_.begin()) : -1;
}

QString DataGridSummaries::footerText(int column) const
{
    const DataGridSummaryKind kind = footerKind(column);
    return format(column, kind, value({}, column, kind));
}

QString DataGridSummaries::groupText(const QModelIndex& groupRow, int column) const
{
    if (!proxy_.isGroupRow(groupRow))
        return {};
    const DataGridSummaryKind kind = groupKind(column);
    return format(column, kind, value(groupRow, column, kind));
}

std::optional<double> DataGridSummaries::value(const QModelIndex& groupRow, int column, DataGridSummaryKind kind) const
{
    const QAbstractItemModel* source = proxy_.sourceModel();
    if (kind == DataGridSummaryKind::None || !source)
        return std::nullopt;
    if (groupRow.isValid() && !proxy_.isGroupRow(groupRow))
        return std::nullopt;
    const std::span<const int> rows = proxy_.rowsUnder(groupRow);
    // A count is the number of rows under the group or footer, including rows whose value is none,
    // so it needs no totals.
    if (kind == DataGridSummaryKind::Count)
        return static_cast<double>(rows.size());
    const int summed = summedIndex(column);
    if (summed < 0)
        return compute(*source, column, kind, rows); // a kind asked for that no column shows
    ensureFresh();
    // Totals are keyed by group path text rather than by proxy row; a group with no entry gives no
    // value.
    const auto found = totals_.find(groupRow.isValid() ? proxy_.groupPath(groupRow) : QString());
    if (found == totals_.end())
        return std::nullopt;
    SummaryTotals& totals = found->columns[static_cast<std::size_t>(summed)];
    // After a removal took away an extreme, the minimum or maximum is found again by scanning the
    // remembered values of the group's rows. Sum and average never need this.
    if (!totals.extremesKnown && (kind == DataGridSummaryKind::Min || kind == DataGridSummaryKind::Max))
        findExtremes(totals, static_cast<std::size_t>(summed), rows);
    return result(totals, kind);
}

std::optional<double> DataGridSummaries::result(const SummaryTotals& totals, DataGridSummaryKind kind)
{
    // No value at all gives none rather than 0, so the cell stays empty. Average example: values
    // 2, 4 and 9 give 15 / 3 = 5.
    if (totals.values == 0)
        return std::nullopt;
    switch (kind) {
    case DataGridSummaryKind::Sum:
        return totals.sum.value();
    case DataGridSummaryKind::Average:
        return totals.sum.value() / static_cast<double>(totals.values);
    case DataGridSummaryKind::Min:
        return totals.min;
    case DataGridSummaryKind::Max:
        return totals.max;
    default:
        return std::nullopt;
    }
}

void DataGridSummaries::findExtremes(SummaryTotals& totals, std::size_t summed, std::span<const int> rows) const
{
    const std::vector<double>& values = values_[summed];
    bool first = true;
    for (int row : rows) {
        const double value = values[static_cast<std::size_t>(row)];
        if (std::isnan(value))
            continue;
        totals.min = first ? value : std::min(totals.min, value);
        totals.max = first ? value : std::max(totals.max, value);
        first = false;
    }
    totals.extremesKnown = true;
}

void DataGridSummaries::ensureFresh() const
{
    if (!fresh_)
        recomputeAll();
}

DataGridSummaries::GroupTotals& DataGridSummaries::totalsOf(const QString& path) const
{
    GroupTotals& totals = totals_[path];
    // operator[] creates a missing path's entry, and the resize gives it one SummaryTotals per
    // summed column.
    totals.columns.resize(summed_.size());
    return totals;
}

void DataGridSummaries::recomputeAll() const
{
    totals_.clear();
    values_.assign(summed_.size(), {});
    const QAbstractItemModel* source = proxy_.sourceModel();
    if (!source) {
        fresh_ = true;
        return;
    }
    const std::span<const int> shown = proxy_.rowsUnder({});
    for (std::size_t summed = 0; summed < summed_.size(); ++summed) {
        std::vector<double>& values = values_[summed];
        // Each column's vector spans every source row, with NaN left for rows the proxy does not
        // show, so later source row changes can shift entries by index.
        values.assign(static_cast<std::size_t>(source->rowCount()), NoValue);
        for (int row : shown)
            values[static_cast<std::size_t>(row)] = readValue(*source, row, summed_[summed]).value_or(NoValue);
    }
    auto total = [this](const QString& path, std::span<const int> rows) {
        GroupTotals& totals = totalsOf(path);
        totals.rows = static_cast<std::int64_t>(rows.size());
        for (std::size_t summed = 0; summed < summed_.size(); ++summed)
            for (int row : rows)
                if (const double value = values_[summed][static_cast<std::size_t>(row)]; !std::isnan(value))
                    totals.columns[summed].add(value);
    };
    // The footer totals all shown rows; each group from groupRows() then totals the rows under it.
    total(QString(), shown);
    for (const QModelIndex& group : proxy_.groupRows())
        total(proxy_.groupPath(group), proxy_.rowsUnder(group));
    fresh_ = true;
}

std::optional<double> DataGridSummaries::readValue(const QAbstractItemModel& source, int row, int column)
{
    const QModelIndex cell = source.index(row, column);
    QVariant value = cell.data(DataGridRole::SummaryValue);
    // A missing SummaryValue falls back to EditRole. A null, non-numeric or infinite value such as
    // the text "abc" counts as none, while the text "12.5" reads as 12.5.
    if (!value.isValid())
        value = cell.data(Qt::EditRole);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (value.isNull() || !ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<double> DataGridSummaries::compute(const QAbstractItemModel& source, int column, DataGridSummaryKind kind,
                                                 std::span<const int> rows)
{
    if (kind == DataGridSummaryKind::None)
        return std::nullopt;
    if (kind == DataGridSummaryKind::Count)
        return static_cast<double>(rows.size());
    SummaryTotals totals;
    for (int row : rows)
        if (const std::optional<double> value = readValue(source, row, column))
            totals.add(*value);
    return result(totals, kind);
}

QString DataGridSummaries::format(int column, DataGridSummaryKind kind, std::optional<double> value) const
{
    if (!value)
        return {};
    // Counts bypass the formatter, so 7 rows give "Count: 7". Other kinds use the column's
    // formatter, or the default locale when it has none.
    if (kind == DataGridSummaryKind::Count)
        return QStringLiteral("Count: ") + QString::number(static_cast<long long>(*value));
    const Formatter formatter = formatters_.value(column);
    const QString text = formatter ? formatter(*value) : QLocale().toString(*value);
    switch (kind) {
    case DataGridSummaryKind::Min:
        return QStringLiteral("Min: ") + text;
    case DataGridSummaryKind::Max:
        return QStringLiteral("Max: ") + text;
    case DataGridSummaryKind::Average:
        return QStringLiteral("AVG: ") + text;
    default:
        return text;
    }
}

} // namespace orlo
