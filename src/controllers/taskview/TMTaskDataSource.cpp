/*
 * A Qt table model that shows the task manager's tasks as flat rows, one row per manager index.
 * Its columns come from a list of column numbers, each resolved to a catalogue entry. The model
 * keeps its own row count, rows_, and follows the manager through TaskInserted,
 * BeginTaskRemoval/EndTaskRemoval, TaskMoved and TaskChangedAt. While a beginInsertRows or
 * beginMoveRows call runs, the manager already has the new layout but the rows still describe the
 * old one, and ManagerIndex bridges the two. data() derives every role from GetValue and the
 * column's catalogue entry; setData only sets the done flag.
 */
#include "controllers/taskview/TMTaskDataSource.h"

#include <QBrush>

#include <cmath>

#include "controllers/taskview/TaskColumnCatalogue.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "controllers/taskview/TaskGridBinding.h"
#include "controllers/taskview/TaskImages.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"
#include "widgets/datagrid/DataGridRoles.h"

namespace orlo {

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Lines are joined with '\n' between them and no trailing newline; no lines give an empty string.
QString JoinLines(const TTMLines& lines)
{
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += Text(lines[i]);
    }
    return text;
}

QString TrimEnd(QString text)
{
    // Only trailing whitespace is cut, so "a\n\n" becomes "a" while leading blanks stay.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

QVariant DateValue(TDateTime value)
{
    // A zero date counts as unset and gives an invalid QVariant, which shows as an empty cell.
    return value != 0 ? QVariant(value) : QVariant();
}

// Time left and days left apply to a task that has a due date and is not done.
bool HasTimeLeft(const ITMTask& task)
{
    return task.GetHasDueDate() && !task.GetDone();
}

QVariant Decoration(const ITMTask& task, TTaskCellImage image)
{
    switch (image) {
    case TTaskCellImage::None:
        return {};
    case TTaskCellImage::Priority:
        return TaskImages::Priority(task.GetPriority());
    case TTaskCellImage::Status:
        return TaskImages::Status(task.GetStatus());
    case TTaskCellImage::Category:
        return task.GetCategory() ? QVariant(TaskImages::Category(task.GetCategory()->GetImageIndex())) : QVariant();
    case TTaskCellImage::InfoFlags: {
        // A null icon is turned into an invalid QVariant, so a task with no flags shows no image.
        const QIcon icon = TaskImages::InfoFlags(task.GetFlags());
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    }
    return {};
}

} // namespace

// Delegates with the grid's default column numbers.
TTMTaskDataSource::TTMTaskDataSource(ITMTaskManager& manager, QObject* parent)
    : TTMTaskDataSource(manager, TaskGridColumnNumbers(), parent)
{}

TTMTaskDataSource::TTMTaskDataSource(ITMTaskManager& manager, std::vector<std::int32_t> numbers, QObject* parent)
    : QAbstractTableModel(parent), manager_(manager), numbers_(std::move(numbers))
{
    // columns_ runs parallel to numbers_, so a column index selects both the number and its
    // catalogue entry.
    for (std::int32_t number : numbers_)
        columns_.push_back(&TaskColumnInfo(number));
    // The row count is taken once here; after that it changes only through the notice methods and
    // Reload.
    rows_ = static_cast<int>(manager_.GetCount());
}

const TTMServices& TTMTaskDataSource::Services() const
{
    return manager_.GetKernel().GetServices();
}

void TTMTaskDataSource::SetOptions(const TTaskViewOptions& options)
{
    options_ = options;
}

std::int32_t TTMTaskDataSource::ColumnNumber(int column) const
{
    // Out-of-range columns give -1.
    return column >= 0 && column < static_cast<int>(numbers_.size()) ? numbers_[static_cast<std::size_t>(column)] : -1;
}

bool TTMTaskDataSource::IsEditable(int column) const
{
    // A database open read-only takes no edits, not even a tick in the done box.
    return !manager_.GetKernel().IsReadOnly() && column >= 0 && column < static_cast<int>(columns_.size()) &&
           columns_[static_cast<std::size_t>(column)]->Editable;
}

int TTMTaskDataSource::ColumnOf(std::int32_t number) const
{
    // Linear search that returns the first column showing the number, or -1 when none does.
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        if (numbers_[i] == number)
            return static_cast<int>(i);
    return -1;
}

// Translates a row of the old layout into the manager's current index. With pendingInsert_ = 2,
// old row 2 reads manager index 3. With a move from 5 to 2, old row 5 reads index 2, and old rows
// 2 to 4 read indexes 3 to 5.
int TTMTaskDataSource::ManagerIndex(int record) const
{
    if (pendingInsert_ >= 0 && record >= pendingInsert_)
        return record + 1;
    if (pendingMoveFrom_ >= 0) {
        if (record == pendingMoveFrom_)
            return pendingMoveTo_;
        if (record >= pendingMoveTo_ && record < pendingMoveFrom_)
            return record + 1;
    }
    return record;
}

ITMTask* TTMTaskDataSource::TaskAt(int record) const
{
    // Both the model's row count and the manager's count are checked, so a row the two disagree on
    // gives null rather than a bad index.
    if (record < 0 || record >= rows_)
        return nullptr;
    const int index = ManagerIndex(record);
    if (static_cast<std::size_t>(index) >= manager_.GetCount())
        return nullptr;
    return manager_.GetTask(static_cast<std::size_t>(index));
}

void TTMTaskDataSource::Reload()
{
    beginResetModel();
    // Drops the category order cache. Reload is the only place that rebuilds it, and it also
    // clears any pending removal or move state.
    categoryOrderValid_ = false;
    rows_ = static_cast<int>(manager_.GetCount());
    removing_ = false;
    pendingInsert_ = pendingMoveFrom_ = pendingMoveTo_ = -1;
    endResetModel();
}

bool TTMTaskDataSource::InSync() const
{
    // False while a removal is open or while the model and the manager hold different counts.
    return !removing_ && rows_ == static_cast<int>(manager_.GetCount());
}

bool TTMTaskDataSource::TaskInserted(int index)
{
    // Tasks created together are appended first and told one by one, in order.
    if (removing_ || index < 0 || index > rows_ || rows_ >= static_cast<int>(manager_.GetCount()))
        return false;
    // Set only while beginInsertRows runs and reset before rows_ grows, because once the row is
    // counted the layouts match again.
    pendingInsert_ = index;
    beginInsertRows({}, index, index);
    pendingInsert_ = -1;
    ++rows_;
    endInsertRows();
    return true;
}

bool TTMTaskDataSource::BeginTaskRemoval(int index)
{
    // The task must still be in the manager, which InSync checks as equal counts. Until
    // EndTaskRemoval, inserts, moves and change notices are refused.
    if (!InSync() || index < 0 || index >= rows_)
        return false;
    removing_ = true;
    beginRemoveRows({}, index, index);
    return true;
}

bool TTMTaskDataSource::EndTaskRemoval()
{
    // Without a matching BeginTaskRemoval this does nothing and returns false.
    if (!removing_)
        return false;
    removing_ = false;
    --rows_;
    endRemoveRows();
    return true;
}

bool TTMTaskDataSource::TaskMoved(int from, int to)
{
    // Only upward moves (from > to) are accepted. Qt's destination row is then simply `to`.
    if (!InSync() || to < 0 || from <= to || from >= rows_)
        return false;
    pendingMoveFrom_ = from;
    pendingMoveTo_ = to;
    // beginMoveRows returns false for a move it rejects. In that case endMoveRows must not be
    // called, and the pending values are still cleared.
    const bool valid = beginMoveRows({}, from, from, {}, to);
    pendingMoveFrom_ = pendingMoveTo_ = -1;
    if (valid)
        endMoveRows();
    return valid;
}

void TTMTaskDataSource::TaskChangedAt(int index)
{
    // The whole row is reported as changed, across all columns.
    if (index >= 0 && index < rows_ && !removing_)
        emit dataChanged(this->index(index, 0), this->index(index, columnCount() - 1));
}

int TTMTaskDataSource::rowCount(const QModelIndex& parent) const
{
    // Flat table: child indexes have no rows.
    return parent.isValid() ? 0 : rows_;
}

int TTMTaskDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(numbers_.size());
}

