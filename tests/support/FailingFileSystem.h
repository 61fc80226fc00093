#pragma once

#include "storage/FileSystem.h"

namespace orlo::test {

// The real file system, except that the n-th counted operation (1-based) fails with `Error`:
// once, or that one and every later one; or, in KillProcess mode, the process is killed with
// SIGKILL just before that operation (a crash at that very point of a save). Unlink never
// fails: it is how a failed save cleans up, and a full or failing disk still removes files; it
// is counted in KillProcess mode only, where a crash may fall just before a removal.
class TFailingFileSystem final : public IFileSystem {
public:
    enum class TMode { Once, FromThenOn, KillProcess };

    int FailAt = 0; // 0: never
    TMode Mode = TMode::Once;
    int Error = 5; // EIO
    bool ShortWrites = false; // write at most one byte per call
    int Operations = 0;

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, size_t count) override;
    ssize_t Write(int fd, const void* buffer, size_t count) override;
    int Fsync(int fd) override;
    int Fchmod(int fd, mode_t mode) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int Stat(const std::string& path, struct stat* info) override;
    int Ftruncate(int fd, off_t length) override;

private:
    bool ShouldFail();
    TPosixFileSystem real_;
};

} // namespace orlo::test
