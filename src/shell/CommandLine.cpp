/*
 * Turns the program's arguments into one action: run, optionally with one database file, or print
 * help, version or paths, or report an error. Qt's own options are skipped together with their
 * values, so QApplication can take them, and "--" ends option parsing. PrintAndEnd then prints the
 * manual, the version or the resolved paths and returns 0, or returns CommandLineUsageExit for Run
 * and Error so that the caller goes on.
 */
#include "shell/CommandLine.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#include "shell/ApplicationPaths.h"

namespace orlo {

extern const char* const OrlotaskManual; // generated from OrlotaskManual.txt

namespace {

// The options QApplication takes for itself (with one dash or two); they are passed through.
constexpr std::array<std::string_view, 14> QtOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name",          "title"};
constexpr std::array<std::string_view, 5> QtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// How many arguments a Qt option at `argument` spans (0: it is none of Qt's).
std::size_t QtOptionLength(const std::string& argument)
{
    std::string_view name(argument);
    // Strips one or two dashes; the caller has already checked the leading dash.
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    // The part before any '=': "--style=fusion" gives "style", and "-sync" gives "sync".
    const std::string_view bare = name.substr(0, name.find('='));
    // A flag matches only without a value, while qmljsdebugger counts only with its value attached
    // by '='.
    if (std::find(QtFlags.begin(), QtFlags.end(), name) != QtFlags.end() || name.starts_with("qmljsdebugger="))
        return 1;
    if (std::find(QtOptionsWithValue.begin(), QtOptionsWithValue.end(), bare) != QtOptionsWithValue.end())
        return bare.size() == name.size() ? 2 : 1; // "-style X" or "-style=X"
    return 0;
}

} // namespace

TCommandLine TCommandLine::Parse(const std::vector<std::string>& arguments)
{
    TCommandLine result;
    bool optionsEnd = false; // after "--" every argument is a file name
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnd && argument.size() > 1 && argument[0] == '-' && QtOptionLength(argument) > 0) {
            // Skips the option and, when its value is separate, the next argument too: "-style
            // fusion" spans 2, so i moves one extra. A trailing "-style" with no value simply ends
            // the loop.
            i += QtOptionLength(argument) - 1;
        } else if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (argument == "--help" || argument == "-h")) {
            // Help, version and paths end parsing at once, so later arguments, even unknown
            // options, are never checked.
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
        return CommandLineUsageExit; // nothing to print: the caller runs or reports
    }
    return 0;
}

int PrintAndEnd(const TCommandLine& commandLine, std::ostream& out)
{
    // Resolves the paths from the running executable's location before printing.
    return PrintAndEnd(commandLine, TApplicationPaths::Resolve(CurrentExecutablePath()), out);
}

} // namespace orlo
