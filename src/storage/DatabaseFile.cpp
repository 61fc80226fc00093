#include "storage/DatabaseFile.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "model/fileformat/TMStream.h"
#include "storage/AtomicFile.h"

namespace orlo {

TDatabaseFile::TDatabaseFile(std::string path, TAccess access, IFileSystem& fs)
    : path_(std::move(path)), fs_(fs)
{
    if (access == TAccess::ReadWrite) {
        lock_ = std::make_unique<TDatabaseLock>(path_);
        RemoveLeftoverTemporaries();
    }
}

std::vector<std::uint8_t> TDatabaseFile::ReadAll()
{
    return ReadWholeFile(fs_, path_);
}

void TDatabaseFile::ReplaceAll(const std::vector<std::uint8_t>& bytes)
{
    if (!lock_)
        throw EStreamError("The database \"" + path_ + "\" is open read-only");
    WriteFileAtomically(fs_, path_, bytes);
}

bool TDatabaseFile::CreateEmpty(const std::string& path, IFileSystem& fs)
{
    const int fd = fs.Open(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw EStreamError("Cannot create \"" + path + "\": " + std::strerror(errno));
    }
    fs.Close(fd);
    return true;
}

void TDatabaseFile::RemoveLeftoverTemporaries() const
{
    namespace fsys = std::filesystem;
    const fsys::path target(path_);
    // Appended piece by piece, as in AtomicFile.cpp (a false -Wrestrict alarm of GCC 12).
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".tmp-";
    std::error_code error;
    const fsys::path folder = target.parent_path().empty() ? fsys::path(".") : target.parent_path();
    for (const auto& entry : fsys::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.is_regular_file(error))
            fs_.Unlink(entry.path().string());
    }
}

} // namespace orlo
