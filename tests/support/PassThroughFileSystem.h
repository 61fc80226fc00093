#pragma once

#include <string>

#include "storage/FileSystem.h"

namespace orlo::test {

// The real file system behind the calls every layer must answer, for a test layer that changes
// one or two of them; the calls a layer may leave out keep the interface's own answers.
class TPassThroughFileSystem : public IFileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override { return real_.Open(path, flags, mode); }
    ssize_t Read(int fd, void* buffer, size_t count) override { return real_.Read(fd, buffer, count); }
    ssize_t Write(int fd, const void* buffer, size_t count) override { return real_.Write(fd, buffer, count); }
    int Fsync(int fd) override { return real_.Fsync(fd); }
    int Fchmod(int fd, mode_t mode) override { return real_.Fchmod(fd, mode); }
    int Close(int fd) override { return real_.Close(fd); }
    int Rename(const std::string& from, const std::string& to) override { return real_.Rename(from, to); }
    int Unlink(const std::string& path) override { return real_.Unlink(path); }
    int Stat(const std::string& path, struct stat* info) override { return real_.Stat(path, info); }

protected:
    TPosixFileSystem real_;
};

} // namespace orlo::test
