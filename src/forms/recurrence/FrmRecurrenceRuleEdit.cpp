/*
 * Edits a recurrence rule list through a page-by-page wizard held in a stacked widget. Values()
 * reads every control into one TRecurrenceWizardValues, and SetValues and SetStartAndEnd write
 * such values back. Which pages are shown depends on visibleKind_, which is set only on the Time
 * Interval page. Open copies the caller's list into data_ and picks the rule of the given kind;
 * reaching Summary, or SaveToData, stores the controls back through StoreRule. EditRecurrence runs
 * the wizard modally, or through a script when one is set, and on acceptance copies the edited
 * list and its rule's kind back to the caller.
 */
#include "forms/recurrence/FrmRecurrenceRuleEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "model/core/TMDateTime.h"
#include "model/recurrence/TMRecurrenceNames.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"
#include "widgets/editors/StatesCheckList.h"

namespace orlo {
namespace {

// The start date may lie up to ten years, as 3650 days, before or after the clock's today.
constexpr int StartDateRangeDays = 3650;
// Above the int range, which is why the hours field is a double spin box.
constexpr double MaxHours = 10'000'000'000.0;
constexpr int MaxMinutes = 100'000'000;
constexpr int MaxInterval = 1'000'000;
constexpr int MaxOccurrences = 100'000;

// Splits the rule's date value with DecodeDate; the time part is ignored.
QDate ToQDate(TDateTime value)
{
    const TDateParts parts = DecodeDate(value);
    return QDate(parts.Year, parts.Month, parts.Day);
}

TDateTime FromQDate(const QDate& date)
{
    // An invalid date becomes 0.
    return date.isValid() ? EncodeDate(date.year(), date.month(), date.day()) : 0;
}

QTime ToQTime(TDateTime value)
{
    const TTimeParts parts = DecodeTime(value);
    return QTime(parts.Hour, parts.Minute, parts.Second);
}

// An invalid time becomes 0; seconds are kept although the field shows only HH:mm.
TDateTime FromQTime(const QTime& time)
{
    return time.isValid() ? EncodeTime(time.hour(), time.minute(), time.second()) : 0;
}

// Asks name for 1 to count, so names are numbered from 1; count 12 gives 12 names starting with
// name(1).
QStringList Names(const char* (*name)(int), int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QString::fromLatin1(name(i));
    return names;
}

QSpinBox* NewSpin(QWidget* parent, const char* objectName, const QString& accessibleName, int minimum, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(objectName));
    spin->setAccessibleName(accessibleName);
    spin->setRange(minimum, maximum);
    spin->setGroupSeparatorShown(true);
    return spin;
}

QRadioButton* NewRadio(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(QLatin1String(objectName));
    radio->setAccessibleName(caption);
    return radio;
}

// A caption label in front of a control, naming it for assistive tools as well.
QLabel* NewLabel(QWidget* parent, const QString& caption, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(caption, parent);
    if (buddy != nullptr)
        label->setBuddy(buddy);
    return label;
}

// One shared script, empty until SetRecurrenceWizardScript sets it.
TRecurrenceWizardScript& Script()
{
    static TRecurrenceWizardScript script;
    return script;
}

} // namespace

// BuildPages runs before defaults are set, so every control exists when SetData loads the new
// rules into them.
TFrmRecurrenceRuleEdit::TFrmRecurrenceRuleEdit(QWidget* parent, const ITMClock& clock, const ITMLocale& locale)
    : TFrmBaseEdit(parent, TMode::Edit, tr(Caption)), clock_(clock), locale_(locale)
{
    setObjectName(QStringLiteral("FrmRecurrenceRuleEdit"));
    setAccessibleName(tr(Caption));
    BuildPages();
    // Errors show as critical message boxes under the wizard's title.
    ShowError = [this](const QString& message) {
        QMessageBox::critical(this, windowTitle(), message, QMessageBox::Ok);
    };
    // The base shows a failed check through ShowMessage: here with the error symbol.
    ShowMessage = [this](const QString& message) { ShowError(message); };
    // The default rules take their time from the clock, until Open replaces the list.
    data_.Rules.InitDefaults(clock_.Now());
    SetData(&data_);
}

