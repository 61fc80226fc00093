#include "shell/CommandLine.h"

#include <ostream>

#include "shell/ApplicationPaths.h"

namespace orlo {

extern const char* const OrlotaskManual;   // generated from OrlotaskManual.txt

TCommandLine TCommandLine::Parse(const std::vector<std::string>& arguments)
{
    TCommandLine result;
    bool optionsEnd = false;   // after "--" every argument is a file name
    for (const std::string& argument : arguments) {
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (argument == "--help" || argument == "-h")) {
            return {TAction::Help, {}, {}};
        } else if (!optionsEnd && argument == "--version") {
            return {TAction::Version, {}, {}};
        } else if (!optionsEnd && argument == "--paths") {
            return {TAction::Paths, {}, {}};
        } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
            return {TAction::Error, {}, "unknown option " + argument};
        } else if (!result.DatabaseFile.empty()) {
            return {TAction::Error, {}, "only one database file can be opened"};
        } else if (argument.empty()) {
            return {TAction::Error, {}, "an empty database file name"};
        } else {
            result.DatabaseFile = argument;
        }
    }
    return result;
}


int PrintAndEnd(const TCommandLine& commandLine, const TApplicationPaths& paths, std::ostream& out)
{
    switch (commandLine.Action) {
    case TCommandLine::TAction::Help:
        out << OrlotaskManual;
        break;
    case TCommandLine::TAction::Version:
        out << "orlotask " << ORLOTASK_VERSION << "\n";
        break;
    case TCommandLine::TAction::Paths:
        out << "root: " << paths.Root << "\n"
            << "data: " << paths.DataFolder << "\n"
            << "settings: " << paths.SettingsFolder << "\n"
            << "sound: " << paths.SoundFolder << "\n"
            << "help: " << paths.HelpFolder << "\n"
            << "tips: " << paths.TipsFile << "\n"
            << "database: " << paths.DatabaseFile << "\n";
        break;
    case TCommandLine::TAction::Run:
    case TCommandLine::TAction::Error:
        return CommandLineUsageExit;   // nothing to print: the caller runs or reports
    }
    return 0;
}

int PrintAndEnd(const TCommandLine& commandLine, std::ostream& out)
{
    return PrintAndEnd(commandLine, TApplicationPaths::Resolve(CurrentExecutablePath()), out);
}

} // namespace orlo
