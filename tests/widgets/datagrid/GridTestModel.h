#pragma once

#include <QAbstractTableModel>
#include <QDateTime>

#include <functional>
#include <utility>
#include <vector>

// A flat task model shaped like the task view's data source, for the grid's tests and
// benchmark: one row per task, the grid roles answered the way the data source answers them
// (priority and category sort by number, due dates group by day, the category groups by its
// path text).

namespace orlo::test {

struct GridTask {
    QString key;
    QString name;
    int priority = 2;
    QString category; // path text, "My Tasks / Work"
    int categoryOrder = 0; // position in the category tree
    QDateTime due; // invalid: no due date
    bool done = false;
    double estimated = 0; // days
    QString note;
    QString link;
    int complete = 0;
};

// A task with the fields the grouping, summary and grid tests vary; the others keep their
// defaults.
inline GridTask makeTask(QString key, QString name, int priority, QString category, int order, QDateTime due = {},
                         double estimated = 0)
{
    GridTask t;
    t.key = std::move(key);
    t.name = std::move(name);
    t.priority = priority;
    t.category = std::move(category);
    t.categoryOrder = order;
    t.due = std::move(due);
    t.estimated = estimated;
    return t;
}

class GridTestModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Done, Name, Priority, Category, Due, Estimated, Note, Hyperlink, Complete, ColumnCount };

    explicit GridTestModel(std::vector<GridTask> tasks = {}, QObject* parent = nullptr);

    std::vector<GridTask>& tasks() { return tasks_; }
    const std::vector<GridTask>& tasks() const { return tasks_; }
    void resetTasks(std::vector<GridTask> tasks);
    void removeTask(int row);
    void insertTask(int row, GridTask task);
    // The task at `from` ends at `to`, those between shift by one.
    void moveTask(int from, int to);
    // Changes a task and announces its whole row.
    void changeTask(int row, const std::function<void(GridTask&)>& change);
    int setDataCalls = 0;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<GridTask> tasks_;
};

// `count` tasks spread over categories, priorities and days, in a fixed pseudo-random order.
std::vector<GridTask> generateTasks(int count);

// The category paths the tests' tasks use, by position in the category tree.
extern const QString categoryNames[4];

// A repeatable series of pseudo-random numbers, and the edits the grid's random runs share.
class GridRandomEdits {
public:
    explicit GridRandomEdits(unsigned seed) : state_(seed) {}
    unsigned next(unsigned range)
    {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) % range;
    }
    // Edit `kind` of the task at `row`: 0 ticks or clears it, 1 moves it to another category,
    // 2 gives it another due day among the first `dueDays` of March 2024. False for any other
    // kind, which the caller makes itself.
    bool applySharedEdit(GridTestModel& model, int row, unsigned kind, int dueDays);

private:
    unsigned state_;
};

} // namespace orlo::test
