/*
 * Tests for the application options manager: the defaults after a first start, a save and load of
 * every option, change callbacks grouped as general, view and SMTP, the capped database history, a
 * password moved out of the settings file, and the hot-key file. SetUp points the settings file,
 * the hot-key file and the data folder into a fresh temporary folder, so LoadSettings and
 * SaveSettings only touch files there, and every load must come after that setup. A second manager
 * reading the same settings file shows what SaveSettings kept.
 */
#include <gtest/gtest.h>

#include "TestDoubles.h"
#include "settings/CfgSet.h"
#include "settings/TMApplicationPropManager.h"

using namespace orlo;
using namespace orlo::test;

namespace {

class OptionsTest : public testing::Test {
protected:
    // dir is declared before options, so it is built first; the paths into it are only assigned in
    // SetUp.
    TTempDir dir;
    TTMApplicationPropManager options;

    void SetUp() override
    {
        options.SettingsFileName = dir.File("orlotask.dsk");
        options.HotKeyFileName = dir.File("orlotask_hotkey_pro.dsk");
        options.DataFolder = dir.Path().string();
    }
    // Creates a one-byte file in the temporary folder and returns its full path, so that code
    // which drops vanished history entries keeps it.
    std::string Existing(const std::string& name)
    {
        WriteFileBytes(dir.File(name), {1});
        return dir.File(name);
    }
    // Reads the settings file as raw bytes, so that tests can search the saved text for strings
    // that must not be there.
    std::string SettingsText() const
    {
        const auto bytes = ReadFileBytes(dir.File("orlotask.dsk"));
        return std::string(bytes.begin(), bytes.end());
    }
};

} // namespace

TEST_F(OptionsTest, aFirstStartWithoutFilesGivesTheDefaultsAndCreatesTheHotKeys)
{
    // With neither file present, LoadSettings gives the defaults below and writes the default hot
    // keys to their file, as the reload of that file shows.
    options.LoadSettings();
    EXPECT_TRUE(options.GetAutoRun());
    EXPECT_EQ(options.GetAutoSaveMin(), 2);
    EXPECT_EQ(options.GetUndoLimit(), 200);
    EXPECT_EQ(options.GetLookAndFeel(), 2);
    EXPECT_FALSE(options.GetMinimizeOnStartUp());
    EXPECT_TRUE(options.GetNativeStyle());
    EXPECT_TRUE(options.GetShowTipsAtStartup());
    EXPECT_TRUE(options.GetAssociateFiles());
    EXPECT_TRUE(options.GetShowNotifications());
    EXPECT_EQ(options.GetGridRowHeight(), 22);
    EXPECT_TRUE(options.GetCrossOutDone());
    EXPECT_TRUE(options.GetNoteAsPlainText());
    EXPECT_EQ(options.GetRoundEA(), 1);
    EXPECT_EQ(options.GetSMTPPort(), 25);
    EXPECT_EQ(options.GetSMTPType(), 1);
    EXPECT_EQ(options.GetSMTPHost(), "");
    EXPECT_EQ(options.GetDatabaseName(), "");
    EXPECT_EQ(options.GetHotKeys(), THotKeyList::Defaults());
    EXPECT_EQ(THotKeyList::Load(options.HotKeyFileName), THotKeyList::Defaults());
    // Edition and product name are static, so they don't depend on the loaded settings.
    EXPECT_EQ(TTMApplicationPropManager::GetEdition(), 0);
    EXPECT_EQ(TTMApplicationPropManager::GetProductName(), "Orlotask");
}

