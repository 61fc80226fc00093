#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/core/TMServices.h"

// Feeds the task grid straight from the task manager: record i is the task at index i (model
// order), each model column is bound to a task column number, and every cell is computed from
// the task when asked. Besides the values it answers the grid's roles (sort and group keys,
// group texts, summaries, check state, images, strike-out, red overdue times). Only the done
// check box can be edited; rows come and go only through the model.

namespace orlo {

class ITMTask;
class ITMTaskManager;
class ITMCategory;
struct TTaskColumnInfo;

// The view options the grid's texts and colours depend on.
struct TTaskViewOptions {
    bool CrossOutDone = false;
    bool NoteAsPlainText = false;
    std::uint8_t RoundEA = 0; // duration format of estimated and actual time
};

class TTMTaskDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    // The columns are the task grid's, in its default order.
    explicit TTMTaskDataSource(ITMTaskManager& manager, QObject* parent = nullptr);
    // Columns bound to the given task column numbers, captions from the column catalogue.
    TTMTaskDataSource(ITMTaskManager& manager, std::vector<std::int32_t> numbers, QObject* parent = nullptr);

    ITMTaskManager& GetTaskManager() const { return manager_; }
    // Set by every edit the grid asks for, accepted or not; never cleared here.
    bool Modified = false;

    const TTaskViewOptions& GetOptions() const { return options_; }
    void SetOptions(const TTaskViewOptions& options);

    std::int32_t ColumnNumber(int column) const;
    int ColumnOf(std::int32_t number) const; // -1 when no column is bound to it
    ITMTask* TaskAt(int record) const;        // null outside the records

    // The raw value of a task column: null outside the records, for numbers without a value
    // and where the value does not apply (no due date, not done...).
    QVariant GetValue(int record, std::int32_t number) const;
    QString GetDisplayText(int record, std::int32_t number) const;
    QString GetRecordId(int record) const;

    // Everything changed: the grid reads rows, filter, order and groups again.
    void Reload();
    // The category tree changed shape: tree positions are computed again when next needed.
    void InvalidateCategoryOrder() { categoryOrderValid_ = false; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The done check box of a task was edited (the task's identity text).
    void DoneEdited(const QString& taskId);

private:
    bool IsEditable(int column) const;
    QString CellText(ITMTask& task, const TTaskColumnInfo& column, int record) const;
    QVariant SortKey(const ITMTask& task, const TTaskColumnInfo& column, int record) const;
    QVariant GroupText(const ITMTask& task, const TTaskColumnInfo& column, int record) const;
    QString DateTimeText(TDateTime value) const;
    QString DateText(TDateTime value) const;
    int CategoryOrder(const ITMCategory* category) const;
    const TTMServices& Services() const;

    ITMTaskManager& manager_;
    std::vector<std::int32_t> numbers_;
    std::vector<const TTaskColumnInfo*> columns_; // the catalogue's row of each number
    TTaskViewOptions options_;
    mutable std::unordered_map<const ITMCategory*, int> categoryOrder_;
    mutable bool categoryOrderValid_ = false;
};

} // namespace orlo
