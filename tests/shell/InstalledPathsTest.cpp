// Where an installed program keeps its files, against a portable copy: a fake installation
// tree (bin/ beside share/orlotask/Help) in a temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "TestDoubles.h"
#include "shell/ApplicationPaths.h"

using namespace orlo;
using namespace orlo::test;
namespace fsys = std::filesystem;

namespace {

// Sets (or, with no value, removes) an environment variable for one test.
class TEnvironmentVariable {
public:
    TEnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~TEnvironmentVariable()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    TEnvironmentVariable(const TEnvironmentVariable&) = delete;
    TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class InstalledPathsTest : public testing::Test {
protected:
    TTempDir dir;
    std::string bin = dir.File("usr/bin");
    std::string share = dir.File("usr/share/orlotask");
    TEnvironmentVariable home{"ORLOTASK_HOME", std::nullopt};
    TEnvironmentVariable data{"XDG_DATA_HOME", dir.File("xdg-data")};
    TEnvironmentVariable config{"XDG_CONFIG_HOME", dir.File("xdg-config")};

    void SetUp() override { fsys::create_directories(bin); }
    void Install() { fsys::create_directories(share + "/Help"); }
    TApplicationPaths Resolve() const { return TApplicationPaths::Resolve(bin + "/orlotask"); }
};

} // namespace

TEST_F(InstalledPathsTest, anInstalledProgramKeepsDataInXdgFoldersAndHelpInItsShareFolder)
{
    Install();
    const TApplicationPaths p = Resolve();
    EXPECT_EQ(p.Root, dir.File("xdg-data/Orlotask"));
    EXPECT_EQ(p.DatabaseFile, dir.File("xdg-data/Orlotask/Data/tm_date.dat"));
    EXPECT_EQ(p.SettingsFile, dir.File("xdg-config/Orlotask/orlotask.dsk"));
    EXPECT_EQ(p.HelpFolder, share + "/Help");
    EXPECT_EQ(p.TipsFile, share + "/Help/tips.txt");
    EXPECT_EQ(p.HelpFile, share + "/Help/Orlotask.chm");
    EXPECT_EQ(p.SoundFolder, share + "/Sound");

    // The share folder is the package's: nothing is created in it, nor copied to the user.
    p.CreateFolders();
    EXPECT_TRUE(fsys::is_directory(p.DataFolder));
    EXPECT_TRUE(fsys::is_directory(p.SettingsFolder));
    EXPECT_FALSE(fsys::exists(p.TipsFile));
    EXPECT_FALSE(fsys::exists(p.SoundFolder));
    EXPECT_FALSE(fsys::exists(dir.File("xdg-data/Orlotask/Help")));
}

TEST_F(InstalledPathsTest, theEnvironmentsRootHoldsTheDataOfAnInstalledProgramButNotItsHelp)
{
    Install();
    TEnvironmentVariable root{"ORLOTASK_HOME", dir.File("root")};
    const TApplicationPaths p = Resolve();
    EXPECT_EQ(p.DatabaseFile, dir.File("root/Data/tm_date.dat"));
    EXPECT_EQ(p.SettingsFile, dir.File("root/Dsk/orlotask.dsk"));
    EXPECT_EQ(p.TipsFile, share + "/Help/tips.txt");
}

TEST_F(InstalledPathsTest, aWritableFolderWithoutInstalledHelpIsAPortableCopy)
{
    fsys::create_directories(share); // a share folder without Help is no installation
    const TApplicationPaths p = Resolve();
    EXPECT_EQ(p.Root, bin);
    EXPECT_EQ(p.TipsFile, bin + "/Help/tips.txt");
    EXPECT_TRUE(TApplicationPaths::InstalledShareFolder(bin).empty());

    p.CreateFolders();
    EXPECT_TRUE(fsys::is_regular_file(p.TipsFile)); // a portable copy starts with empty tips
    EXPECT_TRUE(fsys::is_directory(p.SoundFolder));
}
