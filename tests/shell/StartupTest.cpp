#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "TestDoubles.h"
#include "model/ITMCategory.h"
#include "model/TMFacade.h"
#include "settings/TMApplicationPropManager.h"
#include "shell/ApplicationPaths.h"
#include "shell/DatabaseStartup.h"
#include "storage/DatabaseLock.h"

using namespace orlo;
using namespace orlo::test;

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(ApplicationPaths, everyFileLivesUnderTheRootWithTheExecutablesName)
{
    TTempDir dir;
    const TApplicationPaths p = TApplicationPaths::ForRoot(dir.Path().string(), "orlotask");
    EXPECT_EQ(p.DatabaseFile, dir.File("Data/tm_date.dat"));
    EXPECT_EQ(p.SettingsFile, dir.File("Dsk/orlotask.dsk"));
    EXPECT_EQ(p.ToolbarFile, dir.File("Dsk/BarMorlotask.dsk"));
    EXPECT_EQ(p.StoreFile, dir.File("Dsk/Storeorlotask.dsk"));
    EXPECT_EQ(p.DockFile, dir.File("Dsk/orlotask_dock.dsk"));
    EXPECT_EQ(p.HotKeyFile, dir.File("Dsk/orlotask_hotkey_pro.dsk"));
    EXPECT_EQ(p.VersionFile, dir.File("Dsk/ver.dsk"));
    EXPECT_EQ(p.HelpFile, dir.File("Help/Orlotask.chm"));
    EXPECT_EQ(p.TipsFile, dir.File("Help/tips.txt"));
    p.CreateFolders();
    for (const std::string& folder : {p.DataFolder, p.SettingsFolder, p.SoundFolder, p.HelpFolder})
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    EXPECT_TRUE(std::filesystem::is_regular_file(p.TipsFile));
}

TEST(ApplicationPaths, theEnvironmentChoosesTheRoot)
{
    TTempDir dir;
    ::setenv("ORLOTASK_HOME", dir.Path().c_str(), 1);
    const TApplicationPaths p = TApplicationPaths::Resolve("/usr/bin/orlotask");
    ::unsetenv("ORLOTASK_HOME");
    EXPECT_EQ(p.Root, dir.Path().string());
    EXPECT_EQ(p.SettingsFile, dir.File("Dsk/orlotask.dsk"));
}

class StartupTest : public testing::Test {
protected:
    TTempDir dir;
    TApplicationPaths paths = TApplicationPaths::ForRoot(dir.Path().string(), "orlotask");
    TTestServices services;
    TTMApplicationPropManager options;

    void SetUp() override
    {
        paths.CreateFolders();
        options.SettingsFileName = paths.SettingsFile;
    }
};

TEST_F(StartupTest, theFirstStartCreatesADatabaseHoldingMyTasks)
{
    TTMFacade facade(services.Get());
    ASSERT_TRUE(OpenDatabase(facade, options, paths.DatabaseFile));
    EXPECT_EQ(ModeOf(paths.DatabaseFile), 0600u);
    EXPECT_EQ(options.GetDatabaseName(), paths.DatabaseFile);
    facade.CloseStream();

    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    ASSERT_TRUE(OpenDatabase(other, options, paths.DatabaseFile));
    ASSERT_TRUE(other.Load(true));
    ASSERT_EQ(other.GetCategoryManager().GetRoot()->GetChildCount(), 1u);
    EXPECT_EQ(other.GetCategoryManager().GetRoot()->GetChild(0)->GetName(), "My Tasks");
}

TEST_F(StartupTest, aDatabaseHeldByAnotherInstanceIsRefusedWithAClearMessage)
{
    TTMFacade first(services.Get());
    ASSERT_TRUE(OpenDatabase(first, options, paths.DatabaseFile));
    const auto before = ReadFileBytes(paths.DatabaseFile);

    TTestServices otherServices;
    TTMFacade second(otherServices.Get());
    EXPECT_FALSE(OpenDatabase(second, options, paths.DatabaseFile));
    EXPECT_FALSE(second.IsOpen());
    ASSERT_EQ(otherServices.Prompt.Errors.size(), 1u);
    EXPECT_NE(otherServices.Prompt.Errors[0].find("in use by another running instance"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(paths.DatabaseFile), before);
}

TEST_F(StartupTest, theProgramCreatesItsFilesAndExitsCleanly)
{
    const std::string command = "ORLOTASK_HOME='" + dir.Path().string() + "' '" ORLOTASK_EXECUTABLE "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(paths.DatabaseFile));
    EXPECT_TRUE(std::filesystem::is_regular_file(paths.HotKeyFile));
    EXPECT_TRUE(std::filesystem::is_regular_file(paths.TipsFile));
    // A running instance keeps a second one away from the database.
    TDatabaseLock held(paths.DatabaseFile);
    EXPECT_NE(std::system(command.c_str()), 0);
}
