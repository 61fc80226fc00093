/*
 * Shows a non-modal, always-on-top reminder listing due tasks by a hidden id and a visible name,
 * with navigation arrows, Edit, Delete and Check buttons, and a snooze box that takes either a
 * moment ("At") or an interval ("In"). The dialog changes no task itself. Each action emits a
 * signal with the focused row's id, plus the snooze moment or the interval in days, for its
 * listener to act on. FocusChanged refreshes the counter, the button states and the snooze choice,
 * and emits RowFocused; selection changes, the arrows, AddRow and RemoveRow all pass through it.
 * Reset empties the list and sets the snooze moment five minutes after the given time.
 */
#include "forms/reminders/FrmReminder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "richtext/RtfReader.h"

namespace orlo {
namespace {

// Page Up and Page Down move the interval by five, the arrows by one.
class TIntervalSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // Qt steps a spin box by ten on Page Up and Page Down; halving that gives five. For example,
    // stepBy(10) becomes 5, stepBy(-10) becomes -5, and arrow steps of 1 are unchanged.
    void stepBy(int steps) override { QSpinBox::stepBy(steps == 10 || steps == -10 ? steps / 2 : steps); }
};

// How far ahead of the time given to Reset the "At" moment starts.
constexpr int FiveMinutesSecs = 5 * 60;

} // namespace

