/*
 * Tests the command-line parser and the printing of its results. Parse turns the argument list
 * into an action, a database file and an error text, and each parameter case checks all three,
 * with the error empty exactly when the action is not Error. PrintAndEnd then writes the manual,
 * the version or the path list for a parsed action to the given stream and returns an exit code; a
 * Run action prints nothing and gives CommandLineUsageExit.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "shell/ApplicationPaths.h"
#include "shell/CommandLine.h"

using namespace orlo;
using TAction = TCommandLine::TAction;

namespace {

struct TParseCase {
    // Name becomes the generated test's name, so it has to be a unique identifier.
    const char* Name;
    std::vector<std::string> Arguments;
    TAction Action;
    std::string DatabaseFile;
};

class CommandLineParse : public testing::TestWithParam<TParseCase> {};

} // namespace

TEST_P(CommandLineParse, givesTheActionAndTheDatabase)
{
    const TParseCase& c = GetParam();
    const TCommandLine parsed = TCommandLine::Parse(c.Arguments);
    EXPECT_EQ(parsed.Action, c.Action);
    EXPECT_EQ(parsed.DatabaseFile, c.DatabaseFile);
    EXPECT_EQ(parsed.Error.empty(), c.Action != TAction::Error) << parsed.Error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    testing::Values(TParseCase{"nothing", {}, TAction::Run, ""},
                    TParseCase{"aDatabase", {"/home/u/plans.otdb"}, TAction::Run, "/home/u/plans.otdb"},
                    TParseCase{"help", {"--help"}, TAction::Help, ""},
                    TParseCase{"shortHelpAfterAFile", {"a.otdb", "-h"}, TAction::Help, ""},
                    TParseCase{"version", {"--version"}, TAction::Version, ""},
                    TParseCase{"paths", {"--paths"}, TAction::Paths, ""},
                    TParseCase{"aFileNamedLikeAnOptionAfterTheEnd", {"--", "-odd.otdb"}, TAction::Run, "-odd.otdb"},
                    TParseCase{"qtsOwnOptionsAreLeftToQt",
                               {"-platform", "offscreen", "--style=Fusion", "-reverse", "a.otdb"},
                               TAction::Run,
                               "a.otdb"},
                    TParseCase{"unknownOption", {"--open"}, TAction::Error, ""},
                    TParseCase{"twoDatabases", {"a.otdb", "b.otdb"}, TAction::Error, ""},
                    TParseCase{"emptyName", {""}, TAction::Error, ""}),
    [](const testing::TestParamInfo<TParseCase>& testCase) { return std::string(testCase.param.Name); });

TEST(CommandLineOutput, printsTheManualTheVersionAndEveryPath)
{
    // Every printed path is built from the root, as the help, tips and database lines below show.
    const TApplicationPaths paths = TApplicationPaths::ForRoot("/tmp/root", "orlotask");
    std::ostringstream help, version, where, run;
    EXPECT_EQ(PrintAndEnd({TAction::Help, {}, {}}, paths, help), 0);
    EXPECT_NE(help.str().find("SYNOPSIS"), std::string::npos);
    EXPECT_NE(help.str().find("--paths"), std::string::npos);
    EXPECT_EQ(PrintAndEnd({TAction::Version, {}, {}}, paths, version), 0);
    EXPECT_EQ(version.str(), std::string("orlotask ") + ORLOTASK_VERSION + "\n");
    EXPECT_EQ(PrintAndEnd({TAction::Paths, {}, {}}, paths, where), 0);
    for (const char* line : {"root: /tmp/root\n", "help: /tmp/root/Help\n", "tips: /tmp/root/Help/tips.txt\n",
                             "database: /tmp/root/Data/tm_date.dat\n"})
        EXPECT_NE(where.str().find(line), std::string::npos) << line;
    // A Run action has nothing to print, so PrintAndEnd returns CommandLineUsageExit and writes
    // nothing.
    EXPECT_EQ(PrintAndEnd({TAction::Run, {}, {}}, paths, run), CommandLineUsageExit);
    EXPECT_TRUE(run.str().empty());
}