TFrmRecurrenceRuleEdit::~TFrmRecurrenceRuleEdit() = default;

// Each page gets a bold title at 1.2 times the font size and is registered in pages_, which GoTo
// looks pages up in by TWizardPage.
QWidget* TFrmRecurrenceRuleEdit::AddPage(TWizardPage page, const QString& caption)
{
    auto* widget = new QWidget(eMaster_);
    widget->setAccessibleName(caption);
    auto* title = new QLabel(caption, widget);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(title);
    eMaster_->addWidget(widget);
    pages_[page] = widget;
    return widget;
}

void TFrmRecurrenceRuleEdit::BuildPages()
{
    eMaster_ = new QStackedWidget(this);
    eMaster_->setObjectName(QStringLiteral("eMaster"));

    // Time Interval
    {
        QWidget* page = AddPage(TWizardPage::TimeInterval, tr("Time Interval"));
        page->setObjectName(QStringLiteral("pTimeInterval"));
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        layout->addWidget(NewLabel(page, tr("Enter time interval by:")));
        // The five kind buttons take consecutive ids from rkHourly, in the order Hourly, Daily,
        // Weekly, Monthly, Annually, so checkedId() is the kind itself when the kind constants
        // follow that order.
        kinds_ = new QButtonGroup(this);
        const std::pair<const char*, const char*> kinds[] = {{"eHourly", "Hourly"},
                                                             {"eDaily", "Daily"},
                                                             {"eWeekly", "Weekly"},
                                                             {"eMonthly", "Monthly"},
                                                             {"eAnnually", "Annually"}};
        int id = rkHourly;
        for (const auto& [name, caption] : kinds) {
            QRadioButton* radio = NewRadio(page, name, tr(caption));
            kinds_->addButton(radio, id++);
            layout->addWidget(radio);
        }
        // Hourly is checked until rules are loaded.
        KindButton(rkHourly)->setChecked(true);
        layout->addStretch();
    }
    // Start Date
    {
        QWidget* page = AddPage(TWizardPage::StartDate, tr("Start Date"));
        page->setObjectName(QStringLiteral("pStartDate"));
        eStartDate_ = new QDateEdit(page);
        eStartDate_->setObjectName(QStringLiteral("eStartDate"));
        eStartDate_->setAccessibleName(tr("Start Date"));
        eStartDate_->setCalendarPopup(true);
        eStartDate_->setMinimumWidth(140);
        const QDate today = ToQDate(clock_.Today());
        // The range is fixed at construction from the clock's today.
        eStartDate_->setDateRange(today.addDays(-StartDateRangeDays), today.addDays(StartDateRangeDays));
        eStartTime_ = new QTimeEdit(page);
        eStartTime_->setObjectName(QStringLiteral("eStartTime"));
        eStartTime_->setAccessibleName(tr("Start Time"));
        eStartTime_->setDisplayFormat(QStringLiteral("HH:mm"));
        auto* grid = new QGridLayout;
        grid->addWidget(NewLabel(page, tr("Date:"), eStartDate_), 0, 0);
        grid->addWidget(eStartDate_, 0, 1);
        grid->addWidget(NewLabel(page, tr("Time:"), eStartTime_), 1, 0);
        grid->addWidget(eStartTime_, 1, 1);
        grid->setColumnStretch(2, 1);
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        layout->addLayout(grid);
        layout->addStretch();
    }
    // Hourly
    {
        QWidget* page = AddPage(TWizardPage::Hourly, tr("Hourly"));
        page->setObjectName(QStringLiteral("pHourly"));
        // Up to ten thousand million hours: more than an int spin box holds, so a double one
        // without decimals; the rule stores at most 2,147,483,647 (see StoreRule).
        eHours_ = new QDoubleSpinBox(page);
        eHours_->setObjectName(QStringLiteral("eHours"));
        eHours_->setAccessibleName(tr("Hour(s)"));
        // Whole hours only; Values() rounds the double with llround.
        eHours_->setDecimals(0);
        eHours_->setRange(0, MaxHours);
        eHours_->setGroupSeparatorShown(true);
        // Minutes are allowed well past 59, up to 100,000,000.
        eMinutes_ = NewSpin(page, "eMinutes", tr("Minute(s)"), 0, MaxMinutes);
        auto* grid = new QGridLayout;
        grid->addWidget(NewLabel(page, tr("Every:"), eHours_), 0, 0);
        grid->addWidget(eHours_, 0, 1);
        grid->addWidget(NewLabel(page, tr("Hour(s)")), 0, 2);
        grid->addWidget(eMinutes_, 1, 1);
        grid->addWidget(NewLabel(page, tr("Minute(s)")), 1, 2);
        grid->setColumnStretch(3, 1);
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        layout->addLayout(grid);
        layout->addStretch();
    }
    // Daily
    {
        QWidget* page = AddPage(TWizardPage::Daily, tr("Daily"));
        page->setObjectName(QStringLiteral("pDaily"));
        // The day, week and year intervals start at 1, so they can never be zero.
        eDays_ = NewSpin(page, "eDays", tr("Day(s)"), 1, MaxInterval);
        auto* row = new QHBoxLayout;
        row->addWidget(NewLabel(page, tr("Every:"), eDays_));
        row->addWidget(eDays_);
        row->addWidget(NewLabel(page, tr("Day(s)")));
        row->addStretch();
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        layout->addLayout(row);
        layout->addStretch();
    }
    // Weekly
    {
        QWidget* page = AddPage(TWizardPage::Weekly, tr("Weekly"));
        page->setObjectName(QStringLiteral("pWeekly"));
        weekModes_ = new QButtonGroup(this);
        QRadioButton* every = NewRadio(page, "eWeeklyEvery", tr("Every"));
        eWeeks_ = NewSpin(page, "eWeeks", tr("Week(s)"), 1, MaxInterval);
        QRadioButton* even = NewRadio(page, "eWeeklyEven", tr("Every even week of the year"));
        QRadioButton* odd = NewRadio(page, "eWeeklyOdd", tr("Every odd week of the year"));
        QRadioButton* ofMonth = NewRadio(page, "eWeeklyWeekOfMonth", tr("Week of the Month"));
        // The button ids are the week-mode constants, so checkedId() is the mode that Values()
        // reports.
        weekModes_->addButton(every, wmEveryNWeeks);
        weekModes_->addButton(even, wmEvenWeeks);
        weekModes_->addButton(odd, wmOddWeeks);
        weekModes_->addButton(ofMonth, wmWeeksOfMonth);
        every->setChecked(true);
        // Each list is built from names 1..count, and its states string has one character per
        // item.
        eWeeksOfMonth_ = new TStatesCheckList(Names(&WeekOfMonthName, WeeksOfMonthItems), tr("Every Week"), page);
        eWeeksOfMonth_->setObjectName(QStringLiteral("eWeeksOfMonth"));
        eWeeksOfMonth_->setAccessibleName(tr("Weeks of the Month"));
        eWeekMonths_ = new TStatesCheckList(Names(&MonthName, MonthItems), tr("Every Month"), page);
        eWeekMonths_->setObjectName(QStringLiteral("eWeekMonths"));
        eWeekMonths_->setAccessibleName(tr("Months"));
        eWeekDays_ = new TStatesCheckList(Names(&DayName, DayOfWeekItems), tr("Every day"), page);
        eWeekDays_->setObjectName(QStringLiteral("eWeekDays"));
        eWeekDays_->setAccessibleName(tr("Day(s) of Week"));

        auto* everyRow = new QHBoxLayout;
        everyRow->addWidget(every);
        everyRow->addWidget(eWeeks_);
        everyRow->addWidget(NewLabel(page, tr("Week(s)")));
        everyRow->addStretch();
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        layout->addLayout(everyRow);
        layout->addWidget(even);
        layout->addWidget(odd);
        layout->addWidget(ofMonth);
        // As a rule's whole sets show until a rule says otherwise.
        for (TStatesCheckList* list : {eWeeksOfMonth_, eWeekMonths_, eWeekDays_})
            list->SetStates(QString(list->count(), QLatin1Char('1')));
        // Only layout columns; the states strings are unaffected.
        eWeeksOfMonth_->SetColumns(5);
        eWeekMonths_->SetColumns(4);
        eWeekDays_->SetColumns(4);
        auto* ofMonthLists = new QGridLayout;
        ofMonthLists->setColumnMinimumWidth(0, 20);
        ofMonthLists->addWidget(eWeeksOfMonth_, 0, 1, Qt::AlignLeft);
        ofMonthLists->addWidget(eWeekMonths_, 1, 1, Qt::AlignLeft);
        ofMonthLists->setColumnStretch(2, 1);
        layout->addLayout(ofMonthLists);
        layout->addWidget(NewLabel(page, tr("Day(s) of Week"), eWeekDays_));
        layout->addWidget(eWeekDays_, 0, Qt::AlignLeft);
        layout->addStretch();
        // Switching mode enables only the controls that mode uses.
        for (QAbstractButton* button : weekModes_->buttons())
            connect(button, &QAbstractButton::clicked, this, [this] { ApplyEnableRules(); });
    }
    // Monthly
    {
        QWidget* page = AddPage(TWizardPage::Monthly, tr("Monthly"));
        page->setObjectName(QStringLiteral("pMonthly"));
        // 1 to 31 whatever the month; the spin box does not check the length of each month.
        eDayOfMonth_ = NewSpin(page, "eDayOfMonth", tr("Day of the month"), 1, 31);
        eMonthlyMonths_ = new TStatesCheckList(Names(&MonthName, MonthItems), tr("Every Month"), page);
        eMonthlyMonths_->setObjectName(QStringLiteral("eMonthlyMonths"));
        eMonthlyMonths_->setAccessibleName(tr("Every:"));
        auto* row = new QHBoxLayout;
        row->addWidget(NewLabel(page, tr("Day of the month"), eDayOfMonth_));
        row->addWidget(eDayOfMonth_);
        row->addStretch();
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        layout->addLayout(row);
        layout->addWidget(NewLabel(page, tr("Every:"), eMonthlyMonths_));
        // All twelve months are checked until a rule says otherwise.
        eMonthlyMonths_->SetStates(QString(MonthItems, QLatin1Char('1')));
        eMonthlyMonths_->SetColumns(4);
        layout->addWidget(eMonthlyMonths_, 0, Qt::AlignLeft);
        layout->addStretch();
    }
    // Annually
    {
        QWidget* page = AddPage(TWizardPage::Annually, tr("Annually"));
        page->setObjectName(QStringLiteral("pAnnually"));
        eYears_ = NewSpin(page, "eYears", tr("Year(s)"), 1, MaxInterval);
        auto* row = new QHBoxLayout;
        row->addWidget(NewLabel(page, tr("Every:"), eYears_));
        row->addWidget(eYears_);
        row->addWidget(NewLabel(page, tr("Year(s)")));
        row->addStretch();
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        layout->addLayout(row);
        layout->addStretch();
    }
    // End of Recurrence
    {
        QWidget* page = AddPage(TWizardPage::EndRecurrence, tr("End of Recurrence"));
        page->setObjectName(QStringLiteral("pEndRecurrence"));
        endKinds_ = new QButtonGroup(this);
        QRadioButton* never = NewRadio(page, "eEndNotEnd", tr("Doesn't end"));
        QRadioButton* after = NewRadio(page, "eEndAfter", tr("End after"));
        // An end-after count runs from 1 to 100,000.
        eEndAfterCount_ = NewSpin(page, "eEndAfterCount", tr("occurrences"), 1, MaxOccurrences);
        QRadioButton* on = NewRadio(page, "eEndOn", tr("End on"));
        eEndOnDate_ = new QDateEdit(page);
        eEndOnDate_->setObjectName(QStringLiteral("eEndOnDate"));
        eEndOnDate_->setAccessibleName(tr("End On Date"));
        eEndOnDate_->setCalendarPopup(true);
        eEndOnDate_->setMinimumWidth(140);
        bToday_ = new QToolButton(page);
        bToday_->setObjectName(QStringLiteral("bToday"));
        bToday_->setText(tr("Today"));
        bToday_->setAccessibleName(tr("Today"));
        // Sets the end date from the wizard's clock rather than the system date.
        connect(bToday_, &QToolButton::clicked, this, [this] { eEndOnDate_->setDate(ToQDate(clock_.Today())); });
        // The ids are the end-kind constants that SelectedEndKind returns.
        endKinds_->addButton(never, ekNever);
        endKinds_->addButton(after, ekAfterRepeats);
        endKinds_->addButton(on, ekOnDate);
        never->setChecked(true);
        auto* grid = new QGridLayout;
        grid->addWidget(never, 0, 0);
        grid->addWidget(after, 1, 0);
        grid->addWidget(eEndAfterCount_, 1, 1);
        grid->addWidget(NewLabel(page, tr("occurrences")), 1, 2);
        grid->addWidget(on, 2, 0);
        grid->addWidget(eEndOnDate_, 2, 1);
        grid->addWidget(bToday_, 2, 2);
        grid->setColumnStretch(3, 1);
        auto* layout = static_cast<QVBoxLayout*>(page->layout());
        layout->addWidget(NewLabel(page, tr("End of recurrence")));
        layout->addLayout(grid);
        layout->addStretch();
        for (QAbstractButton* button : endKinds_->buttons())
            connect(button, &QAbstractButton::clicked, this, [this] { ApplyEnableRules(); });
    }
    // Summary
    {
        QWidget* page = AddPage(TWizardPage::Summary, tr("Summary"));
        page->setObjectName(QStringLiteral("pSummary"));
        lSummary_ = new QPlainTextEdit(page);
        lSummary_->setObjectName(QStringLiteral("lSummary"));
        lSummary_->setAccessibleName(tr("Summary"));
        lSummary_->setReadOnly(true);
        lSummary_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        page->layout()->addWidget(lSummary_);
    }

    bPrevious_ = new QPushButton(tr("< Previous"), this);
    bPrevious_->setObjectName(QStringLiteral("bPrevious"));
    bPrevious_->setAccessibleName(tr("Previous"));
    bNext_ = new QPushButton(tr("Next >"), this);
    bNext_->setObjectName(QStringLiteral("bNext"));
    bNext_->setAccessibleName(tr("Next"));
    // Also handled in keyPressEvent, where Enter clicks this button directly.
    bNext_->setDefault(true);
    bCancel_ = new QPushButton(tr("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bCancel_->setAccessibleName(tr("Cancel"));
    connect(bPrevious_, &QPushButton::clicked, this, [this] { Previous(); });
    connect(bNext_, &QPushButton::clicked, this, [this] { Next(); });
    connect(bCancel_, &QPushButton::clicked, this, [this] { ActionCancel(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bPrevious_);
    buttons->addWidget(bNext_);
    buttons->addWidget(bCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(eMaster_, 1);
    layout->addLayout(buttons);
    // Default size; the stacked pages take the free height (stretch 1) above the button row.
    resize(600, 500);
}

void TFrmRecurrenceRuleEdit::Open(const ITMRecurrenceRuleList& rules, int kind)
{
    // Cleared first, because it points into the list that Assign replaces; it is then looked up
    // again and is null when no rule has that kind.
    currentRule_ = nullptr; // a member of the list that Assign replaces
    data_.Rules.Assign(rules);
    currentRule_ = data_.Rules.FindByKind(kind);
    SetData(&data_);
}

QRadioButton* TFrmRecurrenceRuleEdit::KindButton(int kind) const
{
    // The cast holds because only radio buttons are added; an unknown id gives null.
    return static_cast<QRadioButton*>(kinds_->button(kind));
}

QRadioButton* TFrmRecurrenceRuleEdit::WeekModeButton(int mode) const
{
    return static_cast<QRadioButton*>(weekModes_->button(mode));
}

QRadioButton* TFrmRecurrenceRuleEdit::EndKindButton(int endKind) const
{
    return static_cast<QRadioButton*>(endKinds_->button(endKind));
}

int TFrmRecurrenceRuleEdit::SelectedKind() const
{
    const int id = kinds_->checkedId();
    // No checked kind is read as rkOnce, which has no button.
    return id >= 0 ? id : rkOnce;
}

int TFrmRecurrenceRuleEdit::SelectedEndKind() const
{
    const int id = endKinds_->checkedId();
    // No checked end kind is read as never ending.
    return id >= 0 ? id : ekNever;
}

TRecurrenceWizardValues TFrmRecurrenceRuleEdit::Values() const
{
    TRecurrenceWizardValues values;
    values.Kind = SelectedKind();
    values.StartDate = FromQDate(eStartDate_->date());
    values.StartTime = FromQTime(eStartTime_->time());
    values.Hours = static_cast<std::int64_t>(std::llround(eHours_->value()));
    values.Minutes = eMinutes_->value();
    values.Days = eDays_->value();
    // No checked mode is reported as NoWeekModeChecked rather than -1.
    values.WeekMode = weekModes_->checkedId() >= 0 ? weekModes_->checkedId() : NoWeekModeChecked;
    values.Weeks = eWeeks_->value();
    values.WeeksOfMonth = eWeeksOfMonth_->States().toStdString();
    values.WeekMonths = eWeekMonths_->States().toStdString();
    values.WeekDays = eWeekDays_->States().toStdString();
    values.DayOfMonth = eDayOfMonth_->value();
    values.MonthlyMonths = eMonthlyMonths_->States().toStdString();
    values.Years = eYears_->value();
    values.EndKind = SelectedEndKind();
    values.EndAfterCount = eEndAfterCount_->value();
    values.EndOnDate = FromQDate(eEndOnDate_->date());
    return values;
}

void TFrmRecurrenceRuleEdit::SetStartAndEnd(const TRecurrenceWizardValues& values)
{
    eStartDate_->setDate(ToQDate(values.StartDate));
    eStartTime_->setTime(ToQTime(values.StartTime));
    // An end kind with no button leaves the current choice checked.
    if (QAbstractButton* end = endKinds_->button(values.EndKind))
        end->setChecked(true);
    eEndAfterCount_->setValue(values.EndAfterCount);
    eEndOnDate_->setDate(ToQDate(values.EndOnDate));
}

void TFrmRecurrenceRuleEdit::SetValues(const TRecurrenceWizardValues& values)
{
    // A kind with no button, such as rkOnce, leaves the current radio checked.
    if (QAbstractButton* kind = kinds_->button(values.Kind))
        kind->setChecked(true);
    SetStartAndEnd(values);
    eHours_->setValue(static_cast<double>(values.Hours));
    // Clamped to the spin box's maximum; a stored 150,000,000 shows as 100,000,000.
    eMinutes_->setValue(static_cast<int>(std::min<std::int64_t>(values.Minutes, MaxMinutes)));
    eDays_->setValue(values.Days);
    if (QAbstractButton* mode = weekModes_->button(values.WeekMode))
        mode->setChecked(true);
    eWeeks_->setValue(values.Weeks);
    eWeeksOfMonth_->SetStates(QString::fromStdString(values.WeeksOfMonth));
    eWeekMonths_->SetStates(QString::fromStdString(values.WeekMonths));
    eWeekDays_->SetStates(QString::fromStdString(values.WeekDays));
    eDayOfMonth_->setValue(values.DayOfMonth);
    eMonthlyMonths_->SetStates(QString::fromStdString(values.MonthlyMonths));
    eYears_->setValue(values.Years);
}

void TFrmRecurrenceRuleEdit::LoadFromData()
{
    // Starts from the current control values, so any field LoadRules leaves alone keeps its
    // default.
    TRecurrenceWizardValues values = Values();
    LoadRules(data_.Rules, currentRule_, values);
    SetValues(values);
    ApplyEnableRules();
    // GoTo sets page_ to Time Interval, so ShowKindPages then takes the loaded kind, and
    // UpdateButtons runs again with that kind's page sequence.
    GoTo(TWizardPage::TimeInterval);
    ShowKindPages();
    UpdateButtons();
}

void TFrmRecurrenceRuleEdit::ApplyEnableRules()
{
    // Only the every-N-weeks mode uses the week count; only the week-of-month mode uses its two
    // lists.
    eWeeks_->setEnabled(weekModes_->checkedId() == wmEveryNWeeks);
    const bool weeksOfMonth = weekModes_->checkedId() == wmWeeksOfMonth;
    eWeeksOfMonth_->setEnabled(weeksOfMonth);
    eWeekMonths_->setEnabled(weeksOfMonth);
    eEndAfterCount_->setEnabled(SelectedEndKind() == ekAfterRepeats);
    eEndOnDate_->setEnabled(SelectedEndKind() == ekOnDate);
    bToday_->setEnabled(SelectedEndKind() == ekOnDate);
}

std::vector<TWizardPage> TFrmRecurrenceRuleEdit::VisibleSequence() const
{
    return VisiblePages(visibleKind_);
}

bool TFrmRecurrenceRuleEdit::IsPageVisible(TWizardPage page) const
{
    const std::vector<TWizardPage> sequence = VisibleSequence();
    return std::find(sequence.begin(), sequence.end(), page) != sequence.end();
}

void TFrmRecurrenceRuleEdit::ShowKindPages()
{
    // Changed only while on Time Interval, so the page sequence stays fixed while walking the
    // later pages.
    if (page_ == TWizardPage::TimeInterval)
        visibleKind_ = SelectedKind();
}

void TFrmRecurrenceRuleEdit::GoTo(TWizardPage page)
{
    page_ = page;
    eMaster_->setCurrentWidget(pages_.at(page));
    UpdateButtons();
    // Arriving at Summary as the last page stores the controls into data_.Rules, so the summary
    // describes the rule that Finish will keep.
    if (page == VisibleSequence().back() && page == TWizardPage::Summary) {
        currentRule_ = StoreRule(data_.Rules, Values());
        lSummary_->setPlainText(QString::fromStdString(SummaryText(data_.Rules, SelectedKind(), locale_)));
    }
}

void TFrmRecurrenceRuleEdit::UpdateButtons()
{
    const std::vector<TWizardPage> sequence = VisibleSequence();
    // Previous is disabled on the first visible page; on the last page Next reads "Finish".
    bPrevious_->setEnabled(page_ != sequence.front());
    const bool last = page_ == sequence.back();
    bNext_->setText(last ? tr("Finish") : tr("Next >"));
    bNext_->setAccessibleName(last ? tr("Finish") : tr("Next"));
}

void TFrmRecurrenceRuleEdit::Next()
{
    // Updates visibleKind_ before the sequence below is computed, so leaving Time Interval uses
    // the new kind's pages.
    ShowKindPages();
    if (page_ == TWizardPage::TimeInterval) {
        // The start and end pages show the settings of the kind just chosen.
        if (const ITMRecurrenceRule* rule = data_.Rules.FindByKind(SelectedKind())) {
            TRecurrenceWizardValues values = Values();
            LoadStartAndEnd(*rule, values);
            SetStartAndEnd(values);
            ApplyEnableRules();
        }
    }
    const std::vector<TWizardPage> sequence = VisibleSequence();
    const auto at = std::find(sequence.begin(), sequence.end(), page_);
    // On the last page, or on a page missing from the sequence, Next finishes the dialog with
    // ActionOk.
    if (at != sequence.end() && std::next(at) != sequence.end()) {
        GoTo(*std::next(at));
        return;
    }
    ActionOk();
}

void TFrmRecurrenceRuleEdit::Previous()
{
    const std::vector<TWizardPage> sequence = VisibleSequence();
    const auto at = std::find(sequence.begin(), sequence.end(), page_);
    // Does nothing on the first page or on a page outside the sequence.
    if (at != sequence.end() && at != sequence.begin())
        GoTo(*std::prev(at));
}

void TFrmRecurrenceRuleEdit::FocusField(TWizardField field)
{
    switch (field) {
    case TWizardField::EndOnDate:
        eEndOnDate_->setFocus();
        break;
    case TWizardField::Hours:
        eHours_->setFocus();
        break;
    }
}

void TFrmRecurrenceRuleEdit::Validate(bool& ok, QString& message, bool focus)
{
    // ok and message are left untouched on success; on failure the wizard jumps to the failing
    // page.
    const std::optional<TWizardCheckFailure> failure = ValidateRule(Values(), currentRule_);
    if (!failure)
        return;
    ok = false;
    // The check's English message is passed through tr before it is shown.
    message = tr(failure->Message.c_str());
    GoTo(failure->Page);
    if (focus)
        FocusField(failure->Field);
}

void TFrmRecurrenceRuleEdit::SaveToData()
{
    currentRule_ = StoreRule(data_.Rules, Values());
}

QString TFrmRecurrenceRuleEdit::GetCaption() const
{
    return BaseCaption();
}

void TFrmRecurrenceRuleEdit::keyPressEvent(QKeyEvent* event)
{
    // "Next >" is the default button: Enter walks on (and finishes on the last page).
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Enter or Return with no modifier, counting the keypad flag as none, clicks Next; any other
    // key goes to the base class.
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        bNext_->click();
        return;
    }
    TFrmBaseEdit::keyPressEvent(event);
}

bool EditRecurrence(ITMRecurrenceRuleList& rules, std::uint8_t& kind, const ITMClock& clock, const ITMLocale& locale,
                    QWidget* parent)
{
    // Without a parent, the active window is used.
    TFrmRecurrenceRuleEdit wizard(parent != nullptr ? parent : QApplication::activeWindow(), clock, locale);
    wizard.Open(rules, kind);
    // A set script drives the wizard in place of the modal exec().
    if (Script())
        Script()(wizard);
    else
        wizard.exec();
    // On cancel, or with no current rule, the caller's list and kind stay unchanged.
    if (!wizard.Accepted() || wizard.CurrentRule() == nullptr)
        return false;
    rules.Assign(wizard.Rules());
    // The kind is read from the stored rule, not from the radio buttons.
    kind = wizard.CurrentRule()->GetKind();
    return true;
}

TRecurrenceWizardScript SetRecurrenceWizardScript(TRecurrenceWizardScript script)
{
    // Returns the previous script, so a caller can put it back later.
    std::swap(Script(), script);
    return script;
}

} // namespace orlo
