#include "storage/DatabaseLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orlo {

std::string TDatabaseLock::LockFileFor(const std::string& databasePath)
{
    return databasePath + ".lock";
}

namespace {

// True when `fd` is still the file at `path`: a holder that released the lock in the meantime
// removed (and perhaps a newer holder re-created) the file we opened.
bool IsStillThere(int fd, const std::string& path)
{
    struct stat opened {};
    struct stat current {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &current) == 0 && opened.st_dev == current.st_dev &&
           opened.st_ino == current.st_ino;
}

} // namespace

TDatabaseLock::TDatabaseLock(const std::string& databasePath) : lockPath_(LockFileFor(databasePath))
{
    for (;;) {
        fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw std::runtime_error("Cannot create the lock file \"" + lockPath_ + "\": " + std::strerror(errno));
        int locked;
        do
            locked = ::flock(fd_, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            if (error == EWOULDBLOCK)
                throw EDatabaseLocked("The database \"" + databasePath +
                                      "\" is in use by another running instance of the program.");
            throw std::runtime_error("Cannot lock \"" + lockPath_ + "\": " + std::strerror(error));
        }
        if (IsStillThere(fd_, lockPath_))
            return;
        ::close(fd_); // we locked a file its last holder had removed: take the current one
        fd_ = -1;
    }
}

TDatabaseLock::~TDatabaseLock()
{
    // Removed while still locked, so no one can take a lock on it that the next holder would
    // not see; a process that opened it just before checks after locking that it is still there.
    if (fd_ >= 0) {
        ::unlink(lockPath_.c_str());
        ::close(fd_);
    }
}

} // namespace orlo
