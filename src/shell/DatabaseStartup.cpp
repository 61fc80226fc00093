#include "shell/DatabaseStartup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "model/core/TMFacade.h"
#include "settings/TMApplicationPropManager.h"
#include "storage/DatabaseFile.h"

namespace orlo {
namespace {

constexpr const char* ReadError = "Error while reading file.";

void CreateDatabase(TTMFacade& facade, const std::string& databaseFile)
{
    if (!TDatabaseFile::CreateEmpty(databaseFile))
        return;
    try {
        facade.SetStream(std::make_unique<TDatabaseFile>(databaseFile, TDatabaseFile::TAccess::ReadWrite));
        facade.Save();
    } catch (const std::exception&) {
        // Opening below reports what is wrong with the file.
    }
    facade.SetStream(nullptr);
}

std::string FolderOf(const std::string& file)
{
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// A file or folder without any write permission bit is read-only by its owner's choice, also
// for root, whom access() would let write it anyway.
bool MayNotWritePath(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 || (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// An existing database that this user may not replace: the file itself is not writable, or
// its folder is not (a save writes a new file there and renames it over the old one).
bool MayNotWrite(const std::string& databaseFile)
{
    struct stat info {};
    if (::stat(databaseFile.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return MayNotWritePath(databaseFile) || MayNotWritePath(FolderOf(databaseFile));
}

// What a failed load tells the user after "Error while reading file.".
std::string LoadErrorDetails(const std::string& databaseFile, std::string reason)
{
    if (reason.empty())
        reason = "The file could not be read";
    if (reason.back() != '.')
        reason += '.';
    return reason + "\nFile: " + databaseFile +
           "\nThe file is left as it is and no database is open. Restore the file from a backup, or move it "
           "away and start the program again to begin with a new database.";
}

// Start-up cannot go on with this path: a folder where the database should be, or a data folder
// in which no database can be created. Empty when neither holds.
std::string UnusablePath(const std::string& databaseFile)
{
    namespace fsys = std::filesystem;
    std::error_code error;
    if (fsys::is_directory(databaseFile, error))
        return "The database path '" + databaseFile +
               "' is a folder, not a file.\nMove the folder away, or start the program with another "
               "database file, and try again.";
    if (!fsys::exists(databaseFile, error) && MayNotWritePath(FolderOf(databaseFile)))
        return "The data folder '" + FolderOf(databaseFile) +
               "' cannot be written, so no database can be created in it.\nGive yourself write permission "
               "on the folder and start the program again.";
    return {};
}

} // namespace

bool OpenDatabase(TTMFacade& facade, TTMApplicationPropManager& options, const std::string& databaseFile)
{
    options.SetDatabaseName(databaseFile);
    options.SaveSettings();
    facade.SetLoadErrorDetails(
        [databaseFile](const std::string& reason) { return LoadErrorDetails(databaseFile, reason); });
    if (const std::string unusable = UnusablePath(databaseFile); !unusable.empty()) {
        facade.GetServices().Prompt.Error(unusable);
        facade.SetStream(nullptr);
        return false;
    }
    try {
        if (MayNotWrite(databaseFile)) {
            facade.SetStream(std::make_unique<TDatabaseFile>(databaseFile, TDatabaseFile::TAccess::ReadOnly));
            facade.GetServices().Prompt.Information(
                "You may not write the database '" + databaseFile +
                "'.\nIt is opened read-only: you can look at your tasks, but not change them, and the file "
                "is left as it is.\nTo work with it, give yourself write permission on the file and its folder "
                "and start the program again.");
            return true;
        }
        CreateDatabase(facade, databaseFile);
        facade.SetStream(std::make_unique<TDatabaseFile>(databaseFile, TDatabaseFile::TAccess::ReadWrite));
        return true;
    } catch (const EDatabaseLocked& locked) {
        facade.GetServices().Prompt.Error(locked.what());
    } catch (const std::exception& error) {
        facade.GetServices().Prompt.Error(std::string(ReadError) + "\n" + LoadErrorDetails(databaseFile, error.what()));
    }
    facade.SetStream(nullptr);
    return false;
}

} // namespace orlo
