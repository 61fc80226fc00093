/*
 * Exercises the command-line tool, mostly in-process through RunCli with captured output streams,
 * and for the lock case through the installed executable started by the shell. The fixture builds
 * a fresh temporary directory and generates a 150-task database with seed 5 before every test, so
 * the counts in later checks (151, 152) are taken from that 150. Tests chain commands such as
 * generate, dump, convert, check, add, done, undo and list, then compare exit codes against the ce
 * constants, stdout and stderr text, and raw file bytes. The lock test holds the database lock in
 * this process while a separate process tries to write.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "TestDoubles.h"
#include "cli/CliCommands.h"
#include "cli/CliDatabase.h"
#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "storage/DatabaseLock.h"

namespace orlo::test {
namespace {

// Result of one in-process run: the exit code plus everything written to each stream, kept apart
// so a test can require silence on stdout when a command fails.
struct TRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// Runs the command in this process, so no shell quoting is involved and both streams are returned
// whole.
TRun Cli(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    TRun run;
    run.Code = RunCli(args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

// Runs the installed program itself; returns its exit code.
int RunProgram(const std::string& arguments)
{
    // The arguments are pasted into a shell command line, so callers single-quote paths; output is
    // discarded, and a child that did not exit normally, for example one killed by a signal,
    // yields -1.
    const int status = std::system((std::string(ORLOTASK_CLI_PATH) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CliTest : public ::testing::Test {
protected:
    // Every test begins from this same generated database; a failing generate is reported but does
    // not stop the test body.
    CliTest() { EXPECT_EQ(Cli({"generate", "--tasks", "150", "--seed", "5", database}).Code, ceOk); }

    // Declared before database, which is initialised from dir.File, so this member order must be
    // kept.
    TTempDir dir;
    std::string database = dir.File("tasks.otdb");
};

// A dump taken after a convert must match the dump of the source exactly; the output must also be
// a JSON object with a non-empty tasks array.
TEST_F(CliTest, dumpConvertDump_givesTheSameJson)
{
    const TRun first = Cli({"dump", database});
    ASSERT_EQ(first.Code, ceOk) << first.Err;
    const std::string converted = dir.File("converted.otdb");
    ASSERT_EQ(Cli({"convert", database, converted}).Code, ceOk);
    const TRun second = Cli({"dump", converted});
    ASSERT_EQ(second.Code, ceOk) << second.Err;
    EXPECT_EQ(second.Out, first.Out);
    EXPECT_EQ(first.Out.front(), '{');
    EXPECT_NE(first.Out.find("\"tasks\":[{"), std::string::npos);
}

// The flags are given in the other order for the second file, so option order must not matter; the
// same seed must reproduce the fixture's file byte for byte.
TEST_F(CliTest, generate_sameSeedSameBytes_otherSeedOtherBytes)
{
    const std::string again = dir.File("again.otdb");
    const std::string other = dir.File("other.otdb");
    ASSERT_EQ(Cli({"generate", "--tasks", "150", "--seed", "5", again}).Code, ceOk);
    ASSERT_EQ(Cli({"generate", "--seed", "6", "--tasks", "150", other}).Code, ceOk);
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(database));
    EXPECT_NE(ReadFileBytes(other), ReadFileBytes(database));
}

TEST_F(CliTest, check_summarisesAGoodFile_andRefusesADamagedOne)
{
    const TRun good = Cli({"check", database});
    EXPECT_EQ(good.Code, ceOk);
    // The check summary names the format version and the task count.
    EXPECT_NE(good.Out.find("version 22"), std::string::npos);
    EXPECT_NE(good.Out.find("150 tasks"), std::string::npos);

    std::vector<std::uint8_t> bytes = ReadFileBytes(database);
    // Keeping only the first half of the file gives a truncated database.
    bytes.resize(bytes.size() / 2);
    const std::string damaged = dir.File("damaged.otdb");
    WriteFileBytes(damaged, bytes);
    // Both reading commands must fail with ceLoadFailed, print nothing on stdout, and name the
    // damaged file on stderr.
    for (const char* command : {"check", "dump"}) {
        const TRun bad = Cli({command, damaged});
        EXPECT_EQ(bad.Code, ceLoadFailed) << command;
        EXPECT_TRUE(bad.Out.empty()) << command;
        EXPECT_NE(bad.Err.find("damaged.otdb"), std::string::npos) << command;
    }
    // A path that does not exist fails the same way.
    EXPECT_EQ(Cli({"check", dir.File("missing.otdb")}).Code, ceLoadFailed);
}

TEST_F(CliTest, addAndDone_changeTheFile)
{
    // One argument holding two names, a whitespace-only line and a trailing CR; the count going
    // from 150 to 152 shows that only the two non-blank lines become tasks.
    const TRun added = Cli({"add", database, "--category", "Garden", "first\n   \nsecond\r\n"});
    ASSERT_EQ(added.Code, ceOk) << added.Err;
    EXPECT_NE(Cli({"check", database}).Out.find("152 tasks"), std::string::npos);
    const std::string listed = Cli({"list", database}).Out;
    // list prints tab-separated fields: name, category, then a status that is Created for new
    // tasks.
    EXPECT_NE(listed.find("first\tGarden\tCreated\t"), std::string::npos);
    EXPECT_NE(listed.find("second\tGarden\tCreated\t"), std::string::npos);

    // An unknown category and an identity that matches no task both give ceNotFound.
    EXPECT_EQ(Cli({"add", database, "--category", "No such", "x"}).Code, ceNotFound);
    EXPECT_EQ(Cli({"done", database, "{00000000-0000-4000-8000-000000000000}"}).Code, ceNotFound);
}

// Each undo takes the last edit off the journal; with none left (or after a compaction) it says
// so and changes nothing.
TEST_F(CliTest, undo_revertsTheJournalsEditsOneByOne_thenHasNothingToUndo)
{
    const std::string original = Cli({"dump", database}).Out;
    // The freshly generated database has no journal edits, so undo reports nothing to undo.
    const TRun empty = Cli({"undo", database});
    EXPECT_EQ(empty.Code, ceNotFound);
    EXPECT_NE(empty.Err.find("nothing to undo"), std::string::npos) << empty.Err;

    ASSERT_EQ(Cli({"add", database, "--category", "Garden", "first"}).Code, ceOk);
    const std::string afterFirst = Cli({"dump", database}).Out;
    ASSERT_EQ(Cli({"add", database, "--category", "Garden", "second"}).Code, ceOk);

    // After two adds, one undo must leave exactly the state after the first add and report one
    // edit left.
    const TRun once = Cli({"undo", database});
    ASSERT_EQ(once.Code, ceOk) << once.Err;
    EXPECT_EQ(once.Out, "undid the last edit; 1 edit(s) left to undo\n");
    EXPECT_EQ(Cli({"dump", database}).Out, afterFirst);
    ASSERT_EQ(Cli({"undo", database}).Code, ceOk);
    EXPECT_EQ(Cli({"dump", database}).Out, original);
    EXPECT_EQ(Cli({"undo", database}).Code, ceNotFound);

    ASSERT_EQ(Cli({"add", database, "--category", "Garden", "kept"}).Code, ceOk);
    // Converting the database onto itself drops the journal, so undo finds nothing while the added
    // task stays in the file.
    ASSERT_EQ(Cli({"convert", database, database}).Code, ceOk);
    EXPECT_EQ(Cli({"undo", database}).Code, ceNotFound);
    EXPECT_NE(Cli({"list", database}).Out.find("kept\tGarden"), std::string::npos);
}

TEST_F(CliTest, doneOnARecurringTask_leavesADoneCopyAndMovesTheTaskOn)
{
    std::string id;
    TDateTime dueBefore = 0;
    {
        // The model lives in its own block so that it is closed before the CLI command opens the
        // same file.
        TCliModel model;
        ASSERT_TRUE(model.Open(database, nullptr));
        ITMTaskManager& tasks = model.Facade().GetTaskManager();
        for (std::size_t i = 0; i < tasks.GetCount() && id.empty(); ++i) {
            ITMTask* task = tasks.GetTask(i);
            // Kind 5 is skipped because it is the once kind in the hand-written records; for any
            // other kind the matching rule is looked up in the task's own list.
            const ITMRecurrenceRule* rule = task->GetRecurrenceKind() == 5
                                                ? nullptr
                                                : task->GetRecurrenceRules().FindByKind(task->GetRecurrenceKind());
            // The first task whose rule has end kind 0 is taken, and its due date is saved for
            // comparison after done.
            if (rule != nullptr && rule->GetEndKind() == 0) {
                id = task->GetIDString();
                dueBefore = task->GetDueDate();
            }
        }
    }
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(Cli({"done", database, id}).Code, ceOk);

    TCliModel after;
    ASSERT_TRUE(after.Open(database, nullptr));
    ITMTaskManager& tasks = after.Facade().GetTaskManager();
    // done on a recurring task adds one task: a done copy appended at index 150 after the 150
    // originals, keeping the old due date, while the original stays open with a later due date.
    EXPECT_EQ(tasks.GetCount(), 151u);
    const ITMTask* moved = tasks.FindByID(id);
    ASSERT_NE(moved, nullptr);
    EXPECT_FALSE(moved->GetDone());
    EXPECT_GT(moved->GetDueDate(), dueBefore);
    const ITMTask* copy = tasks.GetTask(150);
    EXPECT_TRUE(copy->GetDone());
    EXPECT_EQ(copy->GetName(), moved->GetName());
    EXPECT_EQ(copy->GetDueDate(), dueBefore);
}

TEST_F(CliTest, writingCommands_leaveNoLockFileBesideTheirOutput)
{
    const std::string converted = dir.File("converted.otdb");
    // A convert followed by an add must leave exactly three files: the source, the converted copy
    // and that copy's journal.
    ASSERT_EQ(Cli({"convert", database, converted}).Code, ceOk);
    ASSERT_EQ(Cli({"add", converted, "--category", "Garden", "x"}).Code, ceOk);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The edit is in the journal beside the database; no lock file stays behind.
    EXPECT_EQ(names, (std::vector<std::string>{"converted.otdb", "converted.otdb.journal",
                                               std::filesystem::path(database).filename().string()}));
}

TEST_F(CliTest, wrongCommandLines_areUsageErrors)
{
    // The cases are: no command, an unknown command, dump without a file, a non-numeric --tasks,
    // generate without --tasks, and add with the category given without --category.
    for (const auto& args : std::vector<std::vector<std::string>>{{},
                                                                  {"frobnicate"},
                                                                  {"dump"},
                                                                  {"generate", "--tasks", "x", "out"},
                                                                  {"generate", "out"},
                                                                  {"add", database, "Garden", "x"}}) {
        const TRun run = Cli(args);
        EXPECT_EQ(run.Code, ceUsage);
        EXPECT_NE(run.Err.find("usage:"), std::string::npos);
    }
}

TEST_F(CliTest, writingCommands_refuseALockedDatabase_withExitCode3)
{
    // Bytes are taken before the lock so the final comparison shows that none of the refused
    // commands wrote anything.
    const std::vector<std::uint8_t> before = ReadFileBytes(database);
    {
        // The lock is held by this test process, so the separately started program sees it as held
        // by another instance and must exit with 3 for each writing command.
        TDatabaseLock heldByTheProgram(database);
        EXPECT_EQ(RunProgram("add '" + database + "' --category Garden 'x'"), 3);
        EXPECT_EQ(RunProgram("done '" + database + "' '{00000000-0000-4000-8000-000000000000}'"), 3);
        EXPECT_EQ(RunProgram("convert '" + database + "' '" + database + "'"), 3);
        EXPECT_EQ(RunProgram("generate --tasks 3 '" + database + "'"), 3);
        // In-process, the same refusal gives ceLocked and this exact message on stderr.
        const TRun locked = Cli({"add", database, "--category", "Garden", "x"});
        EXPECT_EQ(locked.Code, ceLocked);
        EXPECT_EQ(locked.Err, "orlotask-cli: The database \"" + database +
                                  "\" is in use by another running instance of the program. Close it and try again.\n");
        // Reading needs no lock.
        EXPECT_EQ(RunProgram("check '" + database + "'"), 0);
    }
    EXPECT_EQ(ReadFileBytes(database), before);
}

} // namespace
} // namespace orlo::test
