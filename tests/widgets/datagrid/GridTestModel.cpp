/*
 * Implements the table model behind the grid tests: a vector of GridTask rows, one per row. Each
 * change method wraps its edit in the matching begin/end bracket or a dataChanged signal, so
 * proxies and model testers see a well-formed model. data answers the key and strike-out roles for
 * every column, then the display, edit, sort, group and foreground roles per column. generateTasks
 * and GridRandomEdits give repeatable pseudo-random rows and edits from a fixed seed, so random
 * runs can be replayed.
 */
#include "GridTestModel.h"

#include <QBrush>

#include "widgets/datagrid/DataGridRoles.h"

namespace orlo::test {

GridTestModel::GridTestModel(std::vector<GridTask> tasks, QObject* parent)
    : QAbstractTableModel(parent), tasks_(std::move(tasks))
{}

void GridTestModel::resetTasks(std::vector<GridTask> tasks)
{
    // A full reset makes views and proxies drop all their indexes, so use it only when the whole
    // list changes.
    beginResetModel();
    tasks_ = std::move(tasks);
    endResetModel();
}

void GridTestModel::removeTask(int row)
{
    // The row must be in range. The bracket lets the proxy drop its mapping of the row before the
    // row leaves tasks_.
    beginRemoveRows({}, row, row);
    tasks_.erase(tasks_.begin() + row);
    endRemoveRows();
}

void GridTestModel::insertTask(int row, GridTask task)
{
    beginInsertRows({}, row, row);
    tasks_.insert(tasks_.begin() + row, std::move(task));
    endInsertRows();
}

void GridTestModel::moveTask(int from, int to)
{
    // Qt counts the destination in rows before the move, so a move down passes to + 1. For
    // example, moving 1 to 3 passes 4, and after the erase and insert the task sits at 3. If
    // beginMoveRows refuses the move, nothing changes.
    if (from == to || !beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
        return;
    GridTask task = std::move(tasks_[static_cast<std::size_t>(from)]);
    tasks_.erase(tasks_.begin() + from);
    tasks_.insert(tasks_.begin() + to, std::move(task));
    endMoveRows();
}

void GridTestModel::changeTask(int row, const std::function<void(GridTask&)>& change)
{
    // The whole row is announced with no roles, so listeners must treat every role of every column
    // as possibly changed.
    change(tasks_[static_cast<std::size_t>(row)]);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int GridTestModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(tasks_.size());
}

int GridTestModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GridTestModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end answer nothing, so a stale index read after a removal comes back empty.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const GridTask& task = tasks_[static_cast<std::size_t>(index.row())];
    // Key and StrikeOut are answered before the per-column switch, so every cell of a done row
    // reports strike-out.
    if (role == DataGridRole::Key)
        return task.key;
    if (role == DataGridRole::StrikeOut)
        return task.done;
    switch (index.column()) {
    case Done:
        if (role == Qt::CheckStateRole)
            return task.done ? Qt::Checked : Qt::Unchecked;
        // Sorting by Done compares the bool, not the check state.
        if (role == Qt::EditRole || role == DataGridRole::SortKey)
            return task.done;
        return {};
    case Name:
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(task.name) : QVariant();
    case Priority:
        if (role == Qt::DisplayRole) {
            // The array is indexed by priority, so priority must stay within 0..5.
            static const char* names[] = {"Lowest", "Low", "Normal", "High", "Highest", "Urgent"};
            return QString::fromLatin1(names[task.priority]);
        }
        return role == DataGridRole::SortKey || role == Qt::EditRole ? QVariant(task.priority) : QVariant();
    case Category:
        if (role == Qt::DisplayRole)
            return task.category.section(QStringLiteral(" / "), -1);
        if (role == DataGridRole::GroupText)
            return task.category;
        return role == DataGridRole::SortKey ? QVariant(task.categoryOrder) : QVariant();
    case Due:
        // With no due date, only the display role answers, with an empty string. Such rows have no
        // group key and no sort key.
        if (!task.due.isValid())
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        if (role == Qt::DisplayRole)
            return task.due.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        if (role == DataGridRole::GroupKey)
            return task.due.date();
        if (role == DataGridRole::GroupText)
            return task.due.date().toString(QStringLiteral("yyyy-MM-dd"));
        // Open tasks due before the fixed cutoff turn red; done tasks keep the default colour.
        if (role == Qt::ForegroundRole && !task.done && task.due < QDateTime(QDate(2024, 3, 10), QTime(12, 0)))
            return QBrush(Qt::red);
        return role == DataGridRole::SortKey ? QVariant(task.due) : QVariant();
    case Estimated:
        if (role == Qt::DisplayRole)
            return QString::number(task.estimated * 24) + QStringLiteral("h");
        return role == Qt::EditRole || role == DataGridRole::SortKey ? QVariant(task.estimated) : QVariant();
    case Note:
        return role == Qt::DisplayRole ? QVariant(task.note) : QVariant();
    case Hyperlink:
        return role == Qt::DisplayRole ? QVariant(task.link) : QVariant();
    case Complete:
        return role == Qt::EditRole || role == Qt::DisplayRole ? QVariant(task.complete) : QVariant();
    default:
        return {};
    }
}

bool GridTestModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ++setDataCalls;
    // Counts every call, including rejected ones. Only the Done column's check state can be set.
    if (!index.isValid() || index.column() != Done || role != Qt::CheckStateRole)
        return false;
    // Anything other than Qt::Checked, including a partial check, clears done.
    tasks_[static_cast<std::size_t>(index.row())].done = value.toInt() == Qt::Checked;
    // Announces the whole row, because done also drives the strike-out role of every column.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
    return true;
}

