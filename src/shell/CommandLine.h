#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace orlo {

// What the program was asked to do on its command line: run, optionally with a database file
// to open, or print something and end. Qt's own options (-platform, -style, ...) are left to Qt.
struct TCommandLine {
    enum class TAction { Run, Help, Version, Paths, Error };
    TAction Action = TAction::Run;
    std::string DatabaseFile; // Run: the database to open instead of the root's own; may be empty
    std::string Error; // Error: what is wrong, for the user

    static TCommandLine Parse(const std::vector<std::string>& arguments);
};

// Exit code of a wrong command line (as for orlotask-cli).
constexpr int CommandLineUsageExit = 64;

struct TApplicationPaths;

// Answers --help (the manual), --version and --paths (`paths`: every folder and file the
// program would use) on `out`; returns the exit code.
int PrintAndEnd(const TCommandLine& commandLine, const TApplicationPaths& paths, std::ostream& out);
// The same with the paths of this executable.
int PrintAndEnd(const TCommandLine& commandLine, std::ostream& out);

} // namespace orlo
