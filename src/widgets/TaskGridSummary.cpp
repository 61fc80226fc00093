/*
 * Computes and caches the footer and group summary texts of the task grid from the grouping
 * proxy's source model. footerText and groupText pass the proxy's rows, either under the root or
 * under one group row, to cached; on a miss, compute reduces those source rows to a number and
 * format turns it into text, stored under the group path and column. Any change of kind or
 * formatter, and any reset, data change, insertion, removal or move in the proxy, clears the whole
 * cache and emits changed so painters ask again.
 */
#include "widgets/TaskGridSummary.h"

#include <QLocale>

#include <algorithm>

#include "widgets/TaskGridRoles.h"
#include "widgets/TaskGroupingProxy.h"

namespace orlo {

TaskGridSummaries::TaskGridSummaries(TaskGroupingProxy& proxy, QObject* parent)
    : QObject(parent), m_proxy(proxy)
{
    connect(&proxy, &QAbstractItemModel::modelReset, this, &TaskGridSummaries::invalidate);
    connect(&proxy, &QAbstractItemModel::dataChanged, this, &TaskGridSummaries::invalidate);
    connect(&proxy, &QAbstractItemModel::rowsInserted, this, &TaskGridSummaries::invalidate);
    connect(&proxy, &QAbstractItemModel::rowsRemoved, this, &TaskGridSummaries::invalidate);
    connect(&proxy, &QAbstractItemModel::rowsMoved, this, &TaskGridSummaries::invalidate);
}

void TaskGridSummaries::setFooterKind(int column, TaskGridSummaryKind kind)
{
    m_footerKinds[column] = kind;
    invalidate();
}

TaskGridSummaryKind TaskGridSummaries::footerKind(int column) const
{
    return m_footerKinds.value(column, TaskGridSummaryKind::None);
}

void TaskGridSummaries::setGroupKind(int column, TaskGridSummaryKind kind)
{
    m_groupKinds[column] = kind;
    invalidate();
}

TaskGridSummaryKind TaskGridSummaries::groupKind(int column) const
{
    return m_groupKinds.value(column, TaskGridSummaryKind::None);
}

void TaskGridSummaries::setFormatter(int column, Formatter formatter)
{
    m_formatters[column] = std::move(formatter);
    invalidate();
}

void TaskGridSummaries::invalidate()
{
    m_cache.clear();
    emit changed();
}

QString TaskGridSummaries::footerText(int column) const
{
    // The footer uses an empty path in its cache key and takes every row under the root index.
    return cached(QString(), column, footerKind(column), m_proxy.rowsUnder({}));
}

QString TaskGridSummaries::groupText(const QModelIndex& groupRow, int column) const
{
    // Data rows and invalid indexes get no summary text.
    if (!m_proxy.isGroupRow(groupRow))
        return {};
    return cached(m_proxy.groupPath(groupRow), column, groupKind(column), m_proxy.rowsUnder(groupRow));
}

QString TaskGridSummaries::cached(const QString& path, int column, TaskGridSummaryKind kind,
                                  std::span<const int> rows) const
{
    if (kind == TaskGridSummaryKind::None || !m_proxy.sourceModel())
        return {};
    // Example: path "A" and column 3 give the key "A#3".
    const QString key = path + QLatin1Char('#') + QString::number(column);
    auto found = m_cache.constFind(key);
    if (found != m_cache.constEnd())
        return *found;
    QString text = format(column, kind, compute(*m_proxy.sourceModel(), column, kind, rows));
    m_cache.insert(key, text);
    return text;
}

std::optional<double> TaskGridSummaries::compute(const QAbstractItemModel& source, int column,
                                                 TaskGridSummaryKind kind, std::span<const int> rows)
{
    if (kind == TaskGridSummaryKind::None)
        return std::nullopt;
    // Count is the number of rows handed in, whether or not their cells hold numbers; every other
    // kind skips cells whose value is null or not numeric.
    if (kind == TaskGridSummaryKind::Count)
        return static_cast<double>(rows.size());
    std::optional<double> result;
    std::size_t counted = 0;
    for (int row : rows) {
        QModelIndex cell = source.index(row, column);
        // SummaryValue takes precedence; the edit value is used only when the model gives none.
        QVariant value = cell.data(TaskGridRole::SummaryValue);
        if (!value.isValid())
            value = cell.data(Qt::EditRole);
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (value.isNull() || !ok)
            continue;
        ++counted;
        // The first counted number seeds the result for every kind; Min and Max then compare
        // against it, while Sum and Average add onto it.
        if (!result)
            result = number;
        else if (kind == TaskGridSummaryKind::Min)
            result = std::min(*result, number);
        else if (kind == TaskGridSummaryKind::Max)
            result = std::max(*result, number);
        else
            *result += number;
    }
    // Average divides by the cells counted, not by the rows given: values 2, blank and 4 give 6 /
    // 2 = 3. With no numeric cell the result stays empty and the text is empty.
    if (kind == TaskGridSummaryKind::Average && result)
        *result /= static_cast<double>(counted);
    return result;
}

QString TaskGridSummaries::format(int column, TaskGridSummaryKind kind, std::optional<double> value) const
{
    if (!value)
        return {};
    if (kind == TaskGridSummaryKind::Count)
        return QStringLiteral("Count: ") + QString::number(static_cast<long long>(*value));
    const Formatter formatter = m_formatters.value(column);
    // Without a formatter the default locale writes the number.
    const QString text = formatter ? formatter(*value) : QLocale().toString(*value);
    switch (kind) {
    case TaskGridSummaryKind::Min:
        return QStringLiteral("Min: ") + text;
    case TaskGridSummaryKind::Max:
        return QStringLiteral("Max: ") + text;
    case TaskGridSummaryKind::Average:
        return QStringLiteral("AVG: ") + text;
    // Sum, and any kind not listed, gets no prefix.
    default:
        return text;
    }
}

} // namespace orlo
