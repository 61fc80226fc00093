#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <span>

#include "widgets/TaskGridColumn.h"

class QAbstractItemModel;
class QModelIndex;

// Footer and group summaries of the task grid: per column a kind (none, sum, minimum,
// maximum, count, average) for the footer and one for the groups, computed over the shown rows
// from TaskGridRole::SummaryValue and written with the prefixes "Count: ", "Min: ", "Max: " and
// "AVG: " (a sum has none). A column may have a formatter for its values (durations, for
// instance); counts are always whole numbers. Results are cached until the rows change.

namespace orlo {

class TaskGroupingProxy;

class TaskGridSummaries : public QObject {
    Q_OBJECT
public:
    using Formatter = std::function<QString(double value)>;

    explicit TaskGridSummaries(TaskGroupingProxy& proxy, QObject* parent = nullptr);

    void setFooterKind(int column, TaskGridSummaryKind kind);
    TaskGridSummaryKind footerKind(int column) const;
    void setGroupKind(int column, TaskGridSummaryKind kind);
    TaskGridSummaryKind groupKind(int column) const;
    void setFormatter(int column, Formatter formatter);

    QString footerText(int column) const;
    QString groupText(const QModelIndex& groupRow, int column) const;
    void invalidate();

    // The value of a summary over the given source rows; none when there is nothing to sum.
    static std::optional<double> compute(const QAbstractItemModel& source, int column,
                                         TaskGridSummaryKind kind, std::span<const int> rows);
    QString format(int column, TaskGridSummaryKind kind, std::optional<double> value) const;

signals:
    void changed();

private:
    QString cached(const QString& path, int column, TaskGridSummaryKind kind,
                   std::span<const int> rows) const;

    TaskGroupingProxy& m_proxy;
    QHash<int, TaskGridSummaryKind> m_footerKinds;
    QHash<int, TaskGridSummaryKind> m_groupKinds;
    QHash<int, Formatter> m_formatters;
    mutable QHash<QString, QString> m_cache; // group path + column -> text
};

} // namespace orlo
