#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace orlo {

// Bytes made in a copy of this process (fork): the copy sees memory exactly as it was when it
// was made, with its pages shared copy-on-write, so a large model can be serialised there while
// this process goes on changing its own. The caller pays for the fork alone (the page tables),
// not for the serialising; the bytes come back through an anonymous memory file.
//
// Only the forking thread exists in the copy: `produce` must not need other threads or locks
// they may hold (the model's own code and the C library's allocator are fine, Qt is not). The
// copy ends with _exit, so no destructor or exit handler of this process runs there.
class TProcessSnapshot {
public:
    using TProducer = std::function<std::vector<std::uint8_t>()>;

    // Makes the copy, which calls `produce` and hands back what it returned. Throws
    // std::system_error when the memory file or the copy could not be made: the caller then
    // produces the bytes itself.
    static TProcessSnapshot Start(const TProducer& produce);

    TProcessSnapshot(TProcessSnapshot&& other) noexcept;
    TProcessSnapshot& operator=(TProcessSnapshot&&) = delete;
    TProcessSnapshot(const TProcessSnapshot&) = delete;
    TProcessSnapshot& operator=(const TProcessSnapshot&) = delete;
    // A copy still running is ended (SIGKILL) and reaped.
    ~TProcessSnapshot();

    // Waits (on any thread) for the copy to end and returns its bytes. Throws std::runtime_error
    // saying why when it failed: `produce` threw, the copy crashed or was killed, the bytes did
    // not fit in memory, or it ran longer than `limit` (it is then killed: a copy that never ends
    // would otherwise hold up every later save).
    std::vector<std::uint8_t> Wait(std::chrono::milliseconds limit = std::chrono::minutes(2));

private:
    TProcessSnapshot(pid_t child, int memoryFile) : child_(child), memoryFile_(memoryFile) {}
    void Kill();

    pid_t child_ = -1;
    int memoryFile_ = -1;
};

} // namespace orlo
