#pragma once

#include <string>

namespace orlo {

// Every folder and settings file of one application root. The root is, in this order: the
// environment variable ORLOTASK_HOME; the executable's folder when it is writable (a portable
// copy); else the XDG locations (data in ~/.local/share/Orlotask, settings in
// ~/.config/Orlotask).
struct TApplicationPaths {
    std::string Root;             // identifies the instance ("one instance per root")
    std::string DataFolder;       // the database
    std::string SettingsFolder;   // every settings file
    std::string SoundFolder;
    std::string HelpFolder;
    std::string SettingsFile;
    std::string ToolbarFile;
    std::string StoreFile;
    std::string DockFile;
    std::string VersionFile;
    std::string PrintStyleFile;
    std::string HotKeyFile;
    std::string HelpFile;
    std::string TipsFile;
    std::string DatabaseFile;

    static TApplicationPaths Resolve(const std::string& executablePath);
    static TApplicationPaths ForRoot(const std::string& root, const std::string& executableName);

    // Creates the data, settings, sound and help folders (owner-only) and an empty tips file.
    // Throws std::filesystem::filesystem_error when a folder cannot be created.
    void CreateFolders() const;
};

std::string CurrentExecutablePath();

} // namespace orlo
