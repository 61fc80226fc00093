// Writes pictures of the recurrence wizard's pages for the user guide: a weekly rule on
// Tuesdays and Thursdays every 2 weeks, from 14 March 2023 at 09:00, ending after 10
// occurrences. Run on a real screen (or Xvfb) for the platform's look:
//   orlotask_wizard_screenshots OUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "forms/recurrence/FrmRecurrenceRuleEdit.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMSystemServices.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "widgets/editors/StatesCheckList.h"

namespace {

// Now is always 14 March 2023 at 09:00, so every run pictures the same start date.
class TFixedClock final : public orlo::ITMClock {
public:
    orlo::TDateTime Now() const override { return orlo::EncodeDate(2023, 3, 14) + orlo::EncodeTime(9, 0, 0); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // With no output folder the program writes nothing and exits with 2.
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    TFixedClock clock;
    orlo::TTMIsoLocale locale;
    orlo::ITMRecurrenceRuleList rules;
    // The default rules are seeded from the fixed clock, so the start page shows the fixed
    // instant.
    rules.InitDefaults(clock.Now());
    std::uint8_t kind = orlo::rkOnce;

    // The script is set before EditRecurrence is called. It receives the wizard and drives it page
    // by page, saving a picture after each set of choices.
    orlo::SetRecurrenceWizardScript([&](orlo::TFrmRecurrenceRuleEdit& wizard) {
        wizard.resize(600, 500);
        wizard.show();
        const auto shoot = [&](const char* name) {
            // Pending events are handled first, so the page change and the new values are painted
            // before the grab.
            QApplication::processEvents();
            wizard.grab().save(out.filePath(QLatin1String(name)));
        };
        wizard.KindButton(orlo::rkWeekly)->setChecked(true);
        shoot("recurrence-kind.png");
        wizard.NextButton()->click();
        shoot("recurrence-start.png");
        wizard.NextButton()->click();
        wizard.WeeksEdit()->setValue(2);
        // Each character sets the state of one list item, in list order.
        wizard.WeekDaysList()->SetStates(QStringLiteral("0101000"));
        wizard.WeekMonthsList()->SetStates(QStringLiteral("000000000000"));
        shoot("recurrence-weekly.png");
        wizard.NextButton()->click();
        wizard.EndKindButton(orlo::ekAfterRepeats)->click();
        wizard.EndAfterCountEdit()->setValue(10);
        shoot("recurrence-end.png");
        wizard.NextButton()->click();
        shoot("recurrence-summary.png");
        // Cancel ends the wizard once the last picture is saved.
        wizard.WizardCancelButton()->click();
    });
    orlo::EditRecurrence(rules, kind, clock, locale);
    return 0;
}
