#pragma once

#include <stdexcept>
#include <string>

namespace orlo {

// The database is held by another running program (or another copy of this one).
class EDatabaseLocked : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps other writers away from a database for as long as the object lives: an exclusive
// flock on a lock file beside the database ("<database>.lock"), removed again when the lock is
// released. The kernel drops the lock when its process dies, so a killed holder leaves at most
// an unlocked file that the next holder takes over, never a stale lock.
class TDatabaseLock {
public:
    // Throws EDatabaseLocked when another holder has it, std::runtime_error when the lock file
    // cannot be created.
    explicit TDatabaseLock(const std::string& databasePath);
    ~TDatabaseLock();
    TDatabaseLock(const TDatabaseLock&) = delete;
    TDatabaseLock& operator=(const TDatabaseLock&) = delete;

    static std::string LockFileFor(const std::string& databasePath);

private:
    std::string lockPath_;
    int fd_ = -1;
};

} // namespace orlo
