// The tray icon and the window's minimised and hidden states: the balloon counted down in the
// placement file, the Minimize/Restore/Minimize To Tray rules with and without minimising to
// the tray, the desktop without a tray, the click rules, the tray menu and the start-up.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTest>

#include "TestDoubles.h"
#include "controllers/framework/CommandSet.h"
#include "forms/desktop/ProgramIcon.h"
#include "forms/desktop/TrayController.h"
#include "forms/desktop/WindowStateCommands.h"
#include "settings/CfgSet.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo::test {

namespace {

// Drives a tray controller on a plain main window, with its placement file in a temporary
// directory. Tray availability and the balloon are replaced by fields, so tests can remove the
// tray and count the balloons shown.
class TrayControllerTest : public ::testing::Test {
protected:
    TrayControllerTest()
    {
        // The controller must exist first, because the window-state commands are defined against
        // it.
        tray = std::make_unique<TTrayController>(window, commands, options, dir.File("TFrmMain.dsk"));
        tray->IsTrayAvailable = [this] { return trayAvailable; };
        tray->ShowBalloon = [this](const QString& title, const QString& text) {
            balloons.push_back(title + "|" + text);
        };
        DefineWindowStateCommands(commands, *tray, options);
        // Adding the action to the window lets its shortcut fire while the window has focus, which
        // the Escape test relies on.
        window.addAction(commands.Action(TCommand::MinimizeToTray));
    }

