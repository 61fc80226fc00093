#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "storage/FileSystem.h"

namespace orlo {

// Exit codes of orlotask-cli.
enum TCliExit : int {
    ceOk = 0,
    ceLoadFailed = 1, // the database does not load, or cannot be written
    ceNotFound = 2, // an unknown category or task
    ceLocked = 3, // a running program holds the database
    ceUsage = 64, // the command line is wrong
};

// Runs one command of orlotask-cli (arguments without the program name); results go to
// `out`, reasons of failure to `err`. Returns the exit code. The database files are read and
// written through `fs` (the crash tests kill the command at each of its file operations).
// `keepModelsUntilExit`: the process ends right after the run, so the loaded database is not
// freed piece by piece (see TCliModels).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           IFileSystem& fs = SystemFileSystem(), bool keepModelsUntilExit = false);

} // namespace orlo
