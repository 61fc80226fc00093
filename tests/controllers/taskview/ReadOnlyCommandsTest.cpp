/*
 * Checks that a read-only state keeps changing commands switched off and the Done box untickable.
 * One test gates a command set with a predicate that neither the set's own rules nor a
 * controller's action updater can override. The other swaps the facade's stream for an in-memory
 * store marked read-only.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "TaskViewFixture.h"
#include "controllers/framework/CommandSet.h"
#include "controllers/framework/IdleActionUpdater.h"
#include "controllers/framework/ReadOnlyCommands.h"
#include "controllers/taskview/TMTaskDataSource.h"

namespace orlo::test {
namespace {

class ReadOnlyTest : public TaskViewFixture {
protected:
    // Replaces the open database with an in-memory store whose ReadOnly flag decides whether edits
    // are accepted.
    void OpenReadOnly(bool readOnly)
    {
        auto store = std::make_unique<TMemoryStore>();
        store->ReadOnly = readOnly;
        facade.SetStream(std::move(store));
    }
};

TEST_F(ReadOnlyTest, changingCommandsStayDisabledWhoeverUpdatesThem)
{
    TCommandSet commands;
    commands.IsOpen = [] { return true; };
    bool readOnly = true;
    // While the predicate returns true, the guard overrides every rule that enables a command. The
    // predicate is read again on each update, so clearing the flag lets the commands come back.
    GuardChangingCommands(commands, [&readOnly] { return readOnly; });
    // Rules of the command list and of a controller both try to enable them.
    commands.Define(
        TCommand::NewTask, [] { return true; }, nullptr);
    commands.Define(
        TCommand::Options, [] { return true; }, nullptr);
    controller->GetActions().RegisterAction(
        199, [](QAction* a) { a->setEnabled(true); }, nullptr);
    commands.BindToController(TCommand::DeleteTask, *controller, 199);
    commands.UpdateAll();
    TIdleActionUpdater::Instance().UpdateAll();
    for (TCommand command : ChangingCommands())
        EXPECT_FALSE(commands.Action(command)->isEnabled()) << TCommandSet::Info(command).Name;
    // Options is not a changing command, so the guard leaves it enabled.
    EXPECT_TRUE(commands.Action(TCommand::Options)->isEnabled());

    readOnly = false;
    commands.UpdateAll();
    EXPECT_TRUE(commands.Action(TCommand::NewTask)->isEnabled());
}

TEST_F(ReadOnlyTest, theDoneBoxTakesNoTickInAReadOnlyDatabase)
{
    OpenReadOnly(true);
    ITMTask* task = AddTask("Read the manual");
    TTMTaskDataSource& source = controller->GetTaskDataSource();
    const int doneColumn = source.ColumnOf(TaskColumn::Done);
    ASSERT_GE(doneColumn, 0);
    const QModelIndex cell = source.index(0, doneColumn);
    EXPECT_FALSE(source.flags(cell) & Qt::ItemIsUserCheckable);
    // The Done cell lacks the checkable flag, and the model also refuses a direct check-state
    // write.
    EXPECT_FALSE(source.setData(cell, Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(task->GetDone());

    OpenReadOnly(false);
    AddTask("Write the manual");
    EXPECT_TRUE(source.flags(source.index(0, doneColumn)) & Qt::ItemIsUserCheckable);
}

} // namespace
} // namespace orlo::test
