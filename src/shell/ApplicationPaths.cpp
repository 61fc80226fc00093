#include "shell/ApplicationPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "model/core/TMProduct.h"

namespace orlo {
namespace fsys = std::filesystem;

namespace {

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

void FillSettingsFiles(TApplicationPaths& p, const std::string& exe)
{
    const fsys::path dsk(p.SettingsFolder);
    p.SettingsFile = (dsk / (exe + ".dsk")).string();
    p.ToolbarFile = (dsk / ("BarM" + exe + ".dsk")).string();
    p.StoreFile = (dsk / ("Store" + exe + ".dsk")).string();
    p.DockFile = (dsk / (exe + "_dock.dsk")).string();
    p.VersionFile = (dsk / "ver.dsk").string();
    p.PrintStyleFile = (dsk / "print_style.dsk").string();
    p.PrintFile = (dsk / "Print.dsk").string();
    p.HotKeyFile = (dsk / (exe + "_hotkey_pro.dsk")).string();
    p.HelpFile = (fsys::path(p.HelpFolder) / (std::string(ProductName) + ".chm")).string();
    p.TipsFile = (fsys::path(p.HelpFolder) / "tips.txt").string();
    p.DatabaseFile = (fsys::path(p.DataFolder) / "tm_date.dat").string();
}

// Help, tips and sounds from an installed program's share folder.
void UseSharedHelpAndSound(TApplicationPaths& p, const std::string& exe, const fsys::path& share)
{
    p.HelpFolder = (share / "Help").string();
    p.SoundFolder = (share / "Sound").string();
    p.SharedHelpAndSound = true;
    FillSettingsFiles(p, exe);
}

TApplicationPaths ForXdgFolders(const std::string& exe)
{
    const std::string userHome = EnvOr("HOME", ".");
    const fsys::path data = fsys::path(EnvOr("XDG_DATA_HOME", userHome + "/.local/share")) / ProductName;
    const fsys::path config = fsys::path(EnvOr("XDG_CONFIG_HOME", userHome + "/.config")) / ProductName;
    TApplicationPaths p;
    p.Root = data.string();
    p.DataFolder = (data / "Data").string();
    p.SoundFolder = (data / "Sound").string();
    p.HelpFolder = (data / "Help").string();
    p.SettingsFolder = config.string();
    FillSettingsFiles(p, exe);
    return p;
}

// Creates the folder and every missing parent owner-only; folders that exist keep their bits.
// Each one is made with mkdir's own mode, so none is ever visible to others, not even for the
// moment between a create and a chmod.
void CreateOwnerOnly(const std::string& folder)
{
    std::error_code error;
    if (fsys::is_directory(folder, error))
        return;
    const fsys::path target = fsys::absolute(folder);
    fsys::path partial;
    for (const fsys::path& part : target) {
        partial /= part;
        if (fsys::is_directory(partial, error))
            continue;
        if (::mkdir(partial.c_str(), 0700) == 0)
            ::chmod(partial.c_str(), 0700); // whatever the umask took away from the owner
        else if (errno != EEXIST)
            throw fsys::filesystem_error("cannot create the folder", partial,
                                         std::error_code(errno, std::generic_category()));
    }
    if (!fsys::is_directory(target, error))
        throw fsys::filesystem_error("not a folder", target, std::make_error_code(std::errc::not_a_directory));
}

// An empty file readable by its owner only; an existing one is left as it is.
void CreateOwnerOnlyFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

std::string CurrentExecutablePath()
{
    std::error_code error;
    const fsys::path self = fsys::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

TApplicationPaths TApplicationPaths::ForRoot(const std::string& root, const std::string& executableName)
{
    TApplicationPaths p;
    const fsys::path base = fsys::absolute(root);
    p.Root = base.string();
    p.DataFolder = (base / "Data").string();
    p.SettingsFolder = (base / "Dsk").string();
    p.SoundFolder = (base / "Sound").string();
    p.HelpFolder = (base / "Help").string();
    FillSettingsFiles(p, executableName);
    return p;
}

std::string TApplicationPaths::InstalledShareFolder(const std::string& executableFolder)
{
    // The relative path from the installed bin folder to the share folder comes from the build
    // (GNUInstallDirs); the Help folder marks a complete installation.
    const fsys::path share = fsys::path(executableFolder) / ORLOTASK_BIN_TO_SHARE;
    std::error_code error;
    if (executableFolder.empty() || !fsys::is_directory(share / "Help", error))
        return {};
    return fsys::weakly_canonical(share, error).string();
}

TApplicationPaths TApplicationPaths::Resolve(const std::string& executablePath)
{
    const fsys::path exe(executablePath);
    const std::string name = exe.stem().string().empty() ? "orlotask" : exe.stem().string();
    const fsys::path folder = exe.parent_path();
    const std::string share = InstalledShareFolder(folder.string());
    TApplicationPaths p;
    if (const char* home = std::getenv("ORLOTASK_HOME"); home && *home) {
        p = ForRoot(home, name);
        p.RootFromEnvironment = true;
    } else if (!share.empty())
        p = ForXdgFolders(name);
    else if (!folder.empty() && ::access(folder.c_str(), W_OK) == 0)
        return ForRoot(folder.string(), name);
    else
        return ForXdgFolders(name);
    if (!share.empty())
        UseSharedHelpAndSound(p, name, share);
    return p;
}

void TApplicationPaths::CreateFolders() const
{
    for (const std::string& folder : {DataFolder, SettingsFolder})
        CreateOwnerOnly(folder);
    if (SharedHelpAndSound)
        return; // read-only, shipped with the program
    for (const std::string& folder : {SoundFolder, HelpFolder})
        CreateOwnerOnly(folder);
    CreateOwnerOnlyFile(TipsFile);
}

} // namespace orlo
