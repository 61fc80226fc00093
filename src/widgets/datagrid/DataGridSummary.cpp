#include "widgets/TaskGridSummary.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

#include "widgets/TaskGridRoles.h"
#include "widgets/TaskGroupingProxy.h"

namespace orlo {

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

bool needsValues(TaskGridSummaryKind kind)
{
    return kind != TaskGridSummaryKind::None && kind != TaskGridSummaryKind::Count;
}

} // namespace

TaskGridSummaries::TaskGridSummaries(TaskGroupingProxy& proxy, QObject* parent)
    : QObject(parent), m_proxy(proxy)
{
    connect(&proxy, &QAbstractItemModel::modelAboutToBeReset, this, &TaskGridSummaries::forget);
    connect(&proxy, &QAbstractItemModel::modelReset, this, [this] {
        connectSource();
        invalidate();
    });
    connect(&proxy, &QAbstractItemModel::layoutAboutToBeChanged, this, &TaskGridSummaries::forget);
    connect(&proxy, &QAbstractItemModel::layoutChanged, this, &TaskGridSummaries::invalidate);
    connect(&proxy, &QAbstractItemModel::rowsInserted, this, &TaskGridSummaries::onRowsInserted);
    connect(&proxy, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TaskGridSummaries::onRowsAboutToBeRemoved);
    connect(&proxy, &QAbstractItemModel::rowsRemoved, this, &TaskGridSummaries::changed);
    connect(&proxy, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex& from, int first, int last) { onRowsAboutToBeMoved(from, first, last); });
    connect(&proxy, &QAbstractItemModel::rowsMoved, this, &TaskGridSummaries::onRowsMoved);
    connectSource();
}

void TaskGridSummaries::setFooterKind(int column, TaskGridSummaryKind kind)
{
    m_footerKinds[column] = kind;
    trackColumns();
}

TaskGridSummaryKind TaskGridSummaries::footerKind(int column) const
{
    return m_footerKinds.value(column, TaskGridSummaryKind::None);
}

void TaskGridSummaries::setGroupKind(int column, TaskGridSummaryKind kind)
{
    m_groupKinds[column] = kind;
    trackColumns();
}

TaskGridSummaryKind TaskGridSummaries::groupKind(int column) const
{
    return m_groupKinds.value(column, TaskGridSummaryKind::None);
}

void TaskGridSummaries::setFormatter(int column, Formatter formatter)
{
    m_formatters[column] = std::move(formatter);
    emit changed(); // the totals stay, only their texts change
}

void TaskGridSummaries::trackColumns()
{
    std::vector<int> summed;
    for (const auto* kinds : {&m_footerKinds, &m_groupKinds})
        for (auto it = kinds->constBegin(); it != kinds->constEnd(); ++it)
            if (needsValues(it.value()))
                summed.push_back(it.key());
    std::sort(summed.begin(), summed.end());
    summed.erase(std::unique(summed.begin(), summed.end()), summed.end());
    m_summed = std::move(summed);
    invalidate();
}

void TaskGridSummaries::invalidate()
{
    forget();
    emit changed();
}

int TaskGridSummaries::summedIndex(int column) const
{
    const auto found = std::lower_bound(m_summed.begin(), m_summed.end(), column);
    return found != m_summed.end() && *found == column ? static_cast<int>(found - m_summed.begin()) : -1;
}

QString TaskGridSummaries::footerText(int column) const
{
    const TaskGridSummaryKind kind = footerKind(column);
    return format(column, kind, value({}, column, kind));
}

QString TaskGridSummaries::groupText(const QModelIndex& groupRow, int column) const
{
    if (!m_proxy.isGroupRow(groupRow))
        return {};
    const TaskGridSummaryKind kind = groupKind(column);
    return format(column, kind, value(groupRow, column, kind));
}

std::optional<double> TaskGridSummaries::value(const QModelIndex& groupRow, int column, TaskGridSummaryKind kind) const
{
    const QAbstractItemModel* source = m_proxy.sourceModel();
    if (kind == TaskGridSummaryKind::None || !source)
        return std::nullopt;
    if (groupRow.isValid() && !m_proxy.isGroupRow(groupRow))
        return std::nullopt;
    const std::span<const int> rows = m_proxy.rowsUnder(groupRow);
    if (kind == TaskGridSummaryKind::Count)
        return static_cast<double>(rows.size());
    const int summed = summedIndex(column);
    if (summed < 0)
        return compute(*source, column, kind, rows); // a kind asked for that no column shows
    ensureFresh();
    const auto found = m_totals.find(groupRow.isValid() ? m_proxy.groupPath(groupRow) : QString());
    if (found == m_totals.end())
        return std::nullopt;
    SummaryTotals& totals = found->columns[static_cast<std::size_t>(summed)];
    if (!totals.extremesKnown && (kind == TaskGridSummaryKind::Min || kind == TaskGridSummaryKind::Max))
        findExtremes(totals, static_cast<std::size_t>(summed), rows);
    return result(totals, kind);
}

