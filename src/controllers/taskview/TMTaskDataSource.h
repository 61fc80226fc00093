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
//
// The task manager tells of a change after making it, so the source keeps its own row count
// and announces each insertion, removal, move and change when its controller passes the
// notice on; while the views hear "about to", the rows still read as they were before.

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
    const TTaskViewOptions& GetOptions() const { return options_; }
    void SetOptions(const TTaskViewOptions& options);

    std::int32_t ColumnNumber(int column) const;
    int ColumnOf(std::int32_t number) const; // -1 when no column is bound to it
    ITMTask* TaskAt(int record) const; // null outside the records

    // The raw value of a task column: null outside the records, for numbers without a value
    // and where the value does not apply (no due date, not done...).
    QVariant GetValue(int record, std::int32_t number) const;
    QString GetDisplayText(int record, std::int32_t number) const;
    QString GetRecordId(int record) const;

    // Everything changed: the grid reads rows, filter, order and groups again.
    void Reload();

    // Row-level announcements. Each answers false, announcing nothing, when the rows no longer
    // match the manager's list the way the notice assumes; the caller then reloads.
    bool TaskInserted(int index); // the manager already holds the task at index
    bool BeginTaskRemoval(int index); // the manager still holds it
    bool EndTaskRemoval(); // ... and now no longer
    bool TaskMoved(int from, int to); // the task once at from (> to) stands at to, those between one further
    void TaskChangedAt(int index);
    // The rows are the manager's list, with no removal half announced.
    bool InSync() const;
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
    int ManagerIndex(int record) const;

    ITMTaskManager& manager_;
    std::vector<std::int32_t> numbers_;
    std::vector<const TTaskColumnInfo*> columns_; // the catalogue's row of each number
    TTaskViewOptions options_;
    mutable std::unordered_map<const ITMCategory*, int> categoryOrder_;
    mutable bool categoryOrderValid_ = false;
    int rows_ = 0; // rows announced to the views
    bool removing_ = false; // a removal was begun and not yet ended
    // While a move or an insertion is announced, the rows read as they were before it.
    int pendingInsert_ = -1;
    int pendingMoveFrom_ = -1;
    int pendingMoveTo_ = -1;
};

} // namespace orlo
