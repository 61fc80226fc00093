#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "TestDoubles.h"
#include "controllers/taskedit/TMTaskEditController.h"
#include "controllers/taskedit/TaskDataObject.h"
#include "forms/recurrence/FrmRecurrenceRuleEdit.h"
#include "model/core/TMFacade.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/tasks/ITMTask.h"

namespace orlo {
namespace {

// The task edit controller over an in-memory database with its defaults file in a temporary
// folder; the task dialog is reduced to its recurrence button, which opens the real wizard.
class WizardDefaultsTest : public testing::Test {
protected:
    WizardDefaultsTest()
    {
        facade.SetStream(std::make_unique<test::TMemoryStore>());
        controller.ShowDialog = [this](TTaskDataObject& data, TTMTaskEditController::TDialogMode) {
            data.Name = "Water the plants";
            std::uint8_t kind = rkHourly; // a task that never recurred starts on Hourly
            if (!EditRecurrence(data.RecurrenceRules, kind, services.Clock, services.Locale))
                return false;
            data.HasDueDate = true;
            data.RecurrenceKind = kind;
            data.LastRecurrenceKind = kind;
            return true;
        };
    }
    ~WizardDefaultsTest() override { SetRecurrenceWizardScript(nullptr); }

    test::TTempDir folder;
    test::TTestServices services;
    TTMServices used = services.Get();
    TTMFacade facade{used};
    TTMTaskEditController controller{facade, folder.File("Recurrence.dsk")};
};

TEST_F(WizardDefaultsTest, aDailyRuleEveryThreeDaysBecomesTheNextNewTasksDefault)
{
    SetRecurrenceWizardScript([](TFrmRecurrenceRuleEdit& wizard) {
        wizard.KindButton(rkDaily)->click();
        wizard.NextButton()->click();
        wizard.NextButton()->click();
        wizard.DaysEdit()->setValue(3);
        while (wizard.CurrentPage() != TWizardPage::Summary)
            wizard.NextButton()->click();
        wizard.NextButton()->click();
    });
    ITMTask* first = controller.NewTask();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRecurrenceKind(), rkDaily);
    EXPECT_EQ(
        dynamic_cast<const TTMRecurrenceRuleDaily&>(*first->GetRecurrenceRules().FindByKind(rkDaily)).GetInterval(), 3);

    // The next new task's wizard opens with the daily rule of the last one.
    int shownDays = 0;
    SetRecurrenceWizardScript([&shownDays](TFrmRecurrenceRuleEdit& wizard) {
        wizard.KindButton(rkDaily)->click();
        wizard.NextButton()->click();
        wizard.NextButton()->click();
        shownDays = wizard.DaysEdit()->value();
        wizard.WizardCancelButton()->click();
    });
    EXPECT_EQ(controller.NewTask(), nullptr);
    EXPECT_EQ(shownDays, 3);
}

} // namespace
} // namespace orlo