TEST_F(OptionsTest, everyOptionSurvivesASaveAndLoad)
{
    options.SetMinimizeOnStartUp(true);
    options.SetAutoRun(false);
    options.SetAutoSaveMin(7);
    options.SetUndoLimit(35);
    options.SetLookAndFeel(3);
    // A row height of 0 must be stored and read back as 0, not replaced by the default of 22.
    options.SetGridRowHeight(0);
    options.SetNoteAsPlainText(false);
    options.SetRoundEA(2);
    options.SetAssociateFiles(false);
    options.SetShowNotifications(false);
    options.SetSMTPHost("mail.example.org");
    options.SetSMTPPort(587);
    options.SetSMTPType(2);
    options.SetSMTPSenderName("Ann Example");
    options.SetTaskColumnListVisible("Name=1");
    ASSERT_TRUE(options.SaveSettings());
    // back only gets the settings file path, which is enough to read every option saved here.
    TTMApplicationPropManager back;
    back.SettingsFileName = options.SettingsFileName;
    back.LoadSettings();
    EXPECT_TRUE(back.GetMinimizeOnStartUp());
    EXPECT_FALSE(back.GetAutoRun());
    EXPECT_EQ(back.GetAutoSaveMin(), 7);
    EXPECT_EQ(back.GetUndoLimit(), 35);
    EXPECT_EQ(back.GetLookAndFeel(), 3);
    EXPECT_EQ(back.GetGridRowHeight(), 0);
    EXPECT_FALSE(back.GetNoteAsPlainText());
    EXPECT_EQ(back.GetRoundEA(), 2);
    EXPECT_FALSE(back.GetAssociateFiles());
    EXPECT_FALSE(back.GetShowNotifications());
    EXPECT_EQ(back.GetSMTPHost(), "mail.example.org");
    EXPECT_EQ(back.GetSMTPPort(), 587);
    EXPECT_EQ(back.GetSMTPType(), 2);
    EXPECT_EQ(back.GetSMTPSenderName(), "Ann Example");
    EXPECT_EQ(back.GetTaskColumnListVisible(), "Name=1");
}

TEST_F(OptionsTest, callbacksRunOnlyOnARealChangeOfTheirGroup)
{
    int general = 0, view = 0, smtp = 0;
    options.SetGeneralChanged([&](TTMApplicationPropManager&) { ++general; });
    options.SetViewChanged([&](TTMApplicationPropManager&) { ++view; });
    options.SetSMTPChanged([&](TTMApplicationPropManager&) { ++smtp; });
    options.SetAutoSaveMin(2); // unchanged
    // Each of these sets the default value the option already has, so none of them counts as a
    // change.
    options.SetAutoRun(true);
    options.SetCrossOutDone(true);
    options.SetSMTPPort(25);
    EXPECT_EQ(general + view + smtp, 0);
    // Five real changes: the autosave minutes and minimize-to-tray count as general, crossing out
    // done tasks as view, host and password as SMTP; the startup tips belong to no group.
    options.SetAutoSaveMin(5);
    options.SetMinimizeToTray(true);
    options.SetCrossOutDone(false);
    options.SetSMTPHost("h");
    options.SetSMTPPassword("p");
    options.SetShowTipsAtStartup(false); // no group
    EXPECT_EQ(general, 2);
    EXPECT_EQ(view, 1);
    EXPECT_EQ(smtp, 2);
}

TEST_F(OptionsTest, theHistoryKeepsTheTenNewestDatabases)
{
    std::vector<std::string> files;
    // Twelve existing files set in order leave only the ten set most recently, newest first.
    for (int i = 0; i < 12; ++i)
        files.push_back(Existing("db" + std::to_string(i) + ".otdb"));
    for (const std::string& f : files)
        options.SetDatabaseName(f);
    options.SetDatabaseName(files[5]); // moves to the front, no duplicate
    ASSERT_EQ(options.GetFileHistory().size(), 10u);
    EXPECT_EQ(options.GetFileHistory()[0], files[5]);
    // files[11], the last one set before it, comes right after the entry chosen again.
    EXPECT_EQ(options.GetFileHistory()[1], files[11]);
    EXPECT_EQ(std::count(options.GetFileHistory().begin(), options.GetFileHistory().end(), files[5]), 1);
}