// The stay-on-top hint with setModal(false) keeps the reminder visible while the other windows
// still accept input.
TFrmReminder::TFrmReminder(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
{
    setObjectName("FrmReminder");
    setWindowTitle(tr("Reminder"));
    setModal(false);

    counter_ = new QLabel(this);
    counter_->setObjectName("lCounter");
    previous_ = new QToolButton(this);
    previous_->setArrowType(Qt::UpArrow);
    previous_->setObjectName("bPrevious");
    previous_->setToolTip(tr("Previous task"));
    previous_->setAccessibleName(tr("Previous task"));
    next_ = new QToolButton(this);
    next_->setArrowType(Qt::DownArrow);
    next_->setObjectName("bNext");
    next_->setToolTip(tr("Next task"));
    next_->setAccessibleName(tr("Next task"));
    edit_ = new QPushButton(tr("Edit"), this);
    edit_->setObjectName("bEdit");
    delete_ = new QPushButton(tr("Delete"), this);
    delete_->setObjectName("bDelete");
    check_ = new QPushButton(tr("Check"), this);
    check_->setObjectName("bCheck");
    // With auto-default off, pressing Enter in the dialog does not trigger Edit, Delete or Check.
    for (QPushButton* button : {edit_, delete_, check_}) {
        button->setAutoDefault(false);
        button->setAccessibleName(button->text());
    }
    auto* top = new QHBoxLayout;
    top->addWidget(counter_, 1);
    top->addWidget(previous_);
    top->addWidget(next_);
    top->addSpacing(12);
    top->addWidget(edit_);
    top->addWidget(delete_);
    top->addWidget(check_);

    auto* listLabel = new QLabel(tr("Task List:"), this);
    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName("tvTasks");
    table_->setAccessibleName(tr("Task List:"));
    listLabel->setBuddy(table_);
    table_->setHorizontalHeaderLabels({QString(), QStringLiteral("id"), tr("Name")});
    // The check and id columns are hidden; ids are read through IdAt and compared
    // case-insensitively in RemoveRow.
    table_->setColumnHidden(ColCheck, true);
    table_->setColumnHidden(ColId, true);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* again = new QGroupBox(tr("Remind once again:"), this);
    at_ = new QRadioButton(tr("At"), again);
    at_->setObjectName("rbAt");
    at_->setAccessibleName(tr("At"));
    at_->setChecked(true);
    date_ = new QDateEdit(again);
    date_->setObjectName("deAtDate");
    date_->setAccessibleName(tr("Date"));
    date_->setCalendarPopup(true);
    time_ = new QTimeEdit(again);
    time_->setObjectName("teAtTime");
    time_->setAccessibleName(tr("Time"));
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    in_ = new QRadioButton(tr("In"), again);
    in_->setObjectName("rbIn");
    in_->setAccessibleName(tr("In"));
    value_ = new TIntervalSpin(again);
    value_->setObjectName("seInterval");
    value_->setAccessibleName(tr("Interval"));
    value_->setRange(1, 9999);
    value_->setValue(1);
    unit_ = new QComboBox(again);
    unit_->setObjectName("cbUnit");
    unit_->setAccessibleName(tr("Unit"));
    unit_->addItems({tr("Minutes"), tr("Hours"), tr("Days"), tr("Weeks")});
    snooze_ = new QPushButton(tr("Snooze"), again);
    snooze_->setObjectName("bSnooze");
    snooze_->setAccessibleName(tr("Snooze"));
    snooze_->setAutoDefault(false);
    auto* choice = new QButtonGroup(this);
    choice->addButton(at_);
    choice->addButton(in_);
    auto* againLayout = new QGridLayout(again);
    againLayout->addWidget(at_, 0, 0);
    againLayout->addWidget(date_, 0, 1);
    againLayout->addWidget(time_, 0, 2);
    againLayout->addWidget(in_, 1, 0);
    againLayout->addWidget(value_, 1, 1);
    againLayout->addWidget(unit_, 1, 2);
    againLayout->addWidget(snooze_, 0, 3, 2, 1);

    auto* info = new QGroupBox(tr("Task Info"), this);
    // "&&" shows a literal ampersand in the label instead of marking a mnemonic; the accessible
    // name uses a single one.
    auto* dueLabel = new QLabel(tr("Due Date&&Time:"), info);
    due_ = new QLineEdit(info);
    due_->setObjectName("eDueDate");
    due_->setReadOnly(true);
    due_->setAccessibleName(tr("Due Date&Time:"));
    dueLabel->setBuddy(due_);
    auto* noteLabel = new QLabel(tr("Note:"), info);
    note_ = new QTextEdit(info);
    note_->setObjectName("eNote");
    note_->setReadOnly(true);
    note_->setAccessibleName(tr("Note:"));
    noteLabel->setBuddy(note_);
    auto* infoLayout = new QGridLayout(info);
    infoLayout->addWidget(dueLabel, 0, 0);
    infoLayout->addWidget(due_, 0, 1);
    infoLayout->addWidget(noteLabel, 1, 0, Qt::AlignTop);
    infoLayout->addWidget(note_, 1, 1);

    close_ = new QPushButton(tr("Close"), this);
    close_->setObjectName("bClose");
    close_->setAccessibleName(tr("Close"));
    close_->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(listLabel);
    layout->addWidget(table_, 1);
    layout->addWidget(again);
    layout->addWidget(info, 1);
    layout->addLayout(bottom);
    setFixedSize(460, 520);

    // Row changes made by mouse or keyboard go through FocusChanged, just like programmatic ones.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { FocusChanged(); });
    // FocusRow ignores a target outside the table, so the arrows do nothing past either end.
    connect(previous_, &QToolButton::clicked, this, [this] { FocusRow(FocusedRow() - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { FocusRow(FocusedRow() + 1); });
    connect(at_, &QRadioButton::toggled, this, [this] { UpdateChoice(); });
    connect(snooze_, &QPushButton::clicked, this, [this] { Snooze(); });
    // Edit, Delete and Check emit nothing while no row is focused.
    connect(check_, &QPushButton::clicked, this, [this] {
        if (FocusedRow() >= 0)
            emit CheckRequested(FocusedId());
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (FocusedRow() >= 0)
            emit DeleteRequested(FocusedId());
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (FocusedRow() >= 0)
            emit EditRequested(FocusedId());
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // Starting from the current time puts the "At" fields five minutes ahead when the dialog is
    // first built.
    Reset(QDateTime::currentDateTime());
}

// The new row becomes the focused one, with its hidden check cell unchecked.
void TFrmReminder::AddRow(const QString& id, const QString& name)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* check = new QTableWidgetItem;
    check->setData(Qt::CheckStateRole, Qt::Unchecked);
    table_->setItem(row, ColCheck, check);
    table_->setItem(row, ColId, new QTableWidgetItem(id));
    table_->setItem(row, ColName, new QTableWidgetItem(name));
    FocusRow(row);
}

// Only the first row whose id matches, ignoring case, is removed. If afterwards no row, or a row
// before the removed position, is current, focus moves to the row just above the removed one when
// it exists. FocusChanged then runs in every case, so the counter and buttons match the shorter
// list.
void TFrmReminder::RemoveRow(const QString& id)
{
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (IdAt(row).compare(id, Qt::CaseInsensitive) != 0)
            continue;
        table_->removeRow(row);
        if (FocusedRow() < row && row - 1 >= 0 && row - 1 < table_->rowCount())
            FocusRow(row - 1);
        FocusChanged();
        return;
    }
}

int TFrmReminder::RowCount() const
{
    return table_->rowCount();
}

// Maps Qt's "no current row" and any stale index to -1, which every caller treats as "nothing
// focused".
int TFrmReminder::FocusedRow() const
{
    const int row = table_->currentRow();
    return row >= 0 && row < table_->rowCount() ? row : -1;
}

QString TFrmReminder::FocusedId() const
{
    return IdAt(FocusedRow());
}

QString TFrmReminder::IdAt(int row) const
{
    // A negative row, or a row without an id item, gives an empty id.
    const QTableWidgetItem* item = row >= 0 ? table_->item(row, ColId) : nullptr;
    return item != nullptr ? item->text() : QString();
}

void TFrmReminder::FocusRow(int row)
{
    if (row < 0 || row >= table_->rowCount())
        return;
    table_->setCurrentCell(row, ColName);
    FocusChanged();
}

void TFrmReminder::FocusChanged()
{
    const int row = FocusedRow();
    const int count = RowCount();
    // For example, the second of five rows shows "2 of 5"; with no focused row the counter is
    // blank.
    counter_->setText(row >= 0 ? tr("%1 of %2").arg(row + 1).arg(count) : QString());
    previous_->setEnabled(row > 0);
    next_->setEnabled(row >= 0 && row < count - 1);
    for (QPushButton* button : {edit_, delete_, check_})
        button->setEnabled(row >= 0);
    UpdateChoice();
    emit RowFocused(FocusedId());
}

void TFrmReminder::UpdateChoice()
{
    const bool at = at_->isChecked();
    date_->setEnabled(at);
    time_->setEnabled(at);
    value_->setEnabled(!at);
    unit_->setEnabled(!at);
}

void TFrmReminder::ShowTaskInfo(const QString& dueText, const QString& note)
{
    due_->setText(dueText);
    // The note is first read as RTF into the editor's document. If it is empty or not readable as
    // RTF, it is shown as plain text instead.
    if (note.isEmpty() || !ReadRtf(note, *note_->document()).ok)
        note_->setPlainText(note.isEmpty() ? QString() : note);
}

void TFrmReminder::Reset(const QDateTime& now)
{
    table_->setRowCount(0);
    due_->clear();
    note_->clear();
    value_->setValue(1);
    unit_->setCurrentIndex(Minutes);
    // Reset also returns the interval to 1 minute and clears the task info.
    SetAtMoment(now.addSecs(FiveMinutesSecs));
    FocusChanged();
}

// Converts the interval to days. For example, 90 minutes gives 0.0625, 6 hours gives 0.25, and 2
// weeks gives 14. An unknown unit index, or a value of zero or less, gives 0.
double TFrmReminder::IntervalDays() const
{
    const double value = value_->value();
    if (value <= 0)
        return 0;
    switch (unit_->currentIndex()) {
    case Minutes:
        return value / 1440.0;
    case Hours:
        return value / 24.0;
    case Days:
        return value;
    case Weeks:
        return value * 7.0;
    default:
        return 0;
    }
}

bool TFrmReminder::AtChosen() const
{
    return at_->isChecked();
}

// Seconds and milliseconds of the time field are dropped, so the moment falls on a whole minute.
QDateTime TFrmReminder::AtMoment() const
{
    const QTime time = time_->time();
    return QDateTime(date_->date(), QTime(time.hour(), time.minute()));
}

void TFrmReminder::SetAtMoment(const QDateTime& moment)
{
    date_->setDate(moment.date());
    time_->setTime(moment.time());
}

void TFrmReminder::SetInterval(int value, TUnit unit)
{
    value_->setValue(value);
    unit_->setCurrentIndex(unit);
}

void TFrmReminder::ChooseAt(bool at)
{
    (at ? at_ : in_)->setChecked(true);
    UpdateChoice();
}

void TFrmReminder::Snooze()
{
    // Snoozing needs a focused row and a selected unit; an interval of 0 days emits nothing.
    if (FocusedRow() < 0 || unit_->currentIndex() < 0)
        return;
    if (AtChosen())
        emit SnoozeAtRequested(FocusedId(), AtMoment());
    else if (IntervalDays() > 0)
        emit SnoozeInRequested(FocusedId(), IntervalDays());
}

// WindowClosed is emitted after every finish that goes through done, including the Close button's
// reject.
void TFrmReminder::done(int result)
{
    QDialog::done(result);
    emit WindowClosed();
}

} // namespace orlo