QString TTMTaskDataSource::GetRecordId(int record) const
{
    const ITMTask* task = TaskAt(record);
    return task ? Text(task->GetIDString()) : QString();
}

QVariant TTMTaskDataSource::GetValue(int record, std::int32_t number) const
{
    ITMTask* task = TaskAt(record);
    if (!task)
        return {};
    switch (number) {
    case TaskColumn::Name:
        return Text(task->GetName());
    case TaskColumn::Note:
        // The option picks the plain note (trimmed) or the rich text. The preview line in CellText
        // ignores this option.
        return options_.NoteAsPlainText ? TrimEnd(JoinLines(task->GetNote())) : JoinLines(task->GetNoteRTF());
    case TaskColumn::Priority:
        return static_cast<int>(task->GetPriority());
    case TaskColumn::DueDateTime:
    case TaskColumn::DueDate:
        // Both due columns give the same raw value; they differ only in how CellText formats it.
        return task->GetHasDueDate() ? QVariant(task->GetDueDate()) : QVariant();
    case TaskColumn::Done:
        return task->GetDone();
    case TaskColumn::CategoryName:
        return task->GetCategory() ? QVariant(Text(task->GetCategory()->GetName())) : QVariant();
    case TaskColumn::ReminderSet:
        return task->GetReminderEnabled();
    case TaskColumn::ReminderTime: {
        const TDateTime alarm = task->GetNextAlarm();
        // A reminder that is off, or an alarm of zero or less, leaves the cell empty.
        return task->GetReminderEnabled() && alarm > 0 ? QVariant(alarm) : QVariant();
    }
    case TaskColumn::CategoryId:
        return task->GetCategory() ? QVariant(Text(task->GetCategory()->GetIDString())) : QVariant();
    case TaskColumn::Complete:
        return static_cast<int>(task->GetComplete());
    case TaskColumn::TimeLeft:
        return HasTimeLeft(*task) ? QVariant(task->GetTimeLeft()) : QVariant();
    case TaskColumn::Status:
        return static_cast<int>(task->GetStatus());
    case TaskColumn::Hyperlink:
        return Text(task->GetURL());
    case TaskColumn::DateCreated:
        return task->GetDateCreated();
    case TaskColumn::DateOpened:
        // Tasks still in the created status show no opened date, and a zero date is empty too.
        return task->GetStatus() != tsCreated ? DateValue(task->GetDateOpened()) : QVariant();
    case TaskColumn::DateCompleted:
        return task->GetDone() ? DateValue(task->GetDateCompleted()) : QVariant();
    case TaskColumn::DateModified:
        return task->GetDateModified();
    case TaskColumn::InfoFlags:
        return static_cast<int>(task->GetFlags());
    case TaskColumn::DaysLeft:
        return HasTimeLeft(*task) ? QVariant(task->GetDaysLeft()) : QVariant();
    case TaskColumn::EstimatedTime:
        return task->GetEstimatedTime();
    case TaskColumn::ActualTime:
        return task->GetActualTime();
    default:
        return {};
    }
}

