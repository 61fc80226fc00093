#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "JournalFixture.h"
#include "cli/CliCommands.h"
#include "model/categories/ITMCategory.h"
#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo::test {
namespace {

using TMode = TFailingFileSystem::TMode;

// Runs `work` in a child process whose file layer kills it with SIGKILL just before its n-th
// file operation after `start` has run. True when the child was killed, false when it ran to
// its end.
bool KilledAt(int n, const std::function<void(TFailingFileSystem&)>& work)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        TFailingFileSystem fs;
        fs.Mode = TMode::KillProcess;
        fs.FailAt = n;
        work(fs);
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGKILL) << n;
        return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << n;
    return false;
}

// The model as a read-only opening shows it: the file with its journal applied.
std::vector<std::uint8_t> Shown(const std::string& database)
{
    TJournalModel model(database, SystemFileSystem(), TDatabaseFile::TAccess::ReadOnly);
    EXPECT_TRUE(model.loaded) << model.facade.GetLastLoadError();
    return model.Bytes();
}

// The same edit in a copy of the database, done without a crash: the model it gives.
std::vector<std::uint8_t> AfterEdit(const std::string& database, const std::string& copy,
                                    const std::function<void(TTMFacade&)>& edit)
{
    std::filesystem::copy_file(database, copy, std::filesystem::copy_options::overwrite_existing);
    if (FileExists(database + ".journal"))
        std::filesystem::copy_file(database + ".journal", copy + ".journal",
                                   std::filesystem::copy_options::overwrite_existing);
    TJournalModel model(copy);
    edit(model.facade);
    return model.Bytes();
}

class JournalCrash : public JournalTest {
protected:
    JournalCrash()
    {
        // A journal with a record already, so that appends go to an existing one.
        TJournalModel model(database);
        model.facade.GetTaskManager().ToggleDone(2);
    }

    // Kills `work` at every step until it runs through; after each kill, the database shows
    // either `before` or `after`, and the file is exactly `file` or `newFile`.
    void KillAtEveryStep(const std::function<void(TFailingFileSystem&)>& work, const std::vector<std::uint8_t>& before,
                         const std::vector<std::uint8_t>& after, const std::vector<std::uint8_t>& newFile)
    {
        const std::vector<std::uint8_t> file = FileBytes(database);
        const std::vector<std::uint8_t> journal = FileBytes(Journal());
        int kills = 0;
        for (int n = 1; KilledAt(n, work); ++n) {
            ++kills;
            const std::vector<std::uint8_t> shown = Shown(database);
            EXPECT_TRUE(shown == before || shown == after) << "killed at operation " << n;
            const std::vector<std::uint8_t> now = FileBytes(database);
            EXPECT_TRUE(now == file || now == newFile) << "killed at operation " << n;
            // The next run starts from the same files.
            PutFileBytes(database, file);
            PutFileBytes(Journal(), journal);
            ASSERT_LT(n, 500);
        }
        EXPECT_GT(kills, 3);
        EXPECT_EQ(Shown(database), after) << "the run that was not killed";
    }
    // The same for `step` on the opened database: the opening itself is never killed, the
    // steps are counted from its end.
    void KillAtEveryStepAfterOpening(const std::function<void(TTMFacade&)>& step,
                                     const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                                     const std::vector<std::uint8_t>& newFile)
    {
        KillAtEveryStep(
            [&](TFailingFileSystem& fs) {
                const int start = fs.FailAt;
                fs.FailAt = 0;
                TJournalModel model(database, fs);
                fs.FailAt = fs.Operations + start;
                step(model.facade);
            },
            before, after, newFile);
    }
};

TEST_F(JournalCrash, killedAtEveryStepOfAnAppend)
{
    const auto edit = [](TTMFacade& facade) { facade.GetTaskManager().ToggleDone(7); };
    const std::vector<std::uint8_t> before = Shown(database);
    const std::vector<std::uint8_t> after = AfterEdit(database, dir.File("copy.otdb"), edit);
    KillAtEveryStepAfterOpening(edit, before, after, FileBytes(database));
}

TEST_F(JournalCrash, killedAtEveryStepOfACompaction)
{
    const std::vector<std::uint8_t> shown = Shown(database);
    KillAtEveryStepAfterOpening([](TTMFacade& facade) { facade.Save(); }, shown, shown, shown);
}

int RunCliOver(IFileSystem& fs, const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    return RunCli(args, out, err, fs);
}

