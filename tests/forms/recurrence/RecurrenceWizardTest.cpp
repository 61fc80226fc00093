/*
 * Runs the whole TFrmRecurrenceRuleEdit wizard through EditRecurrence. A script installed with
 * SetRecurrenceWizardScript plays the user by clicking buttons and setting fields. The script also
 * replaces the wizard's ShowError so messages are collected in errors, and it shows the form.
 * EditRecurrence returns true after Finish and false after cancel. The kind argument goes in as
 * the current kind and comes out as the chosen one. The rule list is built from the fake clock's
 * now, and the destructor removes the script so it cannot reach later tests.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include "TestDoubles.h"
#include "forms/recurrence/FrmRecurrenceRuleEdit.h"
#include "model/recurrence/TMRecurrenceNames.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"
#include "widgets/editors/StatesCheckList.h"

namespace orlo {
namespace {

using test::At;
using test::Text;

QDate Day(int year, int month, int day)
{
    return QDate(year, month, day);
}

// A task's rule list started on Wednesday 2023-03-15 12:00 (the fake clock's now), and the
// wizard run through EditRecurrence with a script in place of the user.
class RecurrenceWizardTest : public testing::Test {
protected:
    RecurrenceWizardTest() { rules.InitDefaults(clock.Now()); }
    // Removing the script lets any later EditRecurrence call run without this fixture's callback.
    ~RecurrenceWizardTest() override { SetRecurrenceWizardScript(nullptr); }

    // Runs EditRecurrence over `rules` with `script` as the user; the messages go to `errors`.
    bool Edit(std::uint8_t& kind, const std::function<void(TFrmRecurrenceRuleEdit&)>& script)
    {
        SetRecurrenceWizardScript([&](TFrmRecurrenceRuleEdit& wizard) {
            // Messages are recorded instead of shown, so tests can compare them and no dialog
            // blocks the run.
            wizard.ShowError = [&](const QString& message) { errors.push_back(message.toStdString()); };
            wizard.show();
            script(wizard);
        });
        // Edit returns EditRecurrence's result: true only when the script pressed Finish and every
        // check passed.
        return EditRecurrence(rules, kind, clock, locale);
    }

    static void WalkToSummary(TFrmRecurrenceRuleEdit& wizard)
    {
        // The walk is capped at 8 clicks, so a Next that is refused or keeps the same page cannot
        // loop forever.
        for (int step = 0; step < 8 && wizard.CurrentPage() != TWizardPage::Summary; ++step)
            wizard.NextButton()->click();
    }

    test::TFakeClock clock;
    TTMIsoLocale locale;
    ITMRecurrenceRuleList rules;
    std::vector<std::string> errors;
};

TEST_F(RecurrenceWizardTest, aTaskThatNeverRecurredOpensOnHourlyWithItsHourlyStart)
{
    // A kind of once opens on the hourly kind and shows the hourly rule's start.
    rules.FindByKind(rkHourly)->SetStart(At(2023, 3, 20, 8, 15));
    std::uint8_t kind = rkOnce;
    Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        EXPECT_EQ(wizard.windowTitle(), "Rule of Recurrence Wizard");
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::TimeInterval);
        EXPECT_TRUE(wizard.KindButton(rkHourly)->isChecked());
        // On the first page, Previous is disabled.
        EXPECT_FALSE(wizard.PreviousButton()->isEnabled());
        EXPECT_EQ(wizard.NextButton()->text(), "Next >");
        wizard.NextButton()->click();
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::StartDate);
        EXPECT_EQ(wizard.StartDateEdit()->date(), Day(2023, 3, 20));
        EXPECT_EQ(wizard.StartTimeEdit()->time(), QTime(8, 15));
        EXPECT_TRUE(wizard.PreviousButton()->isEnabled());
        wizard.WizardCancelButton()->click();
    });
}

TEST_F(RecurrenceWizardTest, weeklyWithNoDayCheckedStoresAllSevenDays)
{
    std::uint8_t kind = rkOnce;
    const bool finished = Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        wizard.KindButton(rkWeekly)->click();
        wizard.NextButton()->click(); // Start Date
        wizard.NextButton()->click(); // Weekly
        ASSERT_EQ(wizard.CurrentPage(), TWizardPage::Weekly);
        // Setting every day unchecked makes the list show "Every day".
        wizard.WeekDaysList()->SetStates(QStringLiteral("0000000"));
        EXPECT_EQ(wizard.WeekDaysList()->DisplayText(), "Every day");
        wizard.NextButton()->click(); // End of Recurrence
        wizard.NextButton()->click(); // Summary
        ASSERT_EQ(wizard.CurrentPage(), TWizardPage::Summary);
        // On the summary page, the Next button reads "Finish".
        EXPECT_EQ(wizard.NextButton()->text(), "Finish");
        const QString summary = wizard.SummaryEdit()->toPlainText();
        for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
            EXPECT_TRUE(summary.contains(QLatin1String(day))) << day << " in " << summary.toStdString();
        wizard.NextButton()->click(); // Finish
    });
    ASSERT_TRUE(finished);
    EXPECT_EQ(kind, rkWeekly);
    // Only Finish writes the choice into the caller's rule list.
    EXPECT_EQ(dynamic_cast<TTMRecurrenceRuleWeekly&>(*rules.FindByKind(rkWeekly)).GetDaysOfWeek(), AllDaysOfWeek);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RecurrenceWizardTest, aTuesdayRuleStartedOnAMondayMovesToThatTuesday)
{
    std::uint8_t kind = rkWeekly;
    ASSERT_TRUE(Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        wizard.NextButton()->click();
        wizard.StartDateEdit()->setDate(Day(2023, 3, 13)); // a Monday
        wizard.StartTimeEdit()->setTime(QTime(9, 30));
        wizard.NextButton()->click();
        wizard.WeekDaysList()->SetStates(QStringLiteral("0100000"));
        WalkToSummary(wizard);
        wizard.NextButton()->click();
    }));
    EXPECT_EQ(Text(rules.FindByKind(rkWeekly)->GetStart()), Text(At(2023, 3, 14, 9, 30)));
}

TEST_F(RecurrenceWizardTest, endOnChecksKeepTheWizardOpenOnTheEndPage)
{
    std::uint8_t kind = rkDaily;
    const bool finished = Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        wizard.NextButton()->click();
        wizard.StartDateEdit()->setDate(Day(2023, 3, 15));
        wizard.StartTimeEdit()->setTime(QTime(10, 0));
        wizard.NextButton()->click(); // Daily
        wizard.NextButton()->click(); // End of Recurrence
        wizard.EndKindButton(ekOnDate)->click();
        wizard.EndOnDateEdit()->setDate(Day(2023, 3, 14));
        WalkToSummary(wizard);
        // Finish is refused: the wizard stays open on the end page, Next gets its label back, and
        // exactly one message is recorded.
        wizard.NextButton()->click(); // Finish refused
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::EndRecurrence);
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(wizard.NextButton()->text(), "Next >");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "You have to select 'Start Date' less than 'End On Date'.");

        // The start's own day is now allowed, because the end is stored as 23:59 of that day.
        wizard.EndOnDateEdit()->setDate(Day(2023, 3, 15)); // the start's own day, 10:00
        WalkToSummary(wizard);
        wizard.NextButton()->click();
    });
    ASSERT_TRUE(finished);
    // Still only one message, so the second Finish succeeded silently.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(kind, rkDaily);
    EXPECT_EQ(Text(rules.FindByKind(rkDaily)->GetEndDate()), Text(At(2023, 3, 15, 23, 59)));
}

TEST_F(RecurrenceWizardTest, anEndDateWithoutOccurrenceIsRefused)
{
    std::uint8_t kind = rkWeekly;
    const bool finished = Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        wizard.NextButton()->click();
        wizard.StartDateEdit()->setDate(Day(2023, 3, 14)); // a Tuesday
        wizard.NextButton()->click();
        wizard.WeekDaysList()->SetStates(QStringLiteral("1000000")); // Mondays
        wizard.NextButton()->click();
        wizard.EndKindButton(ekOnDate)->click();
        wizard.EndOnDateEdit()->setDate(Day(2023, 3, 18)); // that Saturday
        WalkToSummary(wizard);
        wizard.NextButton()->click();
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::EndRecurrence);
        wizard.WizardCancelButton()->click();
    });
    // Cancel makes EditRecurrence return false, and the error list holds only the refusal.
    EXPECT_FALSE(finished);
    EXPECT_EQ(errors, std::vector<std::string>{"Incorrect ending date. The task will not occur."});
}

TEST_F(RecurrenceWizardTest, hourlyWithoutAStepIsRefusedOnTheHourlyPage)
{
    std::uint8_t kind = rkHourly;
    Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        wizard.NextButton()->click();
        wizard.NextButton()->click();
        // Zero hours and zero minutes leave the hourly rule without a step.
        wizard.HoursEdit()->setValue(0);
        wizard.MinutesEdit()->setValue(0);
        WalkToSummary(wizard);
        wizard.NextButton()->click();
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::Hourly);
        wizard.WizardCancelButton()->click();
    });
    EXPECT_EQ(errors,
              std::vector<std::string>{"Invalid value. You have to input values 'Hours' or 'Minutes' more than '0'."});
}

TEST_F(RecurrenceWizardTest, cancelChangesNothing)
{
    const auto& daily = dynamic_cast<TTMRecurrenceRuleDaily&>(*rules.FindByKind(rkDaily));
    std::uint8_t kind = rkOnce;
    const bool finished = Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        wizard.KindButton(rkDaily)->click();
        wizard.NextButton()->click();
        wizard.NextButton()->click();
        wizard.DaysEdit()->setValue(9);
        WalkToSummary(wizard); // the summary stores into the wizard's own copy
        // Escape closes the wizard like Cancel.
        QTest::keyClick(&wizard, Qt::Key_Escape);
        EXPECT_FALSE(wizard.isVisible());
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(kind, rkOnce);
    // The caller's daily rule keeps its default interval of 1, and kind is still once.
    EXPECT_EQ(daily.GetInterval(), 1);
}

TEST_F(RecurrenceWizardTest, previousWalksBackAndAnotherKindShowsItsOwnPage)
{
    std::uint8_t kind = rkOnce;
    Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        wizard.KindButton(rkMonthly)->click();
        wizard.NextButton()->click();
        wizard.NextButton()->click();
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::Monthly);
        // The hourly page is not in the monthly sequence.
        EXPECT_FALSE(wizard.IsPageVisible(TWizardPage::Hourly));
        wizard.PreviousButton()->click();
        wizard.PreviousButton()->click();
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::TimeInterval);
        wizard.KindButton(rkAnnually)->click();
        wizard.NextButton()->click();
        wizard.NextButton()->click();
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::Annually);
        // Enter is "Next >".
        QTest::keyClick(&wizard, Qt::Key_Return);
        // Return moved from the annual page to the end page.
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::EndRecurrence);
        wizard.WizardCancelButton()->click();
    });
}

TEST_F(RecurrenceWizardTest, theRadioButtonsEnableTheirOwnFields)
{
    std::uint8_t kind = rkWeekly;
    Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        // A weekly rule opens in week-count mode, so only the week count field is enabled.
        EXPECT_TRUE(wizard.WeeksEdit()->isEnabled());
        EXPECT_FALSE(wizard.WeeksOfMonthList()->isEnabled());
        wizard.WeekModeButton(wmWeeksOfMonth)->click();
        EXPECT_FALSE(wizard.WeeksEdit()->isEnabled());
        EXPECT_TRUE(wizard.WeeksOfMonthList()->isEnabled());
        EXPECT_TRUE(wizard.WeekMonthsList()->isEnabled());
        EXPECT_TRUE(wizard.WeekDaysList()->isEnabled());

        // With the default end kind, neither end field is enabled.
        EXPECT_FALSE(wizard.EndAfterCountEdit()->isEnabled());
        EXPECT_FALSE(wizard.EndOnDateEdit()->isEnabled());
        wizard.EndKindButton(ekAfterRepeats)->click();
        EXPECT_TRUE(wizard.EndAfterCountEdit()->isEnabled());
        EXPECT_FALSE(wizard.EndOnDateEdit()->isEnabled());
        wizard.EndKindButton(ekOnDate)->click();
        EXPECT_FALSE(wizard.EndAfterCountEdit()->isEnabled());
        EXPECT_TRUE(wizard.EndOnDateEdit()->isEnabled());
        wizard.EndOnDateEdit()->setDate(Day(2023, 1, 1));
        // Today sets the end date to the fake clock's day, 2023-03-15.
        wizard.TodayButton()->click();
        EXPECT_EQ(wizard.EndOnDateEdit()->date(), Day(2023, 3, 15));
        wizard.WizardCancelButton()->click();
    });
}

TEST_F(RecurrenceWizardTest, theSpinBoxesTakeTheirFullRangesAndTheRuleHoldsThirtyTwoBits)
{
    std::uint8_t kind = rkHourly;
    ASSERT_TRUE(Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        // Hours uses a double spin box with no decimals, so it can hold 10 billion, which is more
        // than an int32.
        EXPECT_EQ(wizard.HoursEdit()->maximum(), 10'000'000'000.0);
        EXPECT_EQ(wizard.HoursEdit()->minimum(), 0.0);
        EXPECT_EQ(wizard.HoursEdit()->decimals(), 0);
        EXPECT_EQ(wizard.MinutesEdit()->maximum(), 100'000'000);
        EXPECT_EQ(wizard.DaysEdit()->minimum(), 1);
        EXPECT_EQ(wizard.DaysEdit()->maximum(), 1'000'000);
        EXPECT_EQ(wizard.WeeksEdit()->maximum(), 1'000'000);
        EXPECT_EQ(wizard.YearsEdit()->maximum(), 1'000'000);
        EXPECT_EQ(wizard.DayOfMonthEdit()->maximum(), 31);
        EXPECT_EQ(wizard.EndAfterCountEdit()->maximum(), 100'000);
        // The start date may be up to 3650 days before or after the fake clock's day.
        EXPECT_EQ(wizard.StartDateEdit()->minimumDate(), Day(2023, 3, 15).addDays(-3650));
        EXPECT_EQ(wizard.StartDateEdit()->maximumDate(), Day(2023, 3, 15).addDays(3650));

        wizard.NextButton()->click();
        wizard.NextButton()->click();
        // Typed as a user would: the largest hour count the box takes; one digit more is refused.
        wizard.HoursEdit()->setFocus();
        wizard.HoursEdit()->selectAll();
        QTest::keyClicks(wizard.HoursEdit(), QStringLiteral("10000000000"));
        EXPECT_EQ(wizard.HoursEdit()->value(), 10'000'000'000.0);
        // An eleventh digit would go past the maximum, so the value stays at 10 billion.
        QTest::keyClicks(wizard.HoursEdit(), QStringLiteral("0"));
        EXPECT_EQ(wizard.HoursEdit()->value(), 10'000'000'000.0);
        wizard.MinutesEdit()->setValue(100'000'000);
        WalkToSummary(wizard);
        wizard.NextButton()->click();
    }));
    const auto& hourly = dynamic_cast<TTMRecurrenceRuleHourly&>(*rules.FindByKind(rkHourly));
    // The stored rule clamps the hour count to the largest int32.
    EXPECT_EQ(hourly.GetHours(), 2147483647);
    EXPECT_EQ(hourly.GetMinutes(), 100'000'000);
}

TEST_F(RecurrenceWizardTest, aDailyRuleEveryThreeDaysBecomesTheNextNewTasksDefault)
{
    test::TTempDir folder;
    // The defaults file lives in a temporary folder.
    const std::string defaults = folder.File("Recurrence.dsk");
    std::uint8_t kind = rkOnce;
    ASSERT_TRUE(Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        wizard.KindButton(rkDaily)->click();
        wizard.NextButton()->click();
        wizard.NextButton()->click();
        wizard.DaysEdit()->setValue(3);
        WalkToSummary(wizard);
        EXPECT_TRUE(wizard.SummaryEdit()->toPlainText().contains(QLatin1String("3")));
        wizard.NextButton()->click();
    }));
    // The task dialog confirmed: its rules become the defaults.
    rules.SaveToFile(defaults);

    // The next new task: default rules, then the defaults file.
    ITMRecurrenceRuleList next;
    // A new task first gets the built-in default rules, and then the file overrides them.
    next.InitDefaults(clock.Now());
    next.LoadFromFile(defaults);
    EXPECT_EQ(dynamic_cast<TTMRecurrenceRuleDaily&>(*next.FindByKind(rkDaily)).GetInterval(), 3);
    ITMRecurrenceRuleList saved;
    // saved keeps the first task's rules. rules is replaced so the second Edit opens on the loaded
    // defaults.
    saved.Assign(rules);
    rules.Assign(next);
    std::uint8_t nextKind = rkOnce;
    Edit(nextKind, [&](TFrmRecurrenceRuleEdit& wizard) {
        // The daily field is filled from the loaded defaults even while the kind is still once.
        EXPECT_EQ(wizard.DaysEdit()->value(), 3);
        wizard.KindButton(rkDaily)->click();
        wizard.NextButton()->click();
        wizard.NextButton()->click();
        EXPECT_EQ(wizard.CurrentPage(), TWizardPage::Daily);
        EXPECT_EQ(wizard.DaysEdit()->value(), 3);
        wizard.WizardCancelButton()->click();
    });
}

TEST_F(RecurrenceWizardTest, everyControlHasANameAndTheTabOrderRunsDownEachPage)
{
    std::uint8_t kind = rkWeekly;
    Edit(kind, [&](TFrmRecurrenceRuleEdit& wizard) {
        for (QWidget* control : wizard.findChildren<QWidget*>()) {
            // Line edits, widgets without a parent and Qt's own "qt_"-named children are skipped;
            // every other tab-focusable control needs an accessible name.
            if (control->focusPolicy() & Qt::TabFocus && !control->inherits("QLineEdit") &&
                control->parent() != nullptr && !control->objectName().startsWith(QLatin1String("qt_"))) {
                EXPECT_FALSE(control->accessibleName().isEmpty())
                    << control->metaObject()->className() << " " << control->objectName().toStdString();
            }
        }
        // Walk every page of the weekly sequence and follow Tab from its first control.
        wizard.resize(600, 500);
        // Up to five pages are walked, which is the length of the weekly sequence.
        for (int step = 0; step < 5; ++step) {
            QWidget* previous = nullptr;
            int previousY = -1;
            QWidget* current = wizard.nextInFocusChain();
            // The focus chain is circular, so 60 hops bound the walk.
            for (int hop = 0; hop < 60; ++hop, current = current->nextInFocusChain()) {
                // Only visible, enabled, tab-focusable controls count. Push buttons are skipped
                // because they are outside the page.
                if (!current->isVisibleTo(&wizard) || !(current->focusPolicy() & Qt::TabFocus) ||
                    !current->isEnabled() || current->inherits("QPushButton") || current->parentWidget() == nullptr ||
                    current->inherits("QLineEdit"))
                    continue;
                // y is the vertical middle of the control, in wizard coordinates.
                const int y = current->mapTo(&wizard, QPoint(0, current->height() / 2)).y();
                if (previous != nullptr) {
                    // The control's bottom edge must not be above the previous control's middle.
                    // This lets controls side by side on one row pass while catching a jump back
                    // up the page.
                    EXPECT_GE(y + current->height() / 2, previousY)
                        << previous->objectName().toStdString() << " before " << current->objectName().toStdString();
                }
                previous = current;
                previousY = y;
            }
            if (wizard.CurrentPage() == TWizardPage::Summary)
                break;
            wizard.NextButton()->click();
        }
        wizard.WizardCancelButton()->click();
    });
}

} // namespace
} // namespace orlo
