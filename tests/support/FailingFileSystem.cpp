/*
 * Wraps the POSIX file system for tests: each wrapped call first asks ShouldFail, and on a failing
 * count it returns -1 with errno set to Error instead of reaching the real call.
 */
#include "FailingFileSystem.h"

#include <csignal>
#include <cerrno>
#include <unistd.h>

namespace orlo::test {

// Operations counts every call that asks. With FailAt 3, Once fails only the third call,
// FromThenOn fails the third and every later one, and FailAt 0 fails none.
bool TFailingFileSystem::ShouldFail()
{
    ++Operations;
    if (Mode == TMode::KillProcess) {
        if (FailAt > 0 && Operations == FailAt)
            ::raise(SIGKILL);
        return false;
    }
    const bool fail = FailAt > 0 && (Mode == TMode::Once ? Operations == FailAt : Operations >= FailAt);
    if (fail)
        errno = Error;
    return fail;
}

int TFailingFileSystem::Open(const std::string& path, int flags, mode_t mode)
{
    return ShouldFail() ? -1 : real_.Open(path, flags, mode);
}

ssize_t TFailingFileSystem::Read(int fd, void* buffer, size_t count)
{
    return ShouldFail() ? -1 : real_.Read(fd, buffer, count);
}

ssize_t TFailingFileSystem::Write(int fd, const void* buffer, size_t count)
{
    if (ShouldFail())
        return -1;
    // With ShortWrites a call writes at most one byte, so the caller's loop over partial writes is
    // exercised.
    return real_.Write(fd, buffer, ShortWrites && count > 1 ? 1 : count);
}

int TFailingFileSystem::Fsync(int fd)
{
    return ShouldFail() ? -1 : real_.Fsync(fd);
}

int TFailingFileSystem::Fchmod(int fd, mode_t mode)
{
    return ShouldFail() ? -1 : real_.Fchmod(fd, mode);
}

int TFailingFileSystem::Close(int fd)
{
    // A failing close still releases the descriptor, as the system call does.
    if (ShouldFail()) {
        real_.Close(fd);
        errno = Error;
        return -1;
    }
    return real_.Close(fd);
}

int TFailingFileSystem::Rename(const std::string& from, const std::string& to)
{
    return ShouldFail() ? -1 : real_.Rename(from, to);
}

int TFailingFileSystem::Unlink(const std::string& path)
{
    // Counted only when staging a crash, so in the other modes a removal never shifts which call
    // FailAt picks.
    if (Mode == TMode::KillProcess)
        ShouldFail(); // a crash may fall just before a removal too
    return real_.Unlink(path);
}

int TFailingFileSystem::Stat(const std::string& path, struct stat* info)
{
    return ShouldFail() ? -1 : real_.Stat(path, info);
}

int TFailingFileSystem::Ftruncate(int fd, off_t length)
{
    return ShouldFail() ? -1 : real_.Ftruncate(fd, length);
}

} // namespace orlo::test