QVariant GridTestModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* captions[] = {"Done",           "Name", "Priority",  "Category", "Due Date&Time",
                                     "Estimated Time", "Note", "Hyperlink", "Complete"};
    // These captions differ from the column names in gridColumns. Out-of-range sections answer
    // nothing.
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(captions[section]) : QVariant();
}

Qt::ItemFlags GridTestModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Done)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

std::vector<GridTask> generateTasks(int count)
{
    static const QString categories[] = {QStringLiteral("My Tasks"), QStringLiteral("My Tasks / Work"),
                                         QStringLiteral("My Tasks / Home"),
                                         QStringLiteral("My Tasks / Work / Reports")};
    std::vector<GridTask> tasks;
    tasks.reserve(static_cast<std::size_t>(count));
    // The fixed seed means the same count always yields the same tasks.
    unsigned state = 12345;
    // Each call advances the shared state and returns 15 bits of it, a value from 0 to 32767.
    auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
    const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        GridTask task;
        // Zero-padded to eight digits: task 7 gets the key {00000007}.
        task.key = QStringLiteral("{%1}").arg(i, 8, 10, QLatin1Char('0'));
        task.name = QStringLiteral("Task %1").arg(next());
        task.priority = static_cast<int>(next() % 6);
        task.categoryOrder = static_cast<int>(next() % 4);
        task.category = categories[task.categoryOrder];
        // About four tasks in five get a due date, 0 to 59 half-days after base. The extra next()
        // call happens only when a date is given, so it shifts every later value.
        if (next() % 5 != 0)
            task.due = base.addSecs(static_cast<qint64>(next() % 60) * 3600 * 12);
        task.done = next() % 7 == 0;
        // Eighths of a day, from 0 to 1.875.
        task.estimated = static_cast<double>(next() % 16) / 8.0;
        task.note = i % 3 == 0 ? QStringLiteral("Note of task %1").arg(i) : QString();
        task.complete = static_cast<int>(next() % 101);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

// Indexed by categoryOrder, as applySharedEdit's category edit uses it.
const QString categoryNames[4] = {"My Tasks", "My Tasks / Work", "My Tasks / Home", "My Tasks / Garden"};

bool GridRandomEdits::applySharedEdit(GridTestModel& model, int row, unsigned kind, int dueDays)
{
    switch (kind) {
    case 0:
        // Each case draws its values from this object's series, so a run's edits repeat for the
        // same seed.
        model.changeTask(row, [](GridTask& t) { t.done = !t.done; });
        return true;
    case 1:
        model.changeTask(row, [this](GridTask& t) {
            t.categoryOrder = static_cast<int>(next(4));
            t.category = categoryNames[t.categoryOrder];
        });
        return true;
    case 2:
        model.changeTask(row, [this, dueDays](GridTask& t) {
            // next(dueDays) gives 0..dueDays-1, so the day runs from 1 to dueDays, at 9:00.
            // dueDays must be positive.
            t.due = QDateTime(QDate(2024, 3, 1 + static_cast<int>(next(static_cast<unsigned>(dueDays)))), QTime(9, 0));
        });
        return true;
    default:
        return false;
    }
}

} // namespace orlo::test
