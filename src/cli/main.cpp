// orlotask-cli: inspect, check, convert and edit an Orlotask database from a terminal.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "storage/HugePageHeap.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ORLOTASK_CLI_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORLOTASK_CLI_LEAK_CHECK 1
#endif
#ifdef ORLOTASK_CLI_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The command is done once its output is out: what is left to free goes with the process,
// which the system reclaims at once, instead of piece by piece (a loaded database is many
// thousands of pieces). Output that could not be written fails the run.
[[noreturn]] void Finish(int code)
{
    std::cout.flush();
    std::cerr.flush();
    if (!std::cout && code == 0)
        code = 1;
    if (std::fflush(nullptr) != 0 && code == 0)
        code = 1;
#ifdef ORLOTASK_CLI_LEAK_CHECK
    // The exit below skips the leak check a sanitized build runs at exit; it runs here, so
    // that leaving the rest to the system hides no leak, and a leak fails the run with the
    // exit status that check gives it.
    constexpr int LeakExitStatus = 23;
    if (__lsan_do_recoverable_leak_check() != 0)
        code = LeakExitStatus;
#endif
    std::_Exit(code);
}

} // namespace

int main(int argc, char** argv)
{
    orlo::RestartWithHugePageHeap(argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    Finish(orlo::RunCli(args, std::cout, std::cerr, orlo::SystemFileSystem(), true));
}
