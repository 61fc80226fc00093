/*
 * Checks how the program finds and prepares its application root and how it opens its database at
 * start-up. TApplicationPaths maps a root and an executable name to fixed files under Data, Dsk
 * and Help, and CreateFolders makes the folders owner-only. OpenDatabase is given a TTMFacade, the
 * settings manager and the database path. It creates a missing database, refuses one that another
 * instance holds, and falls back to read-only when the file or its folder cannot be written.
 * Failures are reported through the prompt of the test services. The last test runs the built
 * program in child processes to check single-instance start, saving on SIGTERM and the autostart
 * entry.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "platform/AutoRun.h"
#include "platform/SingleInstance.h"
#include "settings/TMApplicationPropManager.h"
#include "shell/ApplicationPaths.h"
#include "shell/DatabaseStartup.h"
#include "storage/DatabaseLock.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// The mask 07777 drops the file-type bits, so the result compares directly with octal modes such
// as 0700 or 0600.
mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

// Every path is the root joined with a fixed relative name; only the settings, toolbar, store,
// dock and hot-key names take the executable name passed to ForRoot.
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
    // CreateFolders also writes the tips file, which the last expectation checks.
    p.CreateFolders();
    // Each folder must end up 0700, whatever the process umask is.
    for (const std::string& folder : {p.DataFolder, p.SettingsFolder, p.SoundFolder, p.HelpFolder})
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    EXPECT_TRUE(std::filesystem::is_regular_file(p.TipsFile));
}

// The root lies several levels below an existing 0755 folder, so CreateFolders must create every
// missing parent as well.
TEST(ApplicationPaths, aNewRootItsMissingParentsAndTheTipsFileAreOwnerOnly)
{
    TTempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    const mode_t oldMask = ::umask(022); // the usual desktop mask, which would give 0755 and 0644
    // Under the 022 mask set just before, the owner-only modes checked below cannot come from the
    // mask.
    const TApplicationPaths p = TApplicationPaths::ForRoot(dir.File("outer/inner/root"), "orlotask");
    p.CreateFolders();
    ::umask(oldMask);
    // outer and outer/inner did not exist before CreateFolders, so they count as created and must
    // be 0700 like the root.
    for (const std::string& folder : {dir.File("outer"), dir.File("outer/inner"), p.Root, p.DataFolder})
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    EXPECT_EQ(ModeOf(p.TipsFile), 0600u);
    EXPECT_EQ(ModeOf(dir.Path().string()), 0755u); // a folder that existed is left as it was
}

TEST(ApplicationPaths, theEnvironmentChoosesTheRoot)
{
    TTempDir dir;
    ::setenv("ORLOTASK_HOME", dir.Path().c_str(), 1);
    // The root comes from ORLOTASK_HOME rather than /usr/bin, while the settings name orlotask.dsk
    // still follows the executable's name; the variable is unset at once so later tests do not
    // inherit it.
    const TApplicationPaths p = TApplicationPaths::Resolve("/usr/bin/orlotask");
    ::unsetenv("ORLOTASK_HOME");
    EXPECT_EQ(p.Root, dir.Path().string());
    EXPECT_EQ(p.SettingsFile, dir.File("Dsk/orlotask.dsk"));
}

// Fixture that gives each test its own root with its folders created, test services whose prompt
// records messages, and a settings manager tied to that root.
class StartupTest : public testing::Test {
protected:
    TTempDir dir;
    // dir is declared before paths, so the temporary folder exists when paths is built from its
    // path.
    TApplicationPaths paths = TApplicationPaths::ForRoot(dir.Path().string(), "orlotask");
    TTestServices services;
    TTMApplicationPropManager options;

    void SetUp() override
    {
        paths.CreateFolders();
        // OpenDatabase stores the database name in these options (checked below), so they are
        // bound to this root's settings file.
        options.SettingsFileName = paths.SettingsFile;
    }
};

// On first open the database is created with mode 0600 and its name stored in the options. A
// second facade with separate services then opens it again and must find exactly one root
// category, My Tasks.
TEST_F(StartupTest, theFirstStartCreatesADatabaseHoldingMyTasks)
{
    TTMFacade facade(services.Get());
    ASSERT_TRUE(OpenDatabase(facade, options, paths.DatabaseFile));
    EXPECT_EQ(ModeOf(paths.DatabaseFile), 0600u);
    EXPECT_EQ(options.GetDatabaseName(), paths.DatabaseFile);
    // Closing the stream lets the second open below succeed; while the first facade still holds
    // the file, another open is refused (see the next test).
    facade.CloseStream();

    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    ASSERT_TRUE(OpenDatabase(other, options, paths.DatabaseFile));
    ASSERT_TRUE(other.Load(true));
    ASSERT_EQ(other.GetCategoryManager().GetRoot()->GetChildCount(), 1u);
    EXPECT_EQ(other.GetCategoryManager().GetRoot()->GetChild(0)->GetName(), "My Tasks");
}

// While first still holds the database, a second open must fail, leave its facade closed, show one
// error naming the other instance, and change no byte of the file.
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

// The creator's scope ends before the cases run. Each case blocks writing in one way, yet the open
// must succeed read-only, with one information message naming the path and no error.
TEST_F(StartupTest, aDatabaseWeMayNotWriteIsOpenedReadOnlyAndNeverReplaced)
{
    {
        TTMFacade creator(services.Get());
        ASSERT_TRUE(OpenDatabase(creator, options, paths.DatabaseFile));
    }
    // Both ways of not being allowed to write: the file's own mode, and a folder we may not
    // write (where a save would put its new file).
    struct TCase {
        const char* Name;
        mode_t FileMode;
        mode_t FolderMode;
    };
    // Case one makes the file itself 0400; case two leaves the file writable (0600) but makes its
    // folder 0500.
    for (const TCase& c : {TCase{"file 0400", 0400, 0700}, TCase{"folder 0500", 0600, 0500}}) {
        SCOPED_TRACE(c.Name);
        ::chmod(paths.DatabaseFile.c_str(), c.FileMode);
        ::chmod(paths.DataFolder.c_str(), c.FolderMode);
        // The bytes and inode recorded here let the checks after Save tell whether the file was
        // rewritten in place or replaced by a new one.
        const auto before = ReadFileBytes(paths.DatabaseFile);
        struct stat original {};
        ::stat(paths.DatabaseFile.c_str(), &original);

        TTestServices readOnlyServices;
        TTMFacade facade(readOnlyServices.Get());
        ASSERT_TRUE(OpenDatabase(facade, options, paths.DatabaseFile));
        ASSERT_TRUE(facade.Load(true));
        EXPECT_TRUE(facade.IsReadOnly());
        ASSERT_EQ(readOnlyServices.Prompt.Informations.size(), 1u);
        EXPECT_NE(readOnlyServices.Prompt.Informations[0].find("opened read-only"), std::string::npos);
        EXPECT_NE(readOnlyServices.Prompt.Informations[0].find(paths.DatabaseFile), std::string::npos);
        EXPECT_TRUE(readOnlyServices.Prompt.Errors.empty());

        ITMCategoryManager& categories = facade.GetCategoryManager();
        // An edit followed by Save must leave the file untouched: same inode, same mode bits and
        // same bytes.
        categories.AddCategory(categories.GetRoot(), "Errands", 2);
        facade.Save();
        struct stat after {};
        ::stat(paths.DatabaseFile.c_str(), &after);
        EXPECT_EQ(after.st_ino, original.st_ino) << "the file must not be replaced";
        EXPECT_EQ(after.st_mode & 07777, c.FileMode);
        EXPECT_EQ(ReadFileBytes(paths.DatabaseFile), before);
    }
    ::chmod(paths.DataFolder.c_str(), 0700);
}

// Cutting 3 bytes off the end still lets the file open, but Load fails. The single error must
// start with the fixed heading and carry the facade's last load error, the path and the word
// backup; the cut file stays as written.
TEST_F(StartupTest, aFailedLoadSaysWhyWhereAndWhatToDo)
{
    {
        TTMFacade creator(services.Get());
        ASSERT_TRUE(OpenDatabase(creator, options, paths.DatabaseFile));
    }
    auto bytes = ReadFileBytes(paths.DatabaseFile);
    bytes.resize(bytes.size() - 3); // cut short inside its last section
    WriteFileBytes(paths.DatabaseFile, bytes);

    TTestServices loadServices;
    TTMFacade facade(loadServices.Get());
    ASSERT_TRUE(OpenDatabase(facade, options, paths.DatabaseFile));
    EXPECT_FALSE(facade.Load(true));
    ASSERT_EQ(loadServices.Prompt.Errors.size(), 1u);
    const std::string& box = loadServices.Prompt.Errors[0];
    // rfind starting at position 0 can only match at the very start, so this checks a prefix.
    EXPECT_EQ(box.rfind("Error while reading file.\n", 0), 0u) << box;
    ASSERT_FALSE(facade.GetLastLoadError().empty());
    EXPECT_NE(box.find(facade.GetLastLoadError()), std::string::npos) << box;
    EXPECT_NE(box.find("File: " + paths.DatabaseFile), std::string::npos) << box;
    EXPECT_NE(box.find("backup"), std::string::npos) << box;
    EXPECT_EQ(ReadFileBytes(paths.DatabaseFile), bytes);
}

// A folder at the database path and a data folder without write permission must each fail at open
// with its own message, not the reading error.
TEST_F(StartupTest, aFolderInTheDatabasesPlaceOrAFolderWeMayNotWriteHasItsOwnMessage)
{
    struct TCase {
        const char* Name;
        std::function<void()> Arrange;
        const char* Expected;
    };
    const std::vector<TCase> cases = {
        {"a folder named like the database", [&] { std::filesystem::create_directory(paths.DatabaseFile); },
         "is a folder, not a file"},
        {"a data folder without write permission", [&] { ::chmod(paths.DataFolder.c_str(), 0500); },
         "cannot be written"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cleanup at the end of the loop body restores 0700 and removes the path, undoing
        // Arrange before the next case runs.
        c.Arrange();
        TTestServices failing;
        TTMFacade facade(failing.Get());
        EXPECT_FALSE(OpenDatabase(facade, options, paths.DatabaseFile));
        EXPECT_FALSE(facade.IsOpen());
        ASSERT_EQ(failing.Prompt.Errors.size(), 1u);
        EXPECT_NE(failing.Prompt.Errors[0].find(c.Expected), std::string::npos) << failing.Prompt.Errors[0];
        // The reading heading must be absent, showing the failure was caught at open and not while
        // loading.
        EXPECT_EQ(failing.Prompt.Errors[0].find("Error while reading file."), std::string::npos);
        ::chmod(paths.DataFolder.c_str(), 0700);
        std::filesystem::remove(paths.DatabaseFile);
    }
}

namespace {

// Starts the program with `root` as its application root, without a screen.
pid_t StartProgram(const std::string& root)
{
    // Only the child sets these variables, so the test process keeps its own environment;
    // _exit(127) runs only when execl fails and skips the atexit handlers and buffered output
    // copied from the parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("ORLOTASK_HOME", root.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The autostart entry goes to the user's configuration folder: keep it in the test's.
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/data-home").c_str(), 1); // and the file association
        ::execl(ORLOTASK_EXECUTABLE, ORLOTASK_EXECUTABLE, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Polls every 50 ms, so seconds * 20 tries cover about that many seconds (30 gives 600 polls).
// Returns the exit code, or 128 plus the signal number for a signalled child. A child still
// running after the wait is killed, reaped, and reported as -1.
int WaitForExit(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        ::usleep(50000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// Uses the same 50 ms polling; a file that exists but is still empty does not count.
bool WaitForFile(const std::string& path, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > 0)
            return true;
        ::usleep(50000);
    }
    return false;
}

} // namespace

// Starts the real program twice on one root. The second start must exit 0 while the first keeps
// running. SIGTERM must then end the first with code 0 after writing its hot-key, tips and
// settings files and the autostart entry.
TEST_F(StartupTest, theProgramRunsOncePerRootAndSavesOnSigterm)
{
    const pid_t first = StartProgram(dir.Path().string());
    ASSERT_TRUE(WaitForFile(paths.DatabaseFile, 60));
    // The first instance listens before it opens its database: a second start finds it from
    // now on (the system completes its connection before the first instance's loop runs), and a
    // signal that comes during the first one's start-up is handled once its loop runs.
    const std::string socket = QDir::tempPath().toStdString() + "/" +
                               TSingleInstance::ServerNameFor(QString::fromStdString(paths.Root)).toStdString();
    // The server name is derived from the root, and its socket is looked for in Qt's temporary
    // folder.
    ASSERT_TRUE(std::filesystem::exists(socket)) << socket;
    const pid_t second = StartProgram(dir.Path().string());
    EXPECT_EQ(WaitForExit(second, 30), 0);
    // waitpid with WNOHANG returns 0 while the child is still alive.
    EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the first instance keeps running";

    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitForExit(first, 30), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(paths.HotKeyFile));
    EXPECT_TRUE(std::filesystem::is_regular_file(paths.TipsFile));
    EXPECT_TRUE(std::filesystem::is_regular_file(paths.SettingsFile));
    // Starting with the session is on by default; the entry is this root's and starts the
    // program with it.
    const QString entryName = QFileInfo(TAutoRun::EntryPath("Orlotask", QString::fromStdString(paths.Root))).fileName();
    // XDG_CONFIG_HOME was pointed under the root in StartProgram, so the entry is read from the
    // test's config/autostart folder.
    const auto entry = ReadFileBytes(dir.File("config/autostart/" + entryName.toStdString()));
    // The Exec line must pass this root through env, quoted, so that an autostarted program uses
    // the same root.
    EXPECT_NE(std::string(entry.begin(), entry.end())
                  .find("Exec=env \"ORLOTASK_HOME=" + paths.Root + "\" \"" ORLOTASK_EXECUTABLE "\""),
              std::string::npos)
        << std::string(entry.begin(), entry.end());

    TTestServices otherServices;
    TTMFacade facade(otherServices.Get());
    // After the program has exited, the database opens again here and still holds the My Tasks
    // category it was created with.
    ASSERT_TRUE(OpenDatabase(facade, options, paths.DatabaseFile));
    ASSERT_TRUE(facade.Load(false));
    EXPECT_EQ(facade.GetCategoryManager().GetRoot()->GetChild(0)->GetName(), "My Tasks");
}
