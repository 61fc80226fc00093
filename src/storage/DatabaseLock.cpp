#include "storage/DatabaseLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orlo {

std::string TDatabaseLock::LockFileFor(const std::string& databasePath)
{
    return databasePath + ".lock";
}

TDatabaseLock::TDatabaseLock(const std::string& databasePath)
{
    const std::string lockPath = LockFileFor(databasePath);
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw std::runtime_error("Cannot create the lock file \"" + lockPath + "\": " + std::strerror(errno));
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
        throw std::runtime_error("Cannot lock \"" + lockPath + "\": " + std::strerror(error));
    }
}

TDatabaseLock::~TDatabaseLock()
{
    // Closing the descriptor releases the lock. The file stays: removing it would let a
    // second process lock a new file while a third still waits on the old one.
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace orlo
