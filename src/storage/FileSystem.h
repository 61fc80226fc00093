#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace orlo {

// The POSIX file operations that loading and saving use, behind an interface so that tests can
// make any one of them fail. Each returns what its POSIX namesake returns and sets errno.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, size_t count) = 0;
    virtual ssize_t Write(int fd, const void* buffer, size_t count) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    virtual int Stat(const std::string& path, struct stat* info) = 0;
    // The size of an open file, to read it in one piece. Layers that do not override it use
    // the real call.
    virtual int Fstat(int fd, struct stat* info);
    // Cuts an open file back to `length` bytes (a record cut short, an append that failed).
    virtual int Ftruncate(int fd, off_t length);
    // The first `size` bytes of an open regular file mapped read-only into memory, unmapped
    // when the last owner lets go; nullptr when the mapping cannot be made, and always in
    // layers that do not override it: the caller then reads the file instead.
    virtual std::shared_ptr<const std::uint8_t> MapForReading(int fd, std::size_t size);
};

class TPosixFileSystem final : public IFileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, size_t count) override;
    ssize_t Write(int fd, const void* buffer, size_t count) override;
    int Fsync(int fd) override;
    int Fchmod(int fd, mode_t mode) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int Stat(const std::string& path, struct stat* info) override;
    int Fstat(int fd, struct stat* info) override;
    int Ftruncate(int fd, off_t length) override;
    std::shared_ptr<const std::uint8_t> MapForReading(int fd, std::size_t size) override;
};

// The process-wide real file system.
IFileSystem& SystemFileSystem();

} // namespace orlo
