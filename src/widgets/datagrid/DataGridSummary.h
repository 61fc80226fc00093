#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "widgets/datagrid/DataGridColumn.h"
#include "widgets/datagrid/DataGridSummaryTotals.h"

class QAbstractItemModel;
class QModelIndex;

// Footer and group summaries of the task grid: per column a kind (none, sum, minimum,
// maximum, count, average) for the footer and one for the groups, computed over the shown rows
// from DataGridRole::SummaryValue (else Qt::EditRole; a value that is no finite number counts
// as none) and written with the prefixes "Count: ", "Min: ", "Max: " and "AVG: " (a sum has
// none). A column may have a formatter for its values (durations, for instance); counts are
// always whole numbers.
//
// The totals are kept up to date row by row: each shown row's value of each summed column is
// remembered, and a row that changes, arrives, leaves or moves to another group adjusts the
// totals of the footer and of its groups by the difference. Changes of other columns, or of
// looks only, cost nothing. A reset of the grid's rows computes everything again, when it is
// next asked for. Sums are exact (see SummarySum), so the totals always equal a computation
// afresh over the same rows.

namespace orlo {

class GroupingProxy;

class DataGridSummaries : public QObject {
    Q_OBJECT
public:
    using Formatter = std::function<QString(double value)>;

    explicit DataGridSummaries(GroupingProxy& proxy, QObject* parent = nullptr);

    void setFooterKind(int column, DataGridSummaryKind kind);
    DataGridSummaryKind footerKind(int column) const;
    void setGroupKind(int column, DataGridSummaryKind kind);
    DataGridSummaryKind groupKind(int column) const;
    void setFormatter(int column, Formatter formatter);

    QString footerText(int column) const;
    QString groupText(const QModelIndex& groupRow, int column) const;
    // The value behind footerText or groupText (an invalid index for the footer); none when
    // there is nothing to sum.
    std::optional<double> value(const QModelIndex& groupRow, int column, DataGridSummaryKind kind) const;
    // Everything is read again when next asked for (the source's values changed in ways it
    // did not announce, a formatter's options changed).
    void invalidate();

    // The value of a summary over the given source rows, computed afresh; none when there is
    // nothing to sum.
    static std::optional<double> compute(const QAbstractItemModel& source, int column, DataGridSummaryKind kind,
                                         std::span<const int> rows);
    QString format(int column, DataGridSummaryKind kind, std::optional<double> value) const;

signals:
    void changed();

private:
    // One entry per group path ("" is the footer): its row count and per summed column the
    // totals of its rows.
    struct GroupTotals {
        std::int64_t rows = 0;
        std::vector<SummaryTotals> columns;
    };
    static std::optional<double> readValue(const QAbstractItemModel& source, int row, int column);
    static std::optional<double> result(const SummaryTotals& totals, DataGridSummaryKind kind);

    void trackColumns();
    void ensureFresh() const;
    void recomputeAll() const;
    void findExtremes(SummaryTotals& totals, std::size_t summed, std::span<const int> rows) const;
    int summedIndex(int column) const; // -1 when the column has no value kind
    GroupTotals& totalsOf(const QString& path) const;

    // Row-level upkeep (DataGridSummaryUpdates.cpp).
    void connectSource();
    void forget();
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void onRowsAboutToBeMoved(const QModelIndex& parent, int first, int last);
    void onRowsMoved();
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void onSourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void onSourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void onSourceRowsAboutToBeMoved(const QModelIndex& parent, int first, int last, const QModelIndex& destination,
                                    int row);
    void sourceRowsUnder(const QModelIndex& index, std::vector<int>& rows) const;
    // Adds (+1) or takes away (-1) one shown row in the footer and in each of its groups;
    // `read` reads its values first, otherwise the remembered ones are used.
    void applyRow(int sourceRow, int sign, bool read);

    GroupingProxy& proxy_;
    QHash<int, DataGridSummaryKind> footerKinds_;
    QHash<int, DataGridSummaryKind> groupKinds_;
    QHash<int, Formatter> formatters_;
    std::vector<int> summed_; // columns with a kind that needs values (not none or count)

    QPointer<QAbstractItemModel> source_;
    std::vector<QMetaObject::Connection> sourceConnections_;
    std::vector<int> movingRows_; // source rows of a move in progress

    mutable bool fresh_ = false;
    mutable std::vector<std::vector<double>> values_; // [summed column][source row], NaN: none
    mutable QHash<QString, GroupTotals> totals_;
};

} // namespace orlo
