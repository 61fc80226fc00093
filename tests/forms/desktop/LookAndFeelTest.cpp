// The look-and-feel commands: one checked kind at a time, taken from the options at start,
// stored in the options and applied to the whole application.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QStyle>

#include "TestDoubles.h"
#include "controllers/framework/CommandSet.h"
#include "forms/desktop/LookAndFeel.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo::test {

namespace {

// Each test gets options that save to a temporary directory with the native style off, so choosing
// a kind really changes the application's style.
class LookAndFeelTest : public ::testing::Test {
protected:
    LookAndFeelTest()
    {
        // Remember the platform's look before anything changes it.
        ApplyLookAndFeel(App(), options.GetLookAndFeel(), true);
        // Captured after applying the fresh options, so the native-style check at the end compares
        // against this look.
        nativeStyle = AppliedLookAndFeelStyle();
        // Saving goes to the temporary directory, never to a real options file.
        options.SettingsFileName = dir.File("options.dsk");
        options.SetNativeStyle(false);
    }
    // Other tests of this program see the platform's look again.
    ~LookAndFeelTest() override { ApplyLookAndFeel(App(), 1, true); }

    // Requires the test runner to have created a QApplication; for a plain core application the
    // cast would yield null.
    static QApplication& App() { return *qobject_cast<QApplication*>(QApplication::instance()); }

    // The checked states of Standard, Flat and UltraFlat.
    static std::vector<bool> Checked(const TCommandSet& commands)
    {
        // The order is Standard, Flat, UltraFlat, which does not follow the stored numbers: kind 1
        // checks index 0, kind 0 index 1 and kind 2 index 2.
        return {commands.Action(TCommand::LookAndFeelStandard)->isChecked(),
                commands.Action(TCommand::LookAndFeelFlat)->isChecked(),
                commands.Action(TCommand::LookAndFeelUltraFlat)->isChecked()};
    }

    TTempDir dir;
    TTMApplicationPropManager options;
    QString nativeStyle;
};

} // namespace

TEST_F(LookAndFeelTest, commands_checkedAtStartFromTheStoredKind)
{
    struct TCase {
        std::int32_t Kind;
        std::vector<bool> Checked;
    };
    // Kind 3 matches no command, so nothing is checked.
    for (const TCase& c : {TCase{0, {false, true, false}}, TCase{1, {true, false, false}},
                           TCase{2, {false, false, true}}, TCase{3, {false, false, false}}}) {
        SCOPED_TRACE(c.Kind);
        options.SetLookAndFeel(c.Kind);
        TCommandSet commands;
        DefineLookAndFeelCommands(commands, options);
        EXPECT_EQ(Checked(commands), c.Checked);
        // A second check after running the update rules shows that they agree with the check state
        // the commands were created with.
        commands.UpdateAll();
        EXPECT_EQ(Checked(commands), c.Checked);
        // The commands stay enabled whichever kind is stored.
        EXPECT_TRUE(commands.Action(TCommand::LookAndFeelFlat)->isEnabled());
    }
}

TEST_F(LookAndFeelTest, choosingAKind_checksOnlyItStoresItAndSurvivesARestart)
{
    {
        TCommandSet commands;
        DefineLookAndFeelCommands(commands, options);
        ASSERT_EQ(Checked(commands), (std::vector<bool>{false, false, true})); // the default, UltraFlat

        commands.Action(TCommand::LookAndFeelFlat)->trigger();
        EXPECT_EQ(Checked(commands), (std::vector<bool>{false, true, false}));
        // Flat is stored as kind 0.
        EXPECT_EQ(options.GetLookAndFeel(), 0);

        // Choosing the checked kind again keeps it checked.
        commands.Action(TCommand::LookAndFeelFlat)->trigger();
        commands.UpdateAll();
        EXPECT_EQ(Checked(commands), (std::vector<bool>{false, true, false}));

        commands.Action(TCommand::LookAndFeelStandard)->trigger();
        EXPECT_EQ(Checked(commands), (std::vector<bool>{true, false, false}));
        // Saved while these commands still exist; the restart below reads the file with a new
        // options object.
        ASSERT_TRUE(options.SaveSettings());
    }
    TTMApplicationPropManager restarted;
    restarted.SettingsFileName = options.SettingsFileName;
    restarted.LoadSettings();
    // Standard was the last choice, stored as kind 1.
    EXPECT_EQ(restarted.GetLookAndFeel(), 1);
    TCommandSet commands;
    DefineLookAndFeelCommands(commands, restarted);
    EXPECT_EQ(Checked(commands), (std::vector<bool>{true, false, false}));
}

TEST_F(LookAndFeelTest, kindChangedInTheOptions_movesTheCheckOnTheNextUpdate)
{
    TCommandSet commands;
    DefineLookAndFeelCommands(commands, options);
    // The kind is changed after the commands were defined, so the check can only move through the
    // update rules.
    options.SetLookAndFeel(0);
    commands.UpdateAll();
    EXPECT_EQ(Checked(commands), (std::vector<bool>{false, true, false}));
}

TEST_F(LookAndFeelTest, choosingAKind_appliesItsStyleToTheWholeApplication)
{
    TCommandSet commands;
    DefineLookAndFeelCommands(commands, options);
    for (const TCommand command :
         {TCommand::LookAndFeelFlat, TCommand::LookAndFeelUltraFlat, TCommand::LookAndFeelStandard}) {
        commands.Action(command)->trigger();
        SCOPED_TRACE(options.GetLookAndFeel());
        // Every kind uses the Fusion style and differs only in the style sheet; Standard's sheet
        // is empty.
        EXPECT_EQ(AppliedLookAndFeelStyle().toLower(), QStringLiteral("fusion"));
        EXPECT_EQ(App().styleSheet(), LookAndFeelStyleSheet(options.GetLookAndFeel()));
    }
    EXPECT_TRUE(LookAndFeelStyleSheet(1).isEmpty());
    EXPECT_NE(LookAndFeelStyleSheet(0), LookAndFeelStyleSheet(2));

    // The native style wins over the kind, and gives the platform's look back.
    options.SetNativeStyle(true);
    commands.Action(TCommand::LookAndFeelFlat)->trigger();
    // The kind is still stored even though the native style decides the look.
    EXPECT_EQ(options.GetLookAndFeel(), 0);
    EXPECT_EQ(AppliedLookAndFeelStyle(), nativeStyle);
    EXPECT_EQ(App().style()->name(), nativeStyle);
    EXPECT_TRUE(App().styleSheet().isEmpty());
}

} // namespace orlo::test
