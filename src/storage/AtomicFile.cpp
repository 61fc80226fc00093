#include "storage/AtomicFile.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "model/fileformat/TMStream.h"

namespace orlo {
namespace {

[[noreturn]] void Fail(const std::string& step, const std::string& path, int error)
{
    throw EStreamError("Cannot " + step + " \"" + path + "\": " + std::strerror(error));
}

// Fails with the error of the step that failed, after closing the descriptor.
[[noreturn]] void FailClosing(IFileSystem& fs, int fd, const std::string& step, const std::string& path)
{
    const int error = errno;
    fs.Close(fd);
    Fail(step, path, error);
}

std::string TemporaryName(const std::string& path)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    const std::filesystem::path target(path);
    const std::string suffix = std::to_string(random() % 1000000000u);
    // Appended piece by piece: GCC 12 falsely reports an overlapping copy (-Wrestrict) inside
    // the standard library for "." + std::string in an optimised build.
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp-";
    name += suffix;
    return (target.parent_path() / name).string();
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

void WriteAll(IFileSystem& fs, int fd, const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = fs.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            Fail("write", path, errno);
        if (n == 0)
            Fail("write", path, ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

std::string WriteTemporaryBeside(IFileSystem& fs, const std::string& path, const std::vector<std::uint8_t>& bytes,
                                 mode_t newFileMode)
{
    struct stat info {};
    const mode_t mode = fs.Stat(path, &info) == 0 ? (info.st_mode & 07777) : newFileMode;

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = TemporaryName(path);
        fd = fs.Open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno != EEXIST)
            Fail("create a temporary file beside", path, errno);
    }
    if (fd < 0)
        Fail("create a temporary file beside", path, EEXIST);

    try {
        WriteAll(fs, fd, bytes, path);
        if (fs.Fchmod(fd, mode) != 0)
            Fail("set the permissions of", path, errno);
        // A failed flush means the data may never reach the disk: the save has failed.
        if (fs.Fsync(fd) != 0)
            Fail("flush", path, errno);
    } catch (...) {
        fs.Close(fd);
        fs.Unlink(temporary);
        throw;
    }
    if (fs.Close(fd) != 0) {
        const int error = errno;
        fs.Unlink(temporary);
        Fail("close", path, error);
    }
    return temporary;
}

void ReplaceWithTemporary(IFileSystem& fs, const std::string& temporary, const std::string& path)
{
    if (fs.Rename(temporary, path) != 0) {
        const int error = errno;
        fs.Unlink(temporary);
        Fail("replace", path, error);
    }
    SyncFolderOf(fs, path);
}

void SyncFolderOf(IFileSystem& fs, const std::string& path)
{
    // A rename, a new file or a removal must reach the disk too.
    const std::string folder = FolderOf(path);
    const int dirFd = fs.Open(folder, O_RDONLY | O_DIRECTORY, 0);
    if (dirFd < 0)
        Fail("open the folder of", path, errno);
    const int synced = fs.Fsync(dirFd);
    const int error = errno;
    fs.Close(dirFd);
    if (synced != 0)
        Fail("flush the folder of", path, error);
}

void WriteFileAtomically(IFileSystem& fs, const std::string& path, const std::vector<std::uint8_t>& bytes,
                         mode_t newFileMode)
{
    ReplaceWithTemporary(fs, WriteTemporaryBeside(fs, path, bytes, newFileMode), path);
}

namespace {

// The rest of ReadWholeFile, on the file opened and examined: closes it.
std::vector<std::uint8_t> ReadOpenFile(IFileSystem& fs, int fd, const struct stat& info, const std::string& path)
{
    // One buffer of the file's size, filled by one read. The size is only a hint: a file that
    // grows meanwhile, or one that reports no size (a pipe, a /proc file), is read on to its end.
    std::vector<std::uint8_t> bytes(S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::size_t>(info.st_size)
                                                                              : 0);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // Full: a small read tells the end from more data without growing the buffer.
            std::uint8_t probe[1 << 12];
            const ssize_t n = fs.Read(fd, probe, sizeof probe);
            if (n < 0)
                FailClosing(fs, fd, "read", path);
            if (n == 0)
                break;
            bytes.insert(bytes.end(), probe, probe + n);
            bytes.resize(bytes.size() + bytes.size() / 2);
            done += static_cast<std::size_t>(n);
            continue;
        }
        const ssize_t n = fs.Read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            FailClosing(fs, fd, "read", path);
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    fs.Close(fd);
    return bytes;
}

// The file at `path` opened for reading and examined; throws EStreamError.
int OpenExamined(IFileSystem& fs, const std::string& path, struct stat& info)
{
    const int fd = fs.Open(path, O_RDONLY, 0);
    if (fd < 0)
        Fail("open", path, errno);
    if (fs.Fstat(fd, &info) != 0)
        FailClosing(fs, fd, "examine", path);
    return fd;
}

} // namespace

std::vector<std::uint8_t> ReadWholeFile(IFileSystem& fs, const std::string& path)
{
    struct stat info {};
    const int fd = OpenExamined(fs, path, info);
    return ReadOpenFile(fs, fd, info, path);
}

TLoadedBytes ReadWholeFileForLoad(IFileSystem& fs, const std::string& path)
{
    struct stat info {};
    const int fd = OpenExamined(fs, path, info);
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        if (std::shared_ptr<const std::uint8_t> mapped = fs.MapForReading(fd, size)) {
            fs.Close(fd);
            const std::uint8_t* data = mapped.get();
            return TLoadedBytes(std::move(mapped), data, size);
        }
    }
    return TLoadedBytes(ReadOpenFile(fs, fd, info, path));
}

} // namespace orlo