QString TTMTaskDataSource::DateTimeText(TDateTime value) const
{
    const ITMLocale& locale = Services().Locale;
    return Text(locale.ShortDate(value)) + QLatin1Char(' ') + Text(locale.ShortTime(value));
}

QString TTMTaskDataSource::DateText(TDateTime value) const
{
    // DateOf drops the time part before formatting.
    return Text(Services().Locale.ShortDate(DateOf(value)));
}

QString TTMTaskDataSource::GetDisplayText(int record, std::int32_t number) const
{
    ITMTask* task = TaskAt(record);
    // TaskColumnInfo(number) is looked up from the catalogue, so this works for columns the grid
    // does not show.
    return task ? CellText(*task, TaskColumnInfo(number), record) : QString();
}

QString TTMTaskDataSource::CellText(ITMTask& task, const TTaskColumnInfo& column, int record) const
{
    // The value only where the text is made from it: the note's rich text is not wanted here.
    auto value = [&] { return GetValue(record, column.Number); };
    switch (column.Text) {
    case TTaskCellText::None:
        return {};
    case TTaskCellText::Plain:
        return value().toString();
    case TTaskCellText::NotePlainText:
        // The preview line is one line of text: the note's plain text in both note modes.
        return TrimEnd(JoinLines(task.GetNote()));
    case TTaskCellText::PriorityName:
        return Text(PriorityText(static_cast<std::uint8_t>(value().toInt())));
    case TTaskCellText::StatusName:
        return Text(StatusText(static_cast<std::uint8_t>(value().toInt())));
    case TTaskCellText::CategoryName:
        return task.GetCategory() ? Text(task.GetCategory()->GetName()) : QString();
    case TTaskCellText::Percent:
        return QString::number(value().toInt()) + QLatin1Char('%');
    case TTaskCellText::TimeLeft: {
        const QVariant left = value();
        // An invalid value (a task done or without a due date) gives an empty cell, not a zero
        // duration.
        return left.isValid() ? Text(FormatDuration(dfDaysHoursMinutes, left.toDouble())) : QString();
    }
    case TTaskCellText::Duration:
        // Duration columns format with the rounding option taken from the view options.
        return Text(FormatDuration(options_.RoundEA, value().toDouble()));
    case TTaskCellText::Date: {
        const QVariant date = value();
        return date.isValid() ? DateText(date.toDouble()) : QString();
    }
    case TTaskCellText::DateTime: {
        const QVariant date = value();
        return date.isValid() ? DateTimeText(date.toDouble()) : QString();
    }
    case TTaskCellText::LocaleDateTime: {
        const QVariant date = value();
        return date.isValid() ? Text(Services().Locale.DateTime(date.toDouble())) : QString();
    }
    }
    return {};
}

