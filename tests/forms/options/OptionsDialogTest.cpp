/*
 * Tests the options dialog against a real temporary application root. Before each dialog the
 * settings and hot-key files load into the options object and the database opens in a facade.
 * DialogSetup wires the dialog's callbacks so that each one appends its name to events, which lets
 * a test check their order: OK saves the database first and reloads hot keys last. The password
 * store has no keyring, so the SMTP password is kept for the run only. The SMTP test callback runs
 * off the window thread, and the QTRY macros pump events until its results reach the labels.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <thread>

#include "TestDoubles.h"
#include "forms/options/FrmOptions.h"
#include "forms/options/HotKeyChoice.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "platform/TMPasswordStore.h"
#include "settings/HotKeyList.h"
#include "settings/TMApplicationPropManager.h"
#include "shell/ApplicationPaths.h"
#include "shell/DatabaseStartup.h"
#include "widgets/dialogs/FrmBase.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// Tests read this header byte as 1 when the database is password protected and 0 when it is not.
constexpr std::size_t PasswordFlagOffset = 5; // after the format version and the edition

// Gives the whole file as a string so a test can search it for a substring even among bytes that
// are not text.
std::string FileText(const std::string& path)
{
    const auto bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A temporary application root with its settings, hot-key and database files, and the
// database open in a facade.
class OptionsDialogTest : public ::testing::Test {
protected:
    // The settings folder is set process-wide on TFrmBase and cleared in the destructor, so later
    // tests do not reach into this test's removed folder. The password store is given a null
    // keyring.
    OptionsDialogTest()
        : paths(TApplicationPaths::ForRoot(root.Path().string(), "orlotask")),
          facade(TTMServices{clock, prompt, locale, sink, clipboard}), store(std::unique_ptr<ITMKeyring>())
    {
        paths.CreateFolders();
        TFrmBase::SetSettingsFolder(QString::fromStdString(paths.SettingsFolder));
        options.SettingsFileName = paths.SettingsFile;
        options.HotKeyFileName = paths.HotKeyFile;
        options.LoadSettings();
        // Opening the database here gives the facade a stream, which the Save calls and
        // StoredPasswordFlag depend on.
        EXPECT_TRUE(OpenDatabase(facade, options, paths.DatabaseFile));
    }
    ~OptionsDialogTest() override
    {
        // The stream is closed before the members are destroyed. root is declared first, so the
        // temporary folder is removed last, after everything that uses it.
        facade.CloseStream();
        TFrmBase::SetSettingsFolder({});
    }

    TOptionsDialogSetup DialogSetup()
    {
        TOptionsDialogSetup setup{.Options = options, .Prompt = prompt};
        setup.Facade = &facade;
        setup.PasswordStore = &store;
        // This really saves, so tests can read the database file back afterwards.
        setup.SaveDatabase = [this] {
            events.push_back("database");
            facade.Save();
            return true;
        };
        setup.ReloadHotKeys = [this] { events.push_back("hot keys"); };
        // The answer is whatever the test put in newPassword. nullopt stands for the user
        // cancelling the password question.
        setup.AskNewPassword = [this]() -> std::optional<std::string> {
            events.push_back("ask password");
            return newPassword;
        };
        return setup;
    }

    std::uint8_t StoredPasswordFlag() const { return ReadFileBytes(paths.DatabaseFile).at(PasswordFlagOffset); }

    TTempDir root;
    TApplicationPaths paths;
    TFakeClock clock;
    TScriptedPrompt prompt;
    TTMIsoLocale locale;
    TTMNullDebugSink sink;
    TTMMemoryClipboard clipboard;
    TTMApplicationPropManager options;
    TTMFacade facade;
    TTMPasswordStore store; // no keyring: kept for this run only
    std::optional<std::string> newPassword;
    std::vector<std::string> events;
};

} // namespace

TEST_F(OptionsDialogTest, theControlsShowTheOptionsAndTheFirstOpeningShowsTheSMTPPage)
{
    options.SetAutoSaveMin(9);
    options.SetSMTPHost("mail.example.org");
    options.SetSMTPType(2);
    options.SetSMTPPort(25); // stored so: loading is no choice of the user, the port stays
    TFrmOptions dialog(DialogSetup());
    EXPECT_EQ(dialog.windowTitle(), "Options");
    // On the first opening the dialog starts on the SMTP page. The reopen test shows that later
    // openings start on the page left open.
    EXPECT_EQ(dialog.Pages()->currentIndex(), TFrmOptions::SMTP);
    QStringList pages;
    for (int i = 0; i < dialog.Pages()->count(); ++i)
        pages << dialog.Pages()->tabText(i);
    EXPECT_EQ(pages, QStringList({"General", "Appearance", "Tasks List", "SMTP", "Global Hotkeys"}));
    EXPECT_EQ(dialog.AutoSaveEdit()->value(), 9);
    EXPECT_EQ(dialog.AutoSaveEdit()->minimum(), 1);
    EXPECT_EQ(dialog.AutoSaveEdit()->maximum(), 60);
    EXPECT_EQ(dialog.RowHeightEdit()->maximum(), 40);
    EXPECT_EQ(dialog.HostEdit()->text(), "mail.example.org");
    EXPECT_EQ(dialog.PortEdit()->value(), 25);
    EXPECT_EQ(dialog.AutoRunBox()->text(), "Automatically load program when I log in");
    EXPECT_TRUE(dialog.NotificationsBox()->isChecked());
    EXPECT_EQ(dialog.RoundEABox()->accessibleName(), "Format Estimated&Actual Time:");
    // The change-password button stays off while the database is unprotected.
    EXPECT_FALSE(dialog.ChangePasswordButton()->isEnabled());
    // No keyring in this run: the page says so.
    EXPECT_FALSE(dialog.KeyringNote()->isHidden());
}

TEST_F(OptionsDialogTest, protectionCheckedWithoutAPasswordAsksForOneAndCancelUnchecksIt)
{
    TFrmOptions dialog(DialogSetup());
    // Checking protection without a password asks for one. Because newPassword is still nullopt,
    // the box ends unchecked.
    dialog.ProtectionBox()->click();
    EXPECT_EQ(events, std::vector<std::string>{"ask password"});
    EXPECT_FALSE(dialog.ProtectionBox()->isChecked());
    EXPECT_FALSE(dialog.ChangePasswordButton()->isEnabled());

    newPassword = "secret";
    dialog.ProtectionBox()->click();
    EXPECT_TRUE(dialog.ProtectionBox()->isChecked());
    EXPECT_TRUE(dialog.ChangePasswordButton()->isEnabled());
    EXPECT_EQ(dialog.WorkingPassword(), "secret");

    // With a password already there, checking again asks nothing.
    dialog.ProtectionBox()->click();
    events.clear();
    dialog.ProtectionBox()->click();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(dialog.ProtectionBox()->isChecked());
}

TEST_F(OptionsDialogTest, okSavesTheDatabaseWithTheNewProtectionBeforeTheSettingsFile)
{
    TFrmOptions dialog(DialogSetup());
    newPassword = "secret";
    dialog.ProtectionBox()->click();
    dialog.AutoSaveEdit()->setValue(7);
    dialog.UndoLimitEdit()->setValue(50);
    dialog.CrossOutBox()->setChecked(false);
    dialog.ActionOk();
    // The password question comes first, then the database save, then the hot-key reload. The
    // header flag and the password text both reach the database file.
    EXPECT_EQ(events, (std::vector<std::string>{"ask password", "database", "hot keys"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(StoredPasswordFlag(), 1);
    EXPECT_NE(FileText(paths.DatabaseFile).find("secret"), std::string::npos);
    EXPECT_NE(FileText(paths.SettingsFile).find("AutoSaveMin=7"), std::string::npos);
    EXPECT_EQ(options.GetAutoSaveMin(), 7);
    EXPECT_EQ(options.GetUndoLimit(), 50);
    EXPECT_FALSE(options.GetCrossOutDone());
}

TEST_F(OptionsDialogTest, theDatabaseIsSavedWhileTheSettingsFileStillHoldsTheOldOptions)
{
    auto setup = DialogSetup();
    std::string settingsAtSave;
    bool protectedAtSave = false;
    setup.SaveDatabase = [&] {
        // Taken at save time: protection is already set on the facade, while the settings file
        // still lacks the new auto-save value. This proves the database is written before the
        // settings file.
        settingsAtSave = FileText(paths.SettingsFile);
        protectedAtSave = facade.IsPasswordProtected();
        facade.Save();
        return true;
    };
    newPassword = "secret";
    TFrmOptions dialog(std::move(setup));
    dialog.ProtectionBox()->click();
    dialog.AutoSaveEdit()->setValue(7);
    dialog.ActionOk();
    EXPECT_TRUE(protectedAtSave);
    EXPECT_EQ(settingsAtSave.find("AutoSaveMin=7"), std::string::npos);
    EXPECT_NE(FileText(paths.SettingsFile).find("AutoSaveMin=7"), std::string::npos);
}

TEST_F(OptionsDialogTest, uncheckingProtectionKeepsThePasswordTextInTheHeader)
{
    facade.SetPassword("secret");
    facade.SetPasswordProtected(true);
    facade.Save();
    ASSERT_EQ(StoredPasswordFlag(), 1);
    TFrmOptions dialog(DialogSetup());
    ASSERT_TRUE(dialog.ProtectionBox()->isChecked());
    dialog.ProtectionBox()->click();
    dialog.ActionOk();
    // Unchecking clears only the header flag. The password text stays both in the file and in the
    // facade.
    EXPECT_EQ(StoredPasswordFlag(), 0);
    EXPECT_NE(FileText(paths.DatabaseFile).find("secret"), std::string::npos);
    EXPECT_EQ(facade.GetPassword(), "secret");
}

TEST_F(OptionsDialogTest, cancelLeavesTheProtectionAndTheOptionsAsTheyWere)
{
    newPassword = "secret";
    {
        TFrmOptions dialog(DialogSetup());
        dialog.ProtectionBox()->click();
        dialog.AutoSaveEdit()->setValue(7);
        dialog.ActionCancel();
    }
    EXPECT_FALSE(facade.IsPasswordProtected());
    EXPECT_EQ(facade.GetPassword(), "");
    // The auto-save value stays at what the setup loaded, 2, and the only callback called is the
    // password question.
    EXPECT_EQ(options.GetAutoSaveMin(), 2);
    EXPECT_EQ(events, std::vector<std::string>{"ask password"});
}

TEST_F(OptionsDialogTest, loginTLSMovesPort25To465AndLeavesOtherPorts)
{
    struct TCase {
        int Port;
        int Authentication;
        int Expected;
    };
    // Authentication 2 moves port 25 to 465. Port 587 stays under 2, and authentication 1 or 0
    // leaves port 25 alone.
    for (const TCase c : {TCase{25, 2, 465}, TCase{587, 2, 587}, TCase{25, 1, 25}, TCase{25, 0, 25}}) {
        TFrmOptions dialog(DialogSetup());
        // The box first gets a different index (1 for case 0, 0 otherwise), so the later
        // setCurrentIndex is a real change that runs the port rule.
        dialog.AuthenticationBox()->setCurrentIndex(c.Authentication == 0 ? 1 : 0);
        dialog.PortEdit()->setValue(c.Port);
        dialog.AuthenticationBox()->setCurrentIndex(c.Authentication);
        EXPECT_EQ(dialog.PortEdit()->value(), c.Expected) << c.Port << " " << c.Authentication;
        // The user and password fields are on for any authentication above 0.
        EXPECT_EQ(dialog.UserEdit()->isEnabled(), c.Authentication > 0);
        EXPECT_EQ(dialog.PasswordEdit()->isEnabled(), c.Authentication > 0);
        // The note about unencrypted passwords stands under "Login" only.
        EXPECT_EQ(!dialog.LoginNote()->isHidden(), c.Authentication == 1);
    }
}

TEST_F(OptionsDialogTest, theSMTPPasswordGoesToTheStoreAndNeverToTheSettingsFile)
{
    TFrmOptions dialog(DialogSetup());
    dialog.HostEdit()->setText("mail.example.org");
    dialog.UserEdit()->setText("ann");
    dialog.PasswordEdit()->setText("Sm7p-Pa55");
    dialog.ActionOk();
    // The options hold the password in memory and the store keeps it under its key. The settings
    // file gets the host but not the password.
    EXPECT_EQ(options.GetSMTPPassword(), "Sm7p-Pa55");
    EXPECT_EQ(store.Load(TTMPasswordStore::SMTPPasswordKey), "Sm7p-Pa55");
    const std::string settings = FileText(paths.SettingsFile);
    EXPECT_NE(settings.find("Host=mail.example.org"), std::string::npos);
    EXPECT_EQ(settings.find("Sm7p-Pa55"), std::string::npos);
}

TEST_F(OptionsDialogTest, testRunsOffTheWindowThreadWithThePageValuesAndShowsItsProgress)
{
    auto setup = DialogSetup();
    std::atomic<bool> release{false};
    std::atomic<bool> onWorker{false};
    std::string host;
    const auto windowThread = std::this_thread::get_id();
    // The callback receives the page's values, a progress function and a cancel flag. It spins
    // until released or cancelled, so the test can watch the running state.
    setup.TestSMTP = [&](const TTMApplicationPropManager& page, const TOptionsDialogSetup::TProgress& progress,
                         const std::atomic<bool>& cancel) {
        // Set from inside the callback, this records whether the test ran off the window thread.
        onWorker = std::this_thread::get_id() != windowThread;
        host = page.GetSMTPHost() + ":" + std::to_string(page.GetSMTPPort());
        progress("Connecting");
        while (!release && !cancel)
            std::this_thread::yield();
        return std::string("OK");
    };
    TFrmOptions dialog(std::move(setup));
    dialog.HostEdit()->setText("smtp.example.org");
    dialog.PortEdit()->setValue(2525);
    dialog.TestButton()->click();
    // Progress is reported from the worker, so QTRY_COMPARE pumps events until the label shows it.
    // The test button stays off while the test runs.
    QTRY_COMPARE(dialog.TestStatus()->text(), QString("Connecting"));
    EXPECT_FALSE(dialog.TestButton()->isEnabled());
    release = true;
    QTRY_COMPARE(dialog.TestStatus()->text(), QString("OK"));
    EXPECT_TRUE(dialog.TestButton()->isEnabled());
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(host, "smtp.example.org:2525");
    // The typed host and port reached the test callback, but nothing is stored without OK.
    EXPECT_EQ(options.GetSMTPHost(), ""); // nothing stored
}

TEST_F(OptionsDialogTest, closingDuringATestStopsItWithoutWaitingForTheServer)
{
    auto setup = DialogSetup();
    std::atomic<bool> started{false};
    setup.TestSMTP = [&](const TTMApplicationPropManager&, const TOptionsDialogSetup::TProgress&,
                         const std::atomic<bool>& cancel) {
        started = true;
        // This loop ends only when cancel is set. Leaving the scope destroys the dialog, so the
        // test can finish only if that destruction sets the flag.
        while (!cancel)
            std::this_thread::yield();
        return std::string("cancelled");
    };
    {
        TFrmOptions dialog(std::move(setup));
        dialog.TestButton()->click();
        QTRY_VERIFY(started.load());
    }
    SUCCEED();
}

TEST_F(OptionsDialogTest, hotKeyRowsShowTheFileAndOkWritesThemBackBeforeTheyAreGrabbedAgain)
{
    TFrmOptions dialog(DialogSetup());
    // Rows come from the hot-key file. Row 0 is enabled Ctrl+Alt+S and row 2 has key A.
    EXPECT_TRUE(dialog.HotKeyEnabledBox(0)->isChecked());
    EXPECT_TRUE(dialog.HotKeyModifierBox(0, THotKeyChoice::Ctrl)->isChecked());
    EXPECT_TRUE(dialog.HotKeyModifierBox(0, THotKeyChoice::Alt)->isChecked());
    EXPECT_FALSE(dialog.HotKeyModifierBox(0, THotKeyChoice::Shift)->isChecked());
    EXPECT_EQ(dialog.HotKeyKeyBox(0)->currentText(), "S");
    EXPECT_EQ(dialog.HotKeyKeyBox(2)->currentText(), "A");
    EXPECT_TRUE(dialog.HotKeysNote()->isHidden());

    dialog.HotKeyModifierBox(1, THotKeyChoice::Ctrl)->setChecked(false);
    dialog.HotKeyModifierBox(1, THotKeyChoice::Alt)->setChecked(false);
    dialog.HotKeyModifierBox(1, THotKeyChoice::Shift)->setChecked(true);
    dialog.HotKeyKeyBox(1)->setCurrentText("F5");
    // Turning a row off disables its key and modifier boxes. OK still writes the row's keys, with
    // the enabled flag false.
    dialog.HotKeyEnabledBox(2)->setChecked(false);
    EXPECT_FALSE(dialog.HotKeyKeyBox(2)->isEnabled());
    EXPECT_FALSE(dialog.HotKeyModifierBox(2, THotKeyChoice::Win)->isEnabled());
    dialog.ActionOk();
    const std::vector<THotKey> expected = {{"Ctrl+Alt+S", true}, {"Shift+F5", true}, {"Ctrl+Alt+A", false}};
    // The file on disk and the options both hold the new list, and the hot-key reload is the last
    // event.
    EXPECT_EQ(THotKeyList::Load(paths.HotKeyFile), expected);
    EXPECT_EQ(options.GetHotKeys(), expected);
    EXPECT_EQ(events.back(), "hot keys");
}

TEST_F(OptionsDialogTest, withoutAnX11SessionTheHotKeyPageSaysSo)
{
    auto setup = DialogSetup();
    setup.HotKeysSupported = false;
    TFrmOptions dialog(std::move(setup));
    EXPECT_FALSE(dialog.HotKeysNote()->isHidden());
    EXPECT_EQ(dialog.HotKeysNote()->text(), "Global hot keys need an X11 session.");
}

TEST_F(OptionsDialogTest, theDialogReopensOnThePageLastLeftOpen)
{
    {
        TFrmOptions dialog(DialogSetup());
        dialog.show();
        dialog.Pages()->setCurrentIndex(TFrmOptions::Appearance);
        // The page left open is remembered even when the dialog is closed with cancel.
        dialog.ActionCancel();
    }
    TFrmOptions again(DialogSetup());
    again.show();
    EXPECT_EQ(again.Pages()->currentIndex(), TFrmOptions::Appearance);
}

TEST_F(OptionsDialogTest, generalOptionsReachTheirCallbackOnce)
{
    int general = 0;
    int view = 0;
    // Several general options and one view option change, yet each callback must run exactly once
    // on OK.
    options.SetGeneralChanged([&](TTMApplicationPropManager&) { ++general; });
    options.SetViewChanged([&](TTMApplicationPropManager&) { ++view; });
    TFrmOptions dialog(DialogSetup());
    dialog.AssociateFilesBox()->setChecked(false);
    dialog.NotificationsBox()->setChecked(false);
    // A row height of 0 is accepted and stored as given.
    dialog.RowHeightEdit()->setValue(0);
    dialog.ActionOk();
    EXPECT_EQ(general, 1);
    EXPECT_EQ(view, 1);
    EXPECT_FALSE(options.GetAssociateFiles());
    EXPECT_FALSE(options.GetShowNotifications());
    EXPECT_EQ(options.GetGridRowHeight(), 0);
}