std::optional<double> TaskGridSummaries::result(const SummaryTotals& totals, TaskGridSummaryKind kind)
{
    if (totals.values == 0)
        return std::nullopt;
    switch (kind) {
    case TaskGridSummaryKind::Sum:
        return totals.sum.value();
    case TaskGridSummaryKind::Average:
        return totals.sum.value() / static_cast<double>(totals.values);
    case TaskGridSummaryKind::Min:
        return totals.min;
    case TaskGridSummaryKind::Max:
        return totals.max;
    default:
        return std::nullopt;
    }
}

void TaskGridSummaries::findExtremes(SummaryTotals& totals, std::size_t summed, std::span<const int> rows) const
{
    const std::vector<double>& values = m_values[summed];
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

void TaskGridSummaries::ensureFresh() const
{
    if (!m_fresh)
        recomputeAll();
}

TaskGridSummaries::GroupTotals& TaskGridSummaries::totalsOf(const QString& path) const
{
    GroupTotals& totals = m_totals[path];
    totals.columns.resize(m_summed.size());
    return totals;
}

void TaskGridSummaries::recomputeAll() const
{
    m_totals.clear();
    m_values.assign(m_summed.size(), {});
    const QAbstractItemModel* source = m_proxy.sourceModel();
    if (!source) {
        m_fresh = true;
        return;
    }
    const std::span<const int> shown = m_proxy.rowsUnder({});
    for (std::size_t summed = 0; summed < m_summed.size(); ++summed) {
        std::vector<double>& values = m_values[summed];
        values.assign(static_cast<std::size_t>(source->rowCount()), NoValue);
        for (int row : shown)
            values[static_cast<std::size_t>(row)] = readValue(*source, row, m_summed[summed]).value_or(NoValue);
    }
    auto total = [this](const QString& path, std::span<const int> rows) {
        GroupTotals& totals = totalsOf(path);
        totals.rows = static_cast<std::int64_t>(rows.size());
        for (std::size_t summed = 0; summed < m_summed.size(); ++summed)
            for (int row : rows)
                if (const double value = m_values[summed][static_cast<std::size_t>(row)]; !std::isnan(value))
                    totals.columns[summed].add(value);
    };
    total(QString(), shown);
    for (const QModelIndex& group : m_proxy.groupRows())
        total(m_proxy.groupPath(group), m_proxy.rowsUnder(group));
    m_fresh = true;
}

std::optional<double> TaskGridSummaries::readValue(const QAbstractItemModel& source, int row, int column)
{
    const QModelIndex cell = source.index(row, column);
    QVariant value = cell.data(TaskGridRole::SummaryValue);
    if (!value.isValid())
        value = cell.data(Qt::EditRole);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (value.isNull() || !ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<double> TaskGridSummaries::compute(const QAbstractItemModel& source, int column,
                                                 TaskGridSummaryKind kind, std::span<const int> rows)
{
    if (kind == TaskGridSummaryKind::None)
        return std::nullopt;
    if (kind == TaskGridSummaryKind::Count)
        return static_cast<double>(rows.size());
    SummaryTotals totals;
    for (int row : rows)
        if (const std::optional<double> value = readValue(source, row, column))
            totals.add(*value);
    return result(totals, kind);
}

QString TaskGridSummaries::format(int column, TaskGridSummaryKind kind, std::optional<double> value) const
{
    if (!value)
        return {};
    if (kind == TaskGridSummaryKind::Count)
        return QStringLiteral("Count: ") + QString::number(static_cast<long long>(*value));
    const Formatter formatter = m_formatters.value(column);
    const QString text = formatter ? formatter(*value) : QLocale().toString(*value);
    switch (kind) {
    case TaskGridSummaryKind::Min:
        return QStringLiteral("Min: ") + text;
    case TaskGridSummaryKind::Max:
        return QStringLiteral("Max: ") + text;
    case TaskGridSummaryKind::Average:
        return QStringLiteral("AVG: ") + text;
    default:
        return text;
    }
}

} // namespace orlo
