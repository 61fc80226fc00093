/*
 * Checks the controller base classes and the check-box table against a real facade. A recording
 * controller logs its update bracket and event handlers in call order, and tests compare that log.
 * Command numbers bound to QActions are enabled through the idle updater and gated by the
 * controller's own check. A check-box table and its Qt model source are edited cell by cell. Each
 * controller test attaches the controller itself, and the fixture detaches it afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTableView>

#include "TestDoubles.h"
#include "controllers/framework/IdleActionUpdater.h"
#include "controllers/framework/TMBaseCtrl.h"
#include "controllers/framework/TableCheckController.h"
#include "model/core/TMContract.h"
#include "model/core/TMFacade.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// Only kinds 15, 17 and 19 get handlers, so 18 serves as a kind the controller does not handle.
class TRecordingCtrl : public TTMBaseCtrl {
public:
    std::vector<std::string> Calls;
    bool Enabled = true;
    // Counts FacadeChanged calls, which show whether SetFacade really attached or detached.
    int FacadeChanges = 0;

    TRecordingCtrl()
    {
        for (const std::uint8_t kind : {15, 17, 19})
            RegisterEventHandler(kind, [this, kind] { Calls.push_back("handler " + std::to_string(kind)); });
    }

protected:
    void FacadeChanged() override { ++FacadeChanges; }
    void CheckActionsEnabled(bool& enabled) override { enabled = Enabled; }
    void DoBeginUpdate() override { Calls.push_back("BeginUpdate"); }
    void DoEndUpdate() override { Calls.push_back("EndUpdate"); }
};

class ControllerTest : public testing::Test {
protected:
    TTestServices services;
    TTMFacade facade{services.Get()};
    TRecordingCtrl ctrl;

    // Runs after every test, including those that never attach, so the controller never outlives
    // its test with a facade still set.
    void TearDown() override { ctrl.SetFacade(nullptr); }
};

} // namespace

TEST_F(ControllerTest, aPassRunsEachHandledKindOnceInAscendingOrder)
{
    ctrl.SetFacade(&facade);
    facade.BeginUpdate();
    // Posted inside the bracket, 19, 15 and the repeated 15 collapse into one ascending pass at
    // EndUpdate, and 18 adds nothing, giving BeginUpdate, 15, 17, 19, EndUpdate.
    for (const std::uint8_t kind : {19, 15, 15, 17, 18})
        facade.GetEventManager().PostEvent(kind, "");
    facade.EndUpdate();
    EXPECT_EQ(ctrl.Calls,
              (std::vector<std::string>{"BeginUpdate", "handler 15", "handler 17", "handler 19", "EndUpdate"}));
}

TEST_F(ControllerTest, kindsWithoutAHandlerCallNothing)
{
    ctrl.SetFacade(&facade);
    // Outside a bracket an unhandled kind causes no call at all, not even the Begin/End pair.
    facade.GetEventManager().PostEvent(18, "");
    EXPECT_TRUE(ctrl.Calls.empty());
}

TEST_F(ControllerTest, setFacadeAttachesOnceAndDetaches)
{
    ctrl.SetFacade(&facade);
    ctrl.SetFacade(&facade);
    EXPECT_EQ(ctrl.FacadeChanges, 1);
    ctrl.SetFacade(nullptr);
    EXPECT_EQ(ctrl.FacadeChanges, 2);
    // Once detached, neither events nor a bracket reach the controller.
    facade.GetEventManager().PostEvent(15, "");
    facade.BeginUpdate();
    facade.EndUpdate();
    EXPECT_TRUE(ctrl.Calls.empty());
}

TEST_F(ControllerTest, aDisablingCheckDisablesEveryCommandAndStopsExecution)
{
    int executed = 0;
    ctrl.GetActions().RegisterAction(
        101, [](QAction* a) { a->setEnabled(true); }, [&](QAction*) { ++executed; });
    QAction action;
    ctrl.SetAction(101, &action);
    // The controller's check wins over the action's own update, which tries to enable it.
    ctrl.Enabled = false;
    TIdleActionUpdater::Instance().UpdateAll();
    EXPECT_FALSE(action.isEnabled());
    // Even when switched back on by hand, the action must not execute while the check says no.
    action.setEnabled(true);
    action.trigger();
    EXPECT_EQ(executed, 0);
    ctrl.Enabled = true;
    TIdleActionUpdater::Instance().UpdateAll();
    EXPECT_TRUE(action.isEnabled());
    action.trigger();
    EXPECT_EQ(executed, 1);
}

TEST_F(ControllerTest, rebindingANumberReleasesTheFirstAction)
{
    int executed = 0;
    ctrl.GetActions().RegisterAction(102, nullptr, [&](QAction*) { ++executed; });
    QAction first, second;
    ctrl.SetAction(102, &first);
    ctrl.SetAction(102, &second);
    first.trigger();
    EXPECT_EQ(executed, 0);
    second.trigger();
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(ctrl.GetAction(102), &second);
    EXPECT_EQ(ctrl.GetAction(999), nullptr);
    ctrl.SetAction(999, &first); // unregistered: ignored
    // A command number can be registered only once. Registering kind 20 without a function throws
    // the same way.
    EXPECT_THROW(ctrl.GetActions().RegisterAction(102, nullptr, nullptr), EContractViolation);
    EXPECT_THROW(ctrl.RegisterEventHandler(20, nullptr), EContractViolation);
}

TEST(TableCheckData, writingACellGrowsTheTableAndKeepsCommas)
{
    TTableCheckData table;
    // Writing row 3 grows the table to four rows, and a text with commas and quotes must come back
    // unchanged.
    table.SetCell(3, 2, "a, \"quoted\" text");
    EXPECT_EQ(table.RowCount(), 4u);
    EXPECT_EQ(table.GetCell(3, 0), "");
    EXPECT_EQ(table.GetCell(3, 1), "");
    EXPECT_EQ(table.GetCell(3, 2), "a, \"quoted\" text");
    EXPECT_FALSE(table.GetChecked(3));
    EXPECT_EQ(table.GetCell(9, 9), "");
    table.SetChecked(1, true);
    EXPECT_TRUE(table.GetChecked(1));
}

TEST(TableCheckData, theDataSourceEditsCheckBoxesAndTexts)
{
    TTableCheckData table;
    table.SetCell(0, 1, "Buy milk");
    table.SetCell(1, 1, "Call Ann");
    TTableCheckController controller;
    controller.SetData(&table);
    QTableView view;
    controller.SetGridView(&view, 2);
    TTableCheckDataSource& source = controller.GetDataSource();
    int changes = 0;
    source.OnChanged = [&](TTableCheckDataSource*) { ++changes; };
    ASSERT_EQ(source.rowCount(), 2);
    EXPECT_EQ(source.data(source.index(1, 1), Qt::DisplayRole).toString(), "Call Ann");
    // A check-state write on column 0 ticks row 1, and an edit-role write on column 1 replaces a
    // text. Each successful write sets Modified and calls OnChanged once, hence two changes.
    EXPECT_TRUE(source.setData(source.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(table.GetChecked(1));
    EXPECT_TRUE(source.setData(source.index(0, 1), QString("Buy bread"), Qt::EditRole));
    EXPECT_EQ(table.GetCell(0, 1), "Buy bread");
    EXPECT_TRUE(source.Modified);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(view.model(), &source);
}
