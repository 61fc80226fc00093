/*
 * Presents the task manager's tasks as a Qt table: one row per task in the manager's order and one
 * column per entry of numbers_. data() hands each role to a helper: raw values come from GetValue,
 * formatted text from GetDisplayText, and the grid's own roles get sort, group, icon and colour
 * values. Rows are read live from the manager, so when tasks come and go Reload must be called,
 * which also drops the cached category order. Only the Done column can be edited.
 */
#include "controllers/TMTaskDataSource.h"

#include <QBrush>

#include <cmath>

#include "controllers/TaskColumnNumbers.h"
#include "controllers/TaskGridBinding.h"
#include "controllers/TaskImages.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"
#include "widgets/TaskGridRoles.h"

namespace orlo {

namespace {

// fromStdString reads the model's string as UTF-8.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Puts a newline between lines but none after the last; an empty list gives an empty string.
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

// Drops trailing whitespace only: "a b \n\n" becomes "a b".
QString TrimEnd(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

// A zero date means no date, so it yields an empty variant, which the display text then turns into
// an empty cell.
QVariant DateValue(TDateTime value)
{
    return value != 0 ? QVariant(value) : QVariant();
}

// The columns whose values are dates; data() groups them by their floored value and gives them a
// date as group text.
bool IsDateColumn(std::int32_t number)
{
    switch (number) {
    case TaskColumn::DueDateTime:
    case TaskColumn::ReminderTime:
    case TaskColumn::DateCreated:
    case TaskColumn::DateOpened:
    case TaskColumn::DateCompleted:
    case TaskColumn::DateModified:
    case TaskColumn::DueDate:
        return true;
    default:
        return false;
    }
}

bool IsCategoryColumn(std::int32_t number)
{
    return number == TaskColumn::CategoryId || number == TaskColumn::CategoryName;
}

// Time left and days left apply to a task that has a due date and is not done.
bool HasTimeLeft(const ITMTask& task)
{
    return task.GetHasDueDate() && !task.GetDone();
}

} // namespace

// Uses the grid's default list of column numbers.
TTMTaskDataSource::TTMTaskDataSource(ITMTaskManager& manager, QObject* parent)
    : TTMTaskDataSource(manager, TaskGridColumnNumbers(), parent)
{
}

TTMTaskDataSource::TTMTaskDataSource(ITMTaskManager& manager, std::vector<std::int32_t> numbers, QObject* parent)
    : QAbstractTableModel(parent), manager_(manager), numbers_(std::move(numbers))
{
    // Each number's caption is looked up in the grid binding; a number the binding does not know
    // gets an empty caption, so captions_ stays aligned with numbers_.
    for (std::int32_t number : numbers_) {
        const int column = TaskGridColumnOf(number);
        captions_.push_back(column >= 0 ? TaskGridBinding()[static_cast<std::size_t>(column)].Caption : QString());
    }
}

const TTMServices& TTMTaskDataSource::Services() const
{
    return manager_.GetKernel().GetServices();
}

void TTMTaskDataSource::SetOptions(const TTaskViewOptions& options)
{
    options_ = options;
}

// Maps a view column to its column number, or -1 when the column is out of range.
std::int32_t TTMTaskDataSource::ColumnNumber(int column) const
{
    return column >= 0 && column < static_cast<int>(numbers_.size()) ? numbers_[static_cast<std::size_t>(column)] : -1;
}

// Returns the first view column showing number, or -1 when it is not shown.
int TTMTaskDataSource::ColumnOf(std::int32_t number) const
{
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        if (numbers_[i] == number)
            return static_cast<int>(i);
    return -1;
}

// Returns null for any row outside the manager's current count, so every caller must test the
// result.
ITMTask* TTMTaskDataSource::TaskAt(int record) const
{
    if (record < 0 || static_cast<std::size_t>(record) >= manager_.GetCount())
        return nullptr;
    return manager_.GetTask(static_cast<std::size_t>(record));
}

void TTMTaskDataSource::Reload()
{
    beginResetModel();
    // The category tree may have changed too, so the pre-order positions are rebuilt on the next
    // sort.
    categoryOrderValid_ = false;
    endResetModel();
}

int TTMTaskDataSource::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(manager_.GetCount());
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

// Raw values in the model's own types: dates as TDateTime numbers, enums as ints. A column with no
// value for this task, such as a due date the task lacks, gives an empty variant, which the
// display, sort and group paths test with isValid().
QVariant TTMTaskDataSource::GetValue(int record, std::int32_t number) const
{
    ITMTask* task = TaskAt(record);
    if (!task)
        return {};
    switch (number) {
    case TaskColumn::Name:
        return Text(task->GetName());
    case TaskColumn::Note:
        // With NoteAsPlainText the plain note is joined and trimmed; otherwise the RTF lines are
        // joined untrimmed.
        return options_.NoteAsPlainText ? TrimEnd(JoinLines(task->GetNote())) : JoinLines(task->GetNoteRTF());
    case TaskColumn::Priority:
        return static_cast<int>(task->GetPriority());
    case TaskColumn::DueDateTime:
    case TaskColumn::DueDate:
        return task->GetHasDueDate() ? QVariant(task->GetDueDate()) : QVariant();
    case TaskColumn::Done:
        return task->GetDone();
    case TaskColumn::CategoryName:
        return task->GetCategory() ? QVariant(Text(task->GetCategory()->GetName())) : QVariant();
    case TaskColumn::ReminderSet:
        return task->GetReminderEnabled();
    case TaskColumn::ReminderTime: {
        const TDateTime alarm = task->GetNextAlarm();
        // Empty unless the reminder is on and the next alarm is a positive date.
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
        // A task still in tsCreated shows no opened date, and a zero opened date is empty as well.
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

// Short date, one space, short time, both from the locale in the kernel's services.
QString TTMTaskDataSource::DateTimeText(TDateTime value) const
{
    const ITMLocale& locale = Services().Locale;
    return Text(locale.ShortDate(value)) + QLatin1Char(' ') + Text(locale.ShortTime(value));
}

QString TTMTaskDataSource::DateText(TDateTime value) const
{
    // Formats DateOf(value) with the locale's short date, with no time part.
    return Text(Services().Locale.ShortDate(DateOf(value)));
}

// Formatted text for one cell; an unknown number or a missing task gives an empty string.
QString TTMTaskDataSource::GetDisplayText(int record, std::int32_t number) const
{
    ITMTask* task = TaskAt(record);
    if (!task)
        return {};
    switch (number) {
    case TaskColumn::Name:
        return Text(task->GetName());
    case TaskColumn::Note:
        // The preview line is one line of text: the note's plain text in both note modes.
        return TrimEnd(JoinLines(task->GetNote()));
    case TaskColumn::Priority:
        return Text(PriorityText(task->GetPriority()));
    case TaskColumn::Status:
        return Text(StatusText(task->GetStatus()));
    case TaskColumn::CategoryName:
    case TaskColumn::CategoryId:
        return task->GetCategory() ? Text(task->GetCategory()->GetName()) : QString();
    case TaskColumn::Hyperlink:
        return Text(task->GetURL());
    case TaskColumn::Complete:
        // Shown as a percentage: 40 becomes "40%".
        return QString::number(task->GetComplete()) + QLatin1Char('%');
    case TaskColumn::TimeLeft:
        // Empty for a task without a due date or one already done, the same rule GetValue applies.
        return HasTimeLeft(*task) ? Text(FormatDuration(dfDaysHoursMinutes, task->GetTimeLeft())) : QString();
    case TaskColumn::DaysLeft:
        return HasTimeLeft(*task) ? QString::number(task->GetDaysLeft()) : QString();
    case TaskColumn::EstimatedTime:
        // Estimated and actual time use the duration format chosen in options_.RoundEA.
        return Text(FormatDuration(options_.RoundEA, task->GetEstimatedTime()));
    case TaskColumn::ActualTime:
        return Text(FormatDuration(options_.RoundEA, task->GetActualTime()));
    case TaskColumn::DueDate: {
        // Date columns go through GetValue so they share its rules for when a date is empty.
        const QVariant value = GetValue(record, number);
        return value.isValid() ? DateText(value.toDouble()) : QString();
    }
    case TaskColumn::ReminderTime: {
        const QVariant value = GetValue(record, number);
        return value.isValid() ? Text(Services().Locale.DateTime(value.toDouble())) : QString();
    }
    case TaskColumn::DueDateTime:
    case TaskColumn::DateCreated:
    case TaskColumn::DateOpened:
    case TaskColumn::DateCompleted:
    case TaskColumn::DateModified: {
        const QVariant value = GetValue(record, number);
        return value.isValid() ? DateTimeText(value.toDouble()) : QString();
    }
    default:
        return {}; // check box, info image, reminder flag
    }
}

int TTMTaskDataSource::CategoryOrder(const ITMCategory* category) const
{
    // Built on first use after construction or Reload and kept until the next Reload.
    if (!categoryOrderValid_) {
        // The tree in pre-order: a parent before its descendants, children in their order,
        // which is the order the category manager's comparison gives.
        categoryOrder_.clear();
        // An explicit stack in place of recursion; children are pushed last to first so the first
        // child pops next. For root R with children A and B and A1 under A: R=0, A=1, A1=2, B=3.
        std::vector<const ITMCategory*> pending{manager_.GetKernel().GetCategoryManager().GetRoot()};
        int position = 0;
        while (!pending.empty()) {
            const ITMCategory* node = pending.back();
            pending.pop_back();
            categoryOrder_[node] = position++;
            for (std::size_t i = node->GetChildCount(); i-- > 0;)
                pending.push_back(node->GetChild(i));
        }
        categoryOrderValid_ = true;
    }
    auto found = categoryOrder_.find(category);
    // A category that is not in the tree sorts as -1.
    return found == categoryOrder_.end() ? -1 : found->second;
}

QVariant TTMTaskDataSource::SortValue(const ITMTask& task, std::int32_t number) const
{
    // Plain numbers, no formatting: the grid asks every row when it sorts.
    switch (number) {
    case TaskColumn::Priority:
        return static_cast<int>(task.GetPriority());
    case TaskColumn::Status:
        return static_cast<int>(task.GetStatus());
    case TaskColumn::TimeLeft:
        // Computed even where the cell is empty.
        return task.GetTimeLeft();
    case TaskColumn::CategoryId:
    case TaskColumn::CategoryName:
        // Category columns sort by tree position, not by name, and a task with no category gets an
        // empty value.
        return task.GetCategory() ? QVariant(CategoryOrder(task.GetCategory())) : QVariant();
    case TaskColumn::Done:
        // Booleans as 1 and 0 so they compare as numbers.
        return task.GetDone() ? 1 : 0;
    case TaskColumn::ReminderSet:
        return task.GetReminderEnabled() ? 1 : 0;
    default:
        return {}; // the raw value decides
    }
}

QVariant TTMTaskDataSource::GroupText(const ITMTask& task, std::int32_t number) const
{
    if (IsCategoryColumn(number)) {
        // A category the task refers to exists in the tree, or the model is broken; the row
        // then reads no category rather than taking the program down.
        const ITMCategory* category = task.GetCategory();
        return category ? Text(category->GetPathText()) : QString();
    }
    return {};
}

QVariant TTMTaskDataSource::Decoration(const ITMTask& task, std::int32_t number) const
{
    switch (number) {
    case TaskColumn::Priority:
        return TaskImages::Priority(task.GetPriority());
    case TaskColumn::Status:
        return TaskImages::Status(task.GetStatus());
    case TaskColumn::CategoryId:
    case TaskColumn::CategoryName:
        // The category's image index picks the icon; a task with no category gets none.
        return task.GetCategory() ? QVariant(TaskImages::Category(task.GetCategory()->GetImageIndex())) : QVariant();
    case TaskColumn::InfoFlags: {
        // A null icon becomes an empty variant, so no image is drawn.
        const QIcon icon = TaskImages::InfoFlags(task.GetFlags());
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    default:
        return {};
    }
}

QVariant TTMTaskDataSource::Foreground(const ITMTask& task, std::int32_t number) const
{
    // Red only while the task is overdue: it has a due date, is not done, and its time left is
    // below zero.
    if ((number == TaskColumn::TimeLeft || number == TaskColumn::DaysLeft) && HasTimeLeft(task)
        && task.GetTimeLeft() < 0)
        return QBrush(Qt::red);
    return {};
}

QVariant TTMTaskDataSource::data(const QModelIndex& index, int role) const
{
    // Rejects indexes past the column list, and rows past the manager's count below, before
    // numbers_ is indexed.
    if (!index.isValid() || index.column() >= static_cast<int>(numbers_.size()))
        return {};
    const int record = index.row();
    const ITMTask* task = TaskAt(record);
    if (!task)
        return {};
    const std::int32_t number = numbers_[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return GetDisplayText(record, number);
    case Qt::EditRole:
        return GetValue(record, number);
    case Qt::CheckStateRole:
        if (number == TaskColumn::Done)
            return task->GetDone() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        return Decoration(*task, number);
    case Qt::ForegroundRole:
        return Foreground(*task, number);
    case TaskGridRole::Key:
        return Text(task->GetIDString());
    case TaskGridRole::SortKey: {
        QVariant value = SortValue(*task, number);
        // An empty sort value falls back to the raw value, except for time left and the category
        // columns, whose sort value is final: a task without a category keeps an empty key instead
        // of falling back to a name or id.
        return value.isValid() || number == TaskColumn::TimeLeft || IsCategoryColumn(number)
            ? value : GetValue(record, number);
    }
    case TaskGridRole::GroupKey:
        if (IsDateColumn(number)) {
            const QVariant value = GetValue(record, number);
            // Flooring drops the fraction of the date number, so 3.25 and 3.9 share the group key
            // 3.
            return value.isValid() ? QVariant(std::floor(value.toDouble())) : QVariant();
        }
        return {};
    case TaskGridRole::GroupText: {
        if (IsDateColumn(number)) {
            const QVariant value = GetValue(record, number);
            return value.isValid() ? DateText(value.toDouble()) : QString();
        }
        return GroupText(*task, number);
    }
    case TaskGridRole::SummaryValue:
        // Only the two time columns have a summary value.
        if (number == TaskColumn::EstimatedTime || number == TaskColumn::ActualTime)
            return GetValue(record, number);
        return {};
    case TaskGridRole::StrikeOut:
        // Done tasks are struck out only while the CrossOutDone option is on.
        return options_.CrossOutDone && task->GetDone();
    case TaskGridRole::Hyperlink:
        return number == TaskColumn::Hyperlink ? QVariant(Text(task->GetURL())) : QVariant();
    default:
        return {};
    }
}

bool TTMTaskDataSource::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Modified = true;
    if (!index.isValid() || ColumnNumber(index.column()) != TaskColumn::Done
        || (role != Qt::CheckStateRole && role != Qt::EditRole))
        return false;
    ITMTask* task = TaskAt(index.row());
    if (!task)
        return false;
    // A check state counts as done only when it equals Qt::Checked; an edit value is read as a
    // bool.
    const bool done = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
    // The id is taken before SetDone, since the row may afterwards hold another task.
    const QString id = Text(task->GetIDString());
    const std::size_t countBefore = manager_.GetCount();
    task->SetDone(done);
    // A recurring task may have left a done copy behind: the rows are no longer where they
    // were, and the reload that follows the edit shows them.
    if (manager_.GetCount() == countBefore && TaskAt(index.row()) == task)
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    // Emitted even when dataChanged is skipped, naming the task by id rather than by row.
    emit DoneEdited(id);
    return true;
}

Qt::ItemFlags TTMTaskDataSource::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No cell is flagged editable; only the Done column is made checkable.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (ColumnNumber(index.column()) == TaskColumn::Done)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant TTMTaskDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display captions are given; rows have no header text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= static_cast<int>(captions_.size()))
        return {};
    return captions_[static_cast<std::size_t>(section)];
}

} // namespace orlo
