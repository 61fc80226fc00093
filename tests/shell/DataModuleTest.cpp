/*
 * Tests the data module, which ties together the options, the database facade and saving. SetUp
 * points the XDG config and data folders into the test folder, so the autostart entry and the file
 * association are created there, and every module is built on paths rooted in that folder. StartUp
 * must succeed before the facade loads a database. The tests cover the background rewrite started
 * by the autosave tick, option changes that take effect at once, and a refused password that
 * leaves no database open.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/core/TMUpdateBracket.h"
#include "platform/AutoRun.h"
#include "settings/TMApplicationPropManager.h"
#include "shell/DataModule.h"
#include "shell/DatabaseSaving.h"

using namespace orlo;
using namespace orlo::test;

namespace {

class DataModuleTest : public testing::Test {
protected:
    TTempDir dir;
    TScriptedPrompt prompt;

    // The autostart entry and the file association stay in the test's folder.
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", dir.File("data-home").c_str(), 1);
    }
    TApplicationPaths Paths() const { return TApplicationPaths::ForRoot(dir.Path().string(), "orlotask"); }
};

} // namespace

TEST_F(DataModuleTest, theAutoSaveTickRewritesTheFileInTheBackground)
{
    Tdm dm(Paths(), prompt);
    ASSERT_TRUE(dm.StartUp());
    ASSERT_TRUE(dm.Facade().Load(true));
    const auto before = ReadFileBytes(Paths().DatabaseFile);
    ITMCategoryManager& categories = dm.Facade().GetCategoryManager();
    {
        // The bracket wraps the change as one update of the facade and ends with the block, before
        // the save.
        TTMUpdateBracket bracket(dm.Facade());
        categories.AddCategory(categories.GetRoot(), "Errands", 2);
    }
    ASSERT_TRUE(dm.SaveDatabase());
    // The tick starts a compaction; the loop pumps events until it is neither running nor pending,
    // giving up after 20 seconds.
    dm.AutoSaveTick();
    QElapsedTimer clock;
    clock.start();
    while ((dm.Saving().Compaction().IsRunning() || dm.Saving().Compaction().IsPending()) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const auto after = ReadFileBytes(Paths().DatabaseFile);
    EXPECT_NE(after, before);
    TMemoryStore model;
    dm.Facade().SaveCopyTo(model);
    // The file must match a full copy of the model byte for byte.
    EXPECT_EQ(after, model.Bytes) << "the database file alone holds the new category";
}

TEST_F(DataModuleTest, optionGroupsTakeEffectWhenTheyChange)
{
    Tdm dm(Paths(), prompt);
    ASSERT_TRUE(dm.StartUp());
    const std::string entry = TAutoRun::EntryPath("Orlotask", QString::fromStdString(Paths().Root)).toStdString();
    // The entry exists right after StartUp, because autorun is on by default.
    EXPECT_TRUE(std::filesystem::exists(entry)); // on by default
    dm.Options().SetAutoRun(false);
    // Turning autorun off removes the entry at once, without a save.
    EXPECT_FALSE(std::filesystem::exists(entry));
    int viewApplied = 0;
    dm.ApplyViewOptions = [&viewApplied] { ++viewApplied; };
    dm.Options().SetGridRowHeight(30);
    // A view option change calls ApplyViewOptions once.
    EXPECT_EQ(viewApplied, 1);
}

TEST_F(DataModuleTest, aRefusedPasswordLeavesTheProgramWithoutADatabase)
{
    {
        Tdm first(Paths(), prompt);
        ASSERT_TRUE(first.StartUp());
        ASSERT_TRUE(first.Facade().Load(true));
        first.Facade().SetPasswordProtected(true);
        first.Facade().SetPassword("pw");
        ASSERT_TRUE(first.SaveDatabaseFile()); // as the options dialog does
    }
    const auto saved = ReadFileBytes(Paths().DatabaseFile);
    Tdm dm(Paths(), prompt);
    std::string asked;
    // AskPassword receives the password that is expected, and returning false refuses it.
    dm.AskPassword = [&asked](const std::string& expected) {
        asked = expected;
        return false;
    };
    ASSERT_TRUE(dm.StartUp());
    // Load still reports success, though the database stays closed.
    EXPECT_TRUE(dm.Facade().Load(true));
    EXPECT_EQ(asked, "pw");
    EXPECT_FALSE(dm.Facade().IsOpen());
    // With no database open, saving fails and the file stays byte for byte as it was.
    EXPECT_FALSE(dm.SaveDatabase());
    EXPECT_EQ(ReadFileBytes(Paths().DatabaseFile), saved);
}