int TTMTaskDataSource::CategoryOrder(const ITMCategory* category) const
{
    // The cache is built on first use and stays until Reload.
    if (!categoryOrderValid_) {
        // The tree in pre-order: a parent before its descendants, children in their order,
        // which is the order the category manager's comparison gives.
        categoryOrder_.clear();
        std::vector<const ITMCategory*> pending{manager_.GetKernel().GetCategoryManager().GetRoot()};
        int position = 0;
        while (!pending.empty()) {
            const ITMCategory* node = pending.back();
            pending.pop_back();
            categoryOrder_[node] = position++;
            // Children are pushed in reverse, so child 0 is popped first. Root R with children A
            // (child A1) and B gets R=0, A=1, A1=2, B=3.
            for (std::size_t i = node->GetChildCount(); i-- > 0;)
                pending.push_back(node->GetChild(i));
        }
        categoryOrderValid_ = true;
    }
    auto found = categoryOrder_.find(category);
    // A category not found in the tree sorts as -1.
    return found == categoryOrder_.end() ? -1 : found->second;
}

QVariant TTMTaskDataSource::SortKey(const ITMTask& task, const TTaskColumnInfo& column, int record) const
{
    // Plain numbers, no formatting: the grid asks every row when it sorts.
    switch (column.Order) {
    case TTaskCellOrder::Value:
    case TTaskCellOrder::Day:
        return GetValue(record, column.Number);
    case TTaskCellOrder::Flag:
        // Booleans become 1 or 0, and a missing value counts as 0.
        return GetValue(record, column.Number).toBool() ? 1 : 0;
    case TTaskCellOrder::TimeLeft:
        // Computed even where the cell is empty.
        return task.GetTimeLeft();
    case TTaskCellOrder::CategoryTree:
        // Tasks without a category give an invalid key.
        return task.GetCategory() ? QVariant(CategoryOrder(task.GetCategory())) : QVariant();
    }
    return {};
}

QVariant TTMTaskDataSource::GroupText(const ITMTask& task, const TTaskColumnInfo& column, int record) const
{
    switch (column.Order) {
    case TTaskCellOrder::Day: {
        const QVariant value = GetValue(record, column.Number);
        // Day columns group under the formatted date, without the time.
        return value.isValid() ? DateText(value.toDouble()) : QString();
    }
    case TTaskCellOrder::CategoryTree: {
        // A category the task refers to exists in the tree, or the model is broken; the row
        // then reads no category rather than taking the program down.
        const ITMCategory* category = task.GetCategory();
        return category ? Text(category->GetPathText()) : QString();
    }
    default:
        return {};
    }
}

