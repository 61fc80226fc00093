#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "forms/recurrence/RecurrenceWizardRules.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "widgets/dialogs/FrmBaseEdit.h"

class QAbstractButton;
class QButtonGroup;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;
class QToolButton;

namespace orlo {

class TStatesCheckList;

// The wizard's own copy of the rules being edited.
struct TRecurrenceWizardData final : IFrmEditData {
    ITMRecurrenceRuleList Rules;
};

// "Rule of Recurrence Wizard": the kind of recurrence, its start, its pattern and its end on
// pages the user walks with "Next >" and "< Previous", then a summary; "Finish" on the summary
// checks the rule and stores it. It edits its own copy of a rule list (EditRecurrence copies
// it in and, on Finish, back).
class TFrmRecurrenceRuleEdit : public TFrmBaseEdit {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Rule of Recurrence Wizard";

    TFrmRecurrenceRuleEdit(QWidget* parent, const ITMClock& clock, const ITMLocale& locale);
    ~TFrmRecurrenceRuleEdit() override;

    // Copies `rules` into the wizard and makes its rule of `kind` the one being edited, then
    // fills the pages from them.
    void Open(const ITMRecurrenceRuleList& rules, int kind);

    ITMRecurrenceRuleList& Rules() { return data_.Rules; }
    ITMRecurrenceRule* CurrentRule() const { return currentRule_; }

    // The controls' readings.
    int SelectedKind() const;
    int SelectedEndKind() const;
    TRecurrenceWizardValues Values() const;
    TWizardPage CurrentPage() const { return page_; }
    bool IsPageVisible(TWizardPage page) const;

    // The buttons' actions, as clicking them does.
    void Next();
    void Previous();

    // Shows the error of a failed check (an error box unless replaced; tests script it).
    std::function<void(const QString&)> ShowError;

    // The controls, for tests and the end-to-end runs.
    QPushButton* NextButton() const { return bNext_; }
    QPushButton* PreviousButton() const { return bPrevious_; }
    QPushButton* WizardCancelButton() const { return bCancel_; }
    QRadioButton* KindButton(int kind) const;
    QDateEdit* StartDateEdit() const { return eStartDate_; }
    QTimeEdit* StartTimeEdit() const { return eStartTime_; }
    QDoubleSpinBox* HoursEdit() const { return eHours_; }
    QSpinBox* MinutesEdit() const { return eMinutes_; }
    QSpinBox* DaysEdit() const { return eDays_; }
    QRadioButton* WeekModeButton(int mode) const;
    QSpinBox* WeeksEdit() const { return eWeeks_; }
    TStatesCheckList* WeeksOfMonthList() const { return eWeeksOfMonth_; }
    TStatesCheckList* WeekMonthsList() const { return eWeekMonths_; }
    TStatesCheckList* WeekDaysList() const { return eWeekDays_; }
    QSpinBox* DayOfMonthEdit() const { return eDayOfMonth_; }
    TStatesCheckList* MonthlyMonthsList() const { return eMonthlyMonths_; }
    QSpinBox* YearsEdit() const { return eYears_; }
    QRadioButton* EndKindButton(int endKind) const;
    QSpinBox* EndAfterCountEdit() const { return eEndAfterCount_; }
    QDateEdit* EndOnDateEdit() const { return eEndOnDate_; }
    QToolButton* TodayButton() const { return bToday_; }
    QPlainTextEdit* SummaryEdit() const { return lSummary_; }

protected:
    void Validate(bool& ok, QString& message, bool focus) override;
    void LoadFromData() override;
    void SaveToData() override;
    QString GetCaption() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildPages();
    QWidget* AddPage(TWizardPage page, const QString& caption);
    void ShowKindPages();
    void GoTo(TWizardPage page);
    void UpdateButtons();
    void ApplyEnableRules();
    void SetValues(const TRecurrenceWizardValues& values);
    void SetStartAndEnd(const TRecurrenceWizardValues& values);
    std::vector<TWizardPage> VisibleSequence() const;
    void FocusField(TWizardField field);

    const ITMClock& clock_;
    const ITMLocale& locale_;
    TRecurrenceWizardData data_;
    ITMRecurrenceRule* currentRule_ = nullptr;
    TWizardPage page_ = TWizardPage::TimeInterval;
    int visibleKind_ = rkHourly; // the kind whose page the sequence holds

    QStackedWidget* eMaster_ = nullptr;
    std::map<TWizardPage, QWidget*> pages_;
    QButtonGroup* kinds_ = nullptr;
    QButtonGroup* weekModes_ = nullptr;
    QButtonGroup* endKinds_ = nullptr;
    QDateEdit* eStartDate_ = nullptr;
    QTimeEdit* eStartTime_ = nullptr;
    QDoubleSpinBox* eHours_ = nullptr;
    QSpinBox* eMinutes_ = nullptr;
    QSpinBox* eDays_ = nullptr;
    QSpinBox* eWeeks_ = nullptr;
    TStatesCheckList* eWeeksOfMonth_ = nullptr;
    TStatesCheckList* eWeekMonths_ = nullptr;
    TStatesCheckList* eWeekDays_ = nullptr;
    QSpinBox* eDayOfMonth_ = nullptr;
    TStatesCheckList* eMonthlyMonths_ = nullptr;
    QSpinBox* eYears_ = nullptr;
    QSpinBox* eEndAfterCount_ = nullptr;
    QDateEdit* eEndOnDate_ = nullptr;
    QToolButton* bToday_ = nullptr;
    QPlainTextEdit* lSummary_ = nullptr;
    QPushButton* bNext_ = nullptr;
    QPushButton* bPrevious_ = nullptr;
    QPushButton* bCancel_ = nullptr;
};

// Lets the user edit `rules` in the wizard over `parent` (the active window when none), with
// the rule of `kind` as the one to edit. On Finish the wizard's rules are copied into `rules`,
// `kind` becomes the finished rule's kind and the result is true; on Cancel, Esc or the close
// box nothing changes and the result is false. `clock` gives today (the start date's range,
// the Today button), `locale` the summary's dates.
bool EditRecurrence(ITMRecurrenceRuleList& rules, std::uint8_t& kind, const ITMClock& clock, const ITMLocale& locale,
                    QWidget* parent = nullptr);

// While set, EditRecurrence hands the wizard to `script` instead of showing it modally; the
// script clicks and fills its controls (tests and the task dialog's tests use it). Returns the
// script it replaces.
using TRecurrenceWizardScript = std::function<void(TFrmRecurrenceRuleEdit& wizard)>;
TRecurrenceWizardScript SetRecurrenceWizardScript(TRecurrenceWizardScript script);

} // namespace orlo