    std::int32_t HintCount() const
    {
        // -1 means the counter was never written.
        std::int32_t count = -1;
        TSettings(dir.File("TFrmMain.dsk")).Read("Tray", "HintCount", count, -1);
        return count;
    }
    bool Enabled(TCommand command)
    {
        // The rules run first, so the enabled state reflects the window as it is now.
        commands.UpdateAll();
        return commands.Action(command)->isEnabled();
    }
    void Run(TCommand command)
    {
        // Runs the update rules before triggering, as a menu would do before the user picks the
        // entry.
        commands.UpdateAll();
        commands.Action(command)->trigger();
    }
    // Lets posted work (the hiding after the window's own minimise) run.
    static void Settle()
    {
        // Several passes let posted events and the work they post in turn run before the test
        // looks at the window.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    TTempDir dir;
    TTMApplicationPropManager options;
    QMainWindow window;
    TCommandSet commands;
    bool trayAvailable = true;
    std::vector<QString> balloons;
    std::unique_ptr<TTrayController> tray;
};

const QString Balloon = QStringLiteral("Orlotask|Double Click on this icon to Restore");

} // namespace

TEST_F(TrayControllerTest, minimisingToTheTray_showsTheBalloonOnTheFirstFourTimesOnly)
{
    // The placement file already holds the window's placement: it stays.
    {
        // The geometry is written before any minimise, to check that updating the counter leaves
        // other keys alone.
        TSettings placement(dir.File("TFrmMain.dsk"));
        placement.Write("Default", "Geometry", std::string("@ByteArray(\\x1\\xd9)"));
        ASSERT_TRUE(placement.Save());
    }
    options.SetMinimizeToTray(true);
    window.show();
    // After each minimise the stored counter reads 4, 3, 2, 1 and then stays at 0. Balloons appear
    // on the first four minimises only, so six minimises give four balloons.
    const std::int32_t expectedCounts[] = {4, 3, 2, 1, 0, 0};
    for (std::size_t i = 0; i < std::size(expectedCounts); ++i) {
        SCOPED_TRACE(i + 1);
        Run(TCommand::Minimize);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(HintCount(), expectedCounts[i]);
        Run(TCommand::Restore);
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_EQ(balloons, std::vector<QString>(4, Balloon));
    std::string geometry;
    // The geometry reads back unchanged after six counter writes.
    TSettings(dir.File("TFrmMain.dsk")).Read("Default", "Geometry", geometry, "");
    EXPECT_EQ(geometry, "@ByteArray(\\x1\\xd9)");
}

TEST_F(TrayControllerTest, trayHint_keepsWhatQSettingsStoredInThePlacementFile)
{
    static constexpr char Bytes[] = "\x01\xd9\xd0\xcb\x00\x03, \"=;[x]\n";
    // Subtracting 1 drops the string literal's terminating null, so only the listed bytes are
    // stored.
    const QByteArray geometry(Bytes, sizeof Bytes - 1); // with a zero byte and a line break
    {
        // Scoping the QSettings object writes the file when it is destroyed, before RunTrayHint
        // reads it.
        QSettings placement(QString::fromStdString(dir.File("TFrmMain.dsk")), QSettings::IniFormat);
        placement.setValue("Default/Geometry", geometry);
        placement.setValue("Default/Title", QStringLiteral("a, b; \"c\""));
    }
    // The first hint on a file without a counter stores 4.
    tray->RunTrayHint();
    EXPECT_EQ(HintCount(), 4);
    QSettings placement(QString::fromStdString(dir.File("TFrmMain.dsk")), QSettings::IniFormat);
    EXPECT_EQ(placement.value("Default/Geometry").toByteArray(), geometry);
    EXPECT_EQ(placement.value("Default/Title").toString(), QStringLiteral("a, b; \"c\""));
    EXPECT_EQ(placement.value("Tray/HintCount").toInt(), 4);
}

TEST_F(TrayControllerTest, minimizeAndRestore_followTheWindowWithAndWithoutTheTray)
{
    struct TCase {
        const char* Name;
        bool MinimizeToTray;
        bool TrayAvailable;
        bool Hides; // else minimised
    };
    // The window hides only when the option is on and the desktop has a tray; in the other two
    // cases it is minimised.
    for (const TCase& c : {TCase{"to the tray", true, true, true}, TCase{"normally", false, true, false},
                           TCase{"to the tray, but the desktop has none", true, false, false}}) {
        SCOPED_TRACE(c.Name);
        options.SetMinimizeToTray(c.MinimizeToTray);
        trayAvailable = c.TrayAvailable;
        balloons.clear();
        window.showNormal();
        // The option alone is not enough: without a tray the controller reports that it does not
        // minimise to it.
        EXPECT_EQ(tray->MinimizesToTray(), c.MinimizeToTray && c.TrayAvailable);
        EXPECT_FALSE(tray->IsMinimizedOrHidden());
        EXPECT_TRUE(Enabled(TCommand::Minimize));
        EXPECT_FALSE(Enabled(TCommand::Restore));

        Run(TCommand::Minimize);
        EXPECT_EQ(window.isVisible(), !c.Hides);
        EXPECT_EQ(window.isMinimized(), !c.Hides);
        EXPECT_TRUE(tray->IsMinimizedOrHidden());
        EXPECT_FALSE(Enabled(TCommand::Minimize));
        EXPECT_TRUE(Enabled(TCommand::Restore));
        // A balloon is shown only when the window hides into the tray.
        EXPECT_EQ(balloons.size(), c.Hides ? 1u : 0u);

        Run(TCommand::Restore);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
        EXPECT_TRUE(Enabled(TCommand::Minimize));
        EXPECT_FALSE(Enabled(TCommand::Restore));
    }
}

TEST_F(TrayControllerTest, windowsOwnMinimise_hidesItToTheTrayWhenTheOptionIsOn)
{
    options.SetMinimizeToTray(true);
    window.showNormal();
    // This is the window's own minimise, not the command; the controller hides it later, so Settle
    // must run before checking.
    window.showMinimized();
    Settle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(balloons, std::vector<QString>{Balloon});
    EXPECT_TRUE(Enabled(TCommand::Restore));
    Run(TCommand::Restore);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    // Without the option, or without a tray, the window only minimises.
    for (const bool available : {true, false}) {
        // The first pass has a tray but the option off; the second has the option on but no tray.
        options.SetMinimizeToTray(!available);
        trayAvailable = available;
        window.showMinimized();
        Settle();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isMinimized());
        window.showNormal();
    }
}

TEST_F(TrayControllerTest, minimizeToTray_visibleOnlyWithMinimizeByEsc)
{
    options.SetMinimizeToTray(true);
    window.show();
    QAction* byEsc = commands.Action(TCommand::MinimizeToTray);
    commands.UpdateAll();
    // Without Minimize By Esc the command is both hidden and disabled.
    EXPECT_FALSE(byEsc->isVisible());
    EXPECT_FALSE(byEsc->isEnabled());

    options.SetMinimizeByEsc(true);
    commands.UpdateAll();
    EXPECT_TRUE(byEsc->isVisible());
    EXPECT_TRUE(byEsc->isEnabled());
    EXPECT_EQ(byEsc->shortcut(), QKeySequence(Qt::Key_Escape));

    byEsc->trigger();
    EXPECT_FALSE(window.isVisible());
    // Once the window is out of sight the command stays visible but is disabled.
    commands.UpdateAll();
    EXPECT_TRUE(byEsc->isVisible());
    EXPECT_FALSE(byEsc->isEnabled());
}

TEST_F(TrayControllerTest, escapeKey_minimisesOnlyWithMinimizeByEsc)
{
    window.show();
    window.activateWindow();
    // Key clicks reach the shortcut only when the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    commands.UpdateAll();
    // With the option off, Escape does nothing.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(tray->IsMinimizedOrHidden());

    options.SetMinimizeByEsc(true);
    commands.UpdateAll();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(tray->IsMinimizedOrHidden());
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(TrayControllerTest, windowStateCommands_disabledAndHarmlessOnceTheTrayIsGone)
{
    window.show();
    // Destroying the controller leaves its commands in the set, so their rules and handlers must
    // cope without it.
    tray.reset();
    for (const TCommand command : {TCommand::Minimize, TCommand::Restore, TCommand::MinimizeToTray}) {
        EXPECT_FALSE(Enabled(command));
        // The action is forced on to show that triggering does nothing once the controller is
        // gone.
        commands.Action(command)->setEnabled(true);
        commands.Action(command)->trigger();
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

TEST_F(TrayControllerTest, trayClicks_restoreAWindowOutOfSightAndMinimiseAVisibleOne)
{
    for (const bool toTray : {true, false}) {
        SCOPED_TRACE(toTray);
        options.SetMinimizeToTray(toTray);
        window.showNormal();
        // A single click toggles: a visible window is minimised or hidden, and one out of sight is
        // restored. A double click only restores, so it leaves a visible window as it is.
        tray->Clicked();
        EXPECT_TRUE(tray->IsMinimizedOrHidden());
        tray->Clicked();
        EXPECT_FALSE(tray->IsMinimizedOrHidden());
        tray->DoubleClicked();
        EXPECT_FALSE(tray->IsMinimizedOrHidden());
        tray->Minimize();
        tray->DoubleClicked();
        EXPECT_FALSE(tray->IsMinimizedOrHidden());
        EXPECT_TRUE(window.isVisible());
    }
}

TEST_F(TrayControllerTest, icon_isTheProgramsOwnWithTheApplicationTitleAsHint)
{
    const QList<QSize> sizes = ProgramIcon().availableSizes();
    // Both the smallest and the largest size must be present in the program icon.
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
    EXPECT_FALSE(tray->Icon().icon().isNull());
    EXPECT_EQ(tray->Icon().toolTip(), QApplication::applicationDisplayName());
}

TEST_F(TrayControllerTest, trayMenu_showsTheCommandsWithTheirCaptionsAndRules)
{
    QMenu& menu = tray->Menu();
    std::vector<QString> captions;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            captions.push_back(action->text());
    // Separators are skipped, so only the entries' captions are compared.
    EXPECT_EQ(captions, (std::vector<QString>{"New Task", "Minimize", "Restore", "Help", "Home page...", "Exit"}));

    // Screen readers read each entry by its caption.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&menu);
    ASSERT_NE(accessible, nullptr);
    std::vector<QString> names;
    for (int i = 0; i < accessible->childCount(); ++i)
        if (const QString name = accessible->child(i)->text(QAccessible::Name); !name.isEmpty())
            names.push_back(name);
    EXPECT_EQ(names, captions);

    window.show();
    // aboutToShow runs the entries' rules; with the window shown, Minimize is on and Restore is
    // off.
    emit menu.aboutToShow();
    EXPECT_TRUE(commands.Action(TCommand::Minimize)->isEnabled());
    EXPECT_FALSE(commands.Action(TCommand::Restore)->isEnabled());

    // "New Task" brings the task list forward, then runs Create Task, and follows its state.
    std::vector<std::string> calls;
    tray->ActivateTaskLevel = [&calls] { calls.push_back("task level"); };
    bool canCreate = false;
    // NewTask is redefined with a rule the test controls and a handler that records its call.
    commands.Define(
        TCommand::NewTask, [&canCreate] { return canCreate; }, [&calls] { calls.push_back("create task"); });
    emit menu.aboutToShow();
    // The tray's own New Task entry follows the NewTask command's rule each time the menu is about
    // to show.
    EXPECT_FALSE(tray->NewTaskEntry().isEnabled());
    canCreate = true;
    emit menu.aboutToShow();
    ASSERT_TRUE(tray->NewTaskEntry().isEnabled());
    tray->NewTaskEntry().trigger();
    // The task list is brought forward before Create Task runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"task level", "create task"}));
}

TEST_F(TrayControllerTest, startUp_showsTheWindowUnlessStartingMinimisedToTheTray)
{
    struct TCase {
        bool OnStartUp;
        bool ToTray;
        bool TrayAvailable;
        bool Visible;
        bool Minimized;
        std::size_t Balloons;
    };
    // Starting minimised with a tray shows one balloon, and the window also hides when minimising
    // to the tray is on. Without a tray it is only minimised, with no balloon. Without the
    // start-up option the window is shown normally, with or without the tray option.
    for (const TCase& c : {TCase{false, false, true, true, false, 0}, TCase{false, true, true, true, false, 0},
                           TCase{true, false, true, true, true, 1}, TCase{true, true, true, false, false, 1},
                           TCase{true, true, false, true, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.OnStartUp << c.ToTray << c.TrayAvailable);
        QMainWindow main;
        TCommandSet own;
        // Each case has its own window, command set and placement file, so no state carries over
        // between cases.
        TTrayController starting(main, own, options, dir.File("start.dsk"));
        std::size_t shown = 0;
        starting.IsTrayAvailable = [&c] { return c.TrayAvailable; };
        starting.ShowBalloon = [&shown](const QString&, const QString&) { ++shown; };
        options.SetMinimizeOnStartUp(c.OnStartUp);
        options.SetMinimizeToTray(c.ToTray);
        // Removing the file restarts the balloon counter for every case.
        std::filesystem::remove(dir.File("start.dsk"));

        starting.ShowAtStartUp();
        EXPECT_EQ(main.isVisible(), c.Visible);
        EXPECT_EQ(main.isMinimized(), c.Minimized);
        EXPECT_EQ(shown, c.Balloons);
        // The controller reports minimised or hidden exactly when the start-up option is on.
        EXPECT_TRUE(starting.IsMinimizedOrHidden() == c.OnStartUp);
    }
}

} // namespace orlo::test
