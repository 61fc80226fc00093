#pragma once

#include <string>

namespace orlo {

// Every folder and settings file of one application root. The root is, in this order: the
// environment variable ORLOTASK_HOME; for an installed program (its share folder lies beside
// its bin folder) the XDG locations; the executable's folder when it is writable (a portable
// copy); else the XDG locations (data in ~/.local/share/Orlotask, settings in
// ~/.config/Orlotask). An installed program takes its help, tips and sounds from its share
// folder, whatever the root.
struct TApplicationPaths {
    std::string Root; // identifies the instance ("one instance per root")
    std::string DataFolder; // the database
    std::string SettingsFolder; // every settings file
    std::string SoundFolder;
    std::string HelpFolder;
    std::string SettingsFile;
    std::string ToolbarFile;
    std::string StoreFile;
    std::string DockFile;
    std::string VersionFile;
    std::string PrintStyleFile;
    std::string PrintFile; // the printer's page settings
    std::string HotKeyFile;
    std::string HelpFile;
    std::string TipsFile;
    std::string DatabaseFile;
    // True when the help and sound folders are the installed, read-only share folder's.
    bool SharedHelpAndSound = false;
    // True when ORLOTASK_HOME named the root: what the program starts with must name it again.
    bool RootFromEnvironment = false;

    static TApplicationPaths Resolve(const std::string& executablePath);
    static TApplicationPaths ForRoot(const std::string& root, const std::string& executableName);
    // The installed share folder of a program in `executableFolder` (bin/../share/orlotask),
    // or empty when there is none: the program is not installed.
    static std::string InstalledShareFolder(const std::string& executableFolder);

    // Creates the data and settings folders (owner-only) and, unless they are the installed
    // share folder's, the sound and help folders and an empty tips file.
    // Throws std::filesystem::filesystem_error when a folder cannot be created.
    void CreateFolders() const;
};

std::string CurrentExecutablePath();

} // namespace orlo
