#include "storage/FileSystem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace orlo {

int TPosixFileSystem::Open(const std::string& path, int flags, mode_t mode)
{
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t TPosixFileSystem::Read(int fd, void* buffer, size_t count)
{
    ssize_t n;
    do
        n = ::read(fd, buffer, count);
    while (n < 0 && errno == EINTR);
    return n;
}

ssize_t TPosixFileSystem::Write(int fd, const void* buffer, size_t count)
{
    ssize_t n;
    do
        n = ::write(fd, buffer, count);
    while (n < 0 && errno == EINTR);
    return n;
}

int TPosixFileSystem::Fsync(int fd)
{
    return ::fsync(fd);
}

int TPosixFileSystem::Fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int TPosixFileSystem::Close(int fd)
{
    return ::close(fd);
}

int TPosixFileSystem::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str());
}

int TPosixFileSystem::Unlink(const std::string& path)
{
    return ::unlink(path.c_str());
}

int TPosixFileSystem::Stat(const std::string& path, struct stat* info)
{
    return ::stat(path.c_str(), info);
}

int IFileSystem::Fstat(int fd, struct stat* info)
{
    return ::fstat(fd, info);
}

int TPosixFileSystem::Fstat(int fd, struct stat* info)
{
    return ::fstat(fd, info);
}

int IFileSystem::Ftruncate(int fd, off_t length)
{
    return ::ftruncate(fd, length);
}

std::shared_ptr<const std::uint8_t> IFileSystem::MapForReading(int /*fd*/, std::size_t /*size*/)
{
    return nullptr;
}

std::shared_ptr<const std::uint8_t> TPosixFileSystem::MapForReading(int fd, std::size_t size)
{
    if (size == 0)
        return nullptr;
    // Private and read-only: the pages of the page cache are mapped, none is copied or
    // zero-filled. All of them at once (populate): the reader goes through every byte, and
    // one call costs less than a fault per page. Nothing changes the file in place (a save
    // writes another file and renames it over this one), so the bytes stay as they are.
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (at == MAP_FAILED)
        return nullptr;
    return std::shared_ptr<const std::uint8_t>(static_cast<const std::uint8_t*>(at), [size](const std::uint8_t* bytes) {
        ::munmap(const_cast<std::uint8_t*>(bytes), size);
    });
}

int TPosixFileSystem::Ftruncate(int fd, off_t length)
{
    int result;
    do
        result = ::ftruncate(fd, length);
    while (result != 0 && errno == EINTR);
    return result;
}

IFileSystem& SystemFileSystem()
{
    static TPosixFileSystem instance;
    return instance;
}

} // namespace orlo
