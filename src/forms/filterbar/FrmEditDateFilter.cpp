/*
 * Date-filter pop-up over a TTMDateFilterDataObject: four exclusive radio lines (none, relative
 * period, comparison with one date, range) and a check box for tasks without a date. Dates travel
 * as day numbers counted from DayZero. The base class drives the cycle: InitControls sets
 * defaults, LoadFromData copies the object into the controls, and SaveToData writes them back.
 * EnableLines runs after every radio toggle and after each init or load, so only the chosen line's
 * controls can be edited.
 */
#include "forms/filterbar/FrmEditDateFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QRadioButton>

#include <cmath>

#include "controllers/filters/FilterDataObjects.h"

namespace orlo {

namespace {

// Day numbers count from 30 December 1899.
const QDate DayZero(1899, 12, 30);

QDate ToDate(TDateTime value)
{
    // floor rounds toward negative infinity, which drops any fraction of a day: 1.75 gives day 1
    // (31 December 1899) and -0.25 gives day -1 (29 December 1899), not day 0.
    return DayZero.addDays(static_cast<qint64>(std::floor(value)));
}

TDateTime FromDate(const QDate& date)
{
    // Always a whole number of days; for example, 1 January 1900 gives 2.0.
    return static_cast<TDateTime>(DayZero.daysTo(date));
}

QDateEdit* NewDateEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setAccessibleName(name);
    return edit;
}

} // namespace

TFrmEditDateFilter::TFrmEditDateFilter(QWidget* parent) : TFrmBaseEdit(parent, TMode::Edit, tr("Date filter"))
{
    setObjectName("FrmEditDateFilter");
    auto* layout = new QGridLayout(this);
    auto* group = new QButtonGroup(this);
    const char* captions[4] = {"None", "Relative", "Date", "Range"};
    for (int mode = 0; mode < 4; ++mode) {
        // The loop index is both the button's id in the group and its layout row, and LoadFromData
        // indexes modes_ with the stored Mode, so this order must match the stored mode values.
        modes_[mode] = new QRadioButton(tr(captions[mode]), this);
        modes_[mode]->setAccessibleName(tr(captions[mode]));
        group->addButton(modes_[mode], mode);
        layout->addWidget(modes_[mode], mode, 0);
        WatchForChanges(modes_[mode]);
        connect(modes_[mode], &QRadioButton::toggled, this, [this] { EnableLines(); });
    }
    relative_ = new QComboBox(this);
    relative_->setAccessibleName(tr("Period"));
    for (int period = 0; period < DatePeriodCount; ++period)
        relative_->addItem(DatePeriodCaption(period), period);
    layout->addWidget(relative_, 1, 1, 1, 2);
    operator_ = new QComboBox(this);
    operator_->setAccessibleName(tr("Comparison"));
    for (int op = 0; op < DateOperatorCount; ++op)
        operator_->addItem(DateOperatorCaption(op), op);
    layout->addWidget(operator_, 2, 1);
    dateOne_ = NewDateEdit(tr("Date"), this);
    layout->addWidget(dateOne_, 2, 2);
    dateBegin_ = NewDateEdit(tr("From"), this);
    dateEnd_ = NewDateEdit(tr("To"), this);
    layout->addWidget(dateBegin_, 3, 1);
    layout->addWidget(dateEnd_, 3, 2);
    showDateNull_ = new QCheckBox(tr("Show task without date"), this);
    layout->addWidget(showDateNull_, 4, 0, 1, 3);
    layout->addWidget(CreateButtons(this), 5, 0, 1, 3);
    for (QWidget* control :
         {static_cast<QWidget*>(relative_), static_cast<QWidget*>(operator_), static_cast<QWidget*>(dateOne_),
          static_cast<QWidget*>(dateBegin_), static_cast<QWidget*>(dateEnd_), static_cast<QWidget*>(showDateNull_)})
        WatchForChanges(control);
    SetData(nullptr);
}

void TFrmEditDateFilter::InitControls()
{
    modes_[0]->setChecked(true);
    // The default relative period is the second entry (index 1), not the first.
    relative_->setCurrentIndex(1);
    operator_->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    for (QDateEdit* edit : {dateOne_, dateBegin_, dateEnd_})
        edit->setDate(today);
    showDateNull_->setChecked(false);
    showDateNull_->setVisible(true);
    EnableLines();
}

void TFrmEditDateFilter::LoadFromData()
{
    const auto* edited = DataAs<TTMDateFilterDataObject>();
    if (!edited)
        return;
    // A stored mode of 4 or above falls back to "None".
    modes_[edited->Mode < 4 ? edited->Mode : 0]->setChecked(true);
    // findData returns -1 for a value that has no item, which leaves the box with no current item.
    relative_->setCurrentIndex(relative_->findData(static_cast<int>(edited->Relative)));
    operator_->setCurrentIndex(operator_->findData(static_cast<int>(edited->Operator)));
    dateOne_->setDate(ToDate(edited->DateOne));
    dateBegin_->setDate(ToDate(edited->DateBegin));
    dateEnd_->setDate(ToDate(edited->DateEnd));
    showDateNull_->setChecked(edited->ShowDateNull);
    showDateNull_->setVisible(edited->ShowDateNullVisible);
    EnableLines();
}

void TFrmEditDateFilter::SaveToData()
{
    auto* edited = DataAs<TTMDateFilterDataObject>();
    if (!edited)
        return;
    edited->Mode = static_cast<std::uint8_t>(ChosenMode());
    edited->Relative = static_cast<std::uint8_t>(relative_->currentData().toInt());
    edited->Operator = static_cast<std::uint8_t>(operator_->currentData().toInt());
    edited->DateOne = FromDate(dateOne_->date());
    edited->DateBegin = FromDate(dateBegin_->date());
    edited->DateEnd = FromDate(dateEnd_->date());
    // The check mark is saved only while the box is marked visible; with the box hidden, false is
    // always stored.
    edited->ShowDateNull = edited->ShowDateNullVisible && showDateNull_->isChecked();
}

int TFrmEditDateFilter::ChosenMode() const
{
    for (int mode = 0; mode < 4; ++mode)
        if (modes_[mode]->isChecked())
            return mode;
    // Reached only when no button is checked, which is treated as "None".
    return 0;
}

void TFrmEditDateFilter::EnableLines()
{
    const int mode = ChosenMode();
    // Mode 1 enables the period, 2 the comparison and its date, 3 both range dates; mode 0 leaves
    // every line disabled.
    relative_->setEnabled(mode == 1);
    operator_->setEnabled(mode == 2);
    dateOne_->setEnabled(mode == 2);
    dateBegin_->setEnabled(mode == 3);
    dateEnd_->setEnabled(mode == 3);
}

} // namespace orlo