QVariant TTMTaskDataSource::data(const QModelIndex& index, int role) const
{
    // Columns beyond the configured list, and rows with no task, give an invalid QVariant for
    // every role.
    if (!index.isValid() || index.column() >= static_cast<int>(numbers_.size()))
        return {};
    const int record = index.row();
    ITMTask* task = TaskAt(record);
    if (!task)
        return {};
    const std::int32_t number = numbers_[static_cast<std::size_t>(index.column())];
    const TTaskColumnInfo& column = *columns_[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return CellText(*task, column, record);
    case Qt::EditRole:
        return GetValue(record, number);
    case Qt::CheckStateRole:
        // The check state always mirrors the done flag, whatever the column's number, but only for
        // check-box columns.
        if (column.Kind == DataGridCellKind::CheckBox)
            return task->GetDone() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        return Decoration(*task, column.Image);
    case Qt::ToolTipRole:
        // The info image names its flags; other cells show their full text when cut off.
        if (column.Image == TTaskCellImage::InfoFlags && column.Kind == DataGridCellKind::Image)
            if (const QString flags = TaskImages::InfoFlagsText(task->GetFlags()); !flags.isEmpty())
                return flags;
        return {};
    case Qt::ForegroundRole:
        // Red only for columns marked RedWhenOverdue, and only for a task that is not done, has a
        // due date and whose time left is below zero.
        if (column.RedWhenOverdue && HasTimeLeft(*task) && task->GetTimeLeft() < 0)
            return QBrush(Qt::red);
        return {};
    case DataGridRole::Key:
        return Text(task->GetIDString());
    case DataGridRole::SortKey:
        return SortKey(*task, column, record);
    case DataGridRole::GroupKey:
        if (column.Order == TTaskCellOrder::Day) {
            const QVariant value = GetValue(record, number);
            // The whole part of the date value, so times on the same day share a key. For example,
            // 10.25 and 10.9 both give 10.
            return value.isValid() ? QVariant(std::floor(value.toDouble())) : QVariant();
        }
        return {};
    case DataGridRole::GroupText:
        return GroupText(*task, column, record);
    case DataGridRole::SummaryValue:
        // Only sum-footer columns give a value to add up.
        if (column.Footer == DataGridSummaryKind::Sum)
            return GetValue(record, number);
        return {};
    case DataGridRole::StrikeOut:
        return options_.CrossOutDone && task->GetDone();
    case DataGridRole::Hyperlink:
        return column.Kind == DataGridCellKind::Hyperlink ? QVariant(Text(task->GetURL())) : QVariant();
    default:
        return {};
    }
}

bool TTMTaskDataSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The done check box is the one cell that takes edits.
    if (!index.isValid() || !IsEditable(index.column()) || (role != Qt::CheckStateRole && role != Qt::EditRole))
        return false;
    ITMTask* task = TaskAt(index.row());
    if (!task)
        return false;
    // A check-state edit compares with Qt::Checked, while an edit-role value is read as a bool.
    const bool done = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
    // The ID is taken before the edit, since afterwards the row may no longer hold this task.
    const QString id = Text(task->GetIDString());
    const std::size_t countBefore = manager_.GetCount();
    {
        TTMEditScope edit(manager_.GetKernel(),
                          done ? "Tick '" + task->GetName() + "' done" : "Untick '" + task->GetName() + "'");
        task->SetDone(done);
        manager_.NotifyChanged(task);
    }
    // A recurring task may have left a done copy behind: the rows are no longer where they
    // were, and the notices that follow the edit show them. The row itself stays under the
    // mouse until the model's notice of the edit places it: only its looks change here.
    if (manager_.GetCount() == countBefore && TaskAt(index.row()) == task)
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1),
                         {Qt::CheckStateRole, Qt::ForegroundRole, Qt::DecorationRole, DataGridRole::StrikeOut});
    // Emitted on every accepted edit, whether or not the row was refreshed above.
    emit DoneEdited(id);
    return true;
}

Qt::ItemFlags TTMTaskDataSource::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only editable columns become checkable, so a read-only database shows no tickable boxes.
    if (IsEditable(index.column()))
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant TTMTaskDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display captions are given; the other roles and vertical headers are left to
    // the view's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return {};
    return QString::fromLatin1(columns_[static_cast<std::size_t>(section)]->Caption);
}

} // namespace orlo