// orlotask-cli done, killed before each of its file operations, from opening the database on.
TEST_F(JournalCrash, theCommandLineToolsDoneKilledAtEveryStep)
{
    std::string id;
    {
        // A task that is open and does not recur: done, it changes in place.
        TJournalModel model(database, SystemFileSystem(), TDatabaseFile::TAccess::ReadOnly);
        ITMTaskManager& tasks = model.facade.GetTaskManager();
        for (std::size_t i = 0; i < tasks.GetCount() && id.empty(); ++i)
            if (!tasks.GetTask(i)->GetDone() && tasks.GetTask(i)->GetRecurrenceKind() == rkOnce)
                id = tasks.GetTask(i)->GetIDString();
        ASSERT_FALSE(id.empty());
    }
    // The tool stamps the task with the system clock: the task itself is compared by its done
    // mark, the rest of the model byte for byte without it.
    const auto withoutTheTask = [&](TJournalModel& model) {
        ITMTaskManager& tasks = model.facade.GetTaskManager();
        tasks.DeleteTask(tasks.IndexOf(id), false); // in memory only: opened read-only
        return model.Bytes();
    };
    const std::vector<std::uint8_t> before = Shown(database);
    std::vector<std::uint8_t> rest;
    {
        TJournalModel model(database, SystemFileSystem(), TDatabaseFile::TAccess::ReadOnly);
        rest = withoutTheTask(model);
    }
    const std::vector<std::uint8_t> file = FileBytes(database);
    const std::vector<std::uint8_t> journal = FileBytes(Journal());
    int kills = 0;
    bool killed = true;
    for (int n = 1; killed; ++n) {
        killed = KilledAt(n, [&](TFailingFileSystem& fs) { RunCliOver(fs, {"done", database, id}); });
        kills += killed ? 1 : 0;
        TJournalModel model(database, SystemFileSystem(), TDatabaseFile::TAccess::ReadOnly);
        ASSERT_TRUE(model.loaded) << n;
        const bool done = model.facade.GetTaskManager().FindByID(id)->GetDone();
        if (!killed) {
            EXPECT_TRUE(done);
        }
        if (done) {
            EXPECT_EQ(withoutTheTask(model), rest) << "killed at operation " << n;
        } else {
            EXPECT_EQ(model.Bytes(), before) << "killed at operation " << n;
        }
        EXPECT_EQ(FileBytes(database), file) << n;
        PutFileBytes(Journal(), journal);
        ASSERT_LT(n, 500);
    }
    EXPECT_GT(kills, 3);
}

// orlotask-cli add: the new task has an identity of its own, so the model after it is compared
// without it.
TEST_F(JournalCrash, theCommandLineToolsAddKilledAtEveryStep)
{
    const std::vector<std::uint8_t> before = Shown(database);
    std::string category;
    std::size_t count = 0;
    {
        TJournalModel model(database, SystemFileSystem(), TDatabaseFile::TAccess::ReadOnly);
        category = model.facade.GetCategoryManager().GetRoot()->GetChild(0)->GetName();
        count = model.facade.GetTaskManager().GetCount();
    }
    const std::vector<std::uint8_t> file = FileBytes(database);
    const std::vector<std::uint8_t> journal = FileBytes(Journal());
    int kills = 0;
    bool killed = true;
    for (int n = 1; killed; ++n) {
        killed = KilledAt(n, [&](TFailingFileSystem& fs) {
            RunCliOver(fs, {"add", database, "--category", category, "added before the crash"});
        });
        kills += killed ? 1 : 0;
        TJournalModel model(database, SystemFileSystem(), TDatabaseFile::TAccess::ReadOnly);
        ASSERT_TRUE(model.loaded) << n;
        ITMTaskManager& tasks = model.facade.GetTaskManager();
        if (!killed) {
            ASSERT_EQ(tasks.GetCount(), count + 1);
        }
        if (tasks.GetCount() == count + 1) {
            EXPECT_EQ(tasks.GetTask(count)->GetName(), "added before the crash") << n;
            tasks.DeleteTask(static_cast<int>(count), false); // in memory only: opened read-only
        }
        EXPECT_EQ(model.Bytes(), before) << "killed at operation " << n;
        EXPECT_EQ(FileBytes(database), file) << n;
        PutFileBytes(Journal(), journal);
        ASSERT_LT(n, 500);
    }
    EXPECT_GT(kills, 3);
}

} // namespace
} // namespace orlo::test