TEST_F(OptionsTest, aLongStoredHistoryIsCutToTenOnTheNextChange)
{
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i)
        files.push_back(Existing(std::string("h").append(std::to_string(i)).append(".otdb"))); // GCC 12: no "h" + ...
    TSettings file(options.SettingsFileName);
    // The history is written straight into the file as comma text, to plant twelve entries, more
    // than SetDatabaseName keeps.
    file.Write("DatabaseFile", "FileHistory", JoinCommaText(files));
    file.Save();
    options.LoadSettings();
    // Loading does not shorten the stored list; only the next change cuts it to ten.
    EXPECT_EQ(options.GetFileHistory().size(), 12u);
    options.SetDatabaseName(Existing("new.otdb"));
    EXPECT_EQ(options.GetFileHistory().size(), 10u);
}

TEST_F(OptionsTest, loadingDropsVanishedHistoryEntriesAndFindsTheDemoDatabase)
{
    const std::string kept = Existing("kept.otdb");
    TSettings file(options.SettingsFileName);
    // Loading keeps only the history entries whose files exist.
    file.Write("DatabaseFile", "FileHistory", JoinCommaText({dir.File("gone.otdb"), kept}));
    file.Save();
    options.LoadSettings();
    EXPECT_EQ(options.GetFileHistory(), std::vector<std::string>{kept});

    const std::string demo = Existing("demo.otdb");
    // A settings file with no database entry makes LoadSettings choose the file named demo.otdb in
    // DataFolder, which also becomes the only history entry.
    TSettings fresh(dir.File("fresh.dsk"));
    fresh.Save();
    TTMApplicationPropManager other;
    other.SettingsFileName = dir.File("fresh.dsk");
    other.DataFolder = dir.Path().string();
    other.LoadSettings();
    EXPECT_EQ(other.GetDatabaseName(), demo);
    EXPECT_EQ(other.GetFileHistory(), std::vector<std::string>{demo});
}

TEST_F(OptionsTest, aLegacyPasswordIsHandedOverOnceAndRemovedFromTheFile)
{
    TSettings file(options.SettingsFileName);
    // A password stored under the SMTP options is read on load, and TakeLegacyPassword hands it
    // out one time, then returns no value.
    file.Write("Options_SMTP", "Password", "hunter2");
    file.Save();
    options.LoadSettings();
    EXPECT_EQ(options.GetSMTPPassword(), "hunter2");
    EXPECT_EQ(options.TakeLegacyPassword(), "hunter2");
    EXPECT_FALSE(options.TakeLegacyPassword().has_value());
    // After a save the file holds neither the old nor the new password, and no Password key at
    // all.
    options.SetSMTPPassword("changed");
    ASSERT_TRUE(options.SaveSettings());
    EXPECT_EQ(SettingsText().find("hunter2"), std::string::npos);
    EXPECT_EQ(SettingsText().find("changed"), std::string::npos);
    EXPECT_EQ(SettingsText().find("Password"), std::string::npos);
}

TEST_F(OptionsTest, fewerThanThreeStoredHotKeysAreReplacedByTheDefaults)
{
    // One stored hot key is fewer than three, so loading replaces the list with the defaults and
    // rewrites the file.
    THotKeyList::Save(options.HotKeyFileName, {{"Ctrl+Shift+X", false}});
    options.LoadSettings();
    EXPECT_EQ(options.GetHotKeys(), THotKeyList::Defaults());
    EXPECT_EQ(THotKeyList::Load(options.HotKeyFileName), THotKeyList::Defaults());

    // Three stored keys are enough and are kept as they are.
    const std::vector<THotKey> mine{{"Ctrl+1", true}, {"Ctrl+2", false}, {"Ctrl+3", true}};
    THotKeyList::Save(options.HotKeyFileName, mine);
    options.LoadSettings();
    EXPECT_EQ(options.GetHotKeys(), mine);

    int restored = 0;
    options.SetRestoreHotKeyHandler([&] { ++restored; });
    // Handler 0 calls the restore handler set just before; handler 2 is empty, tested through its
    // bool conversion.
    options.GetHotKeyHandler(0)();
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(options.GetHotKeyHandler(2));
}
