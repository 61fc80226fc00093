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

} // namespace

bool OpenDatabase(TTMFacade& facade, TTMApplicationPropManager& options, const std::string& databaseFile)
{
    options.SetDatabaseName(databaseFile);
    options.SaveSettings();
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
    } catch (const std::exception&) {
        facade.GetServices().Prompt.Error(ReadError);
    }
    facade.SetStream(nullptr);
    return false;
}

} // namespace orlo
