#include "storage/ProcessSnapshot.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace orlo {
namespace {

// How the copy ends, as its exit status.
enum TExit : int { ExitDone = 0, ExitProduceFailed = 70, ExitNoRoom = 71, ExitOrphan = 72 };

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

[[noreturn]] void RunCopy(int memoryFile, pid_t parent, const TProcessSnapshot::TProducer& produce)
{
    // The copy must not outlive the program, and ignores the signals that end or notify the
    // program: a handler would report to an event loop the copy does not run, and a signal sent
    // to the whole process group (Ctrl+C, a session ending) must not fail the compaction the
    // program is about to wait for. The program itself ends the copy (SIGKILL) when it must.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(ExitOrphan);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2})
        ::signal(signal, SIG_IGN);
    int status = ExitDone;
    try {
        if (!WriteAll(memoryFile, produce()))
            status = ExitNoRoom;
    } catch (const std::bad_alloc&) {
        status = ExitNoRoom;
    } catch (...) {
        status = ExitProduceFailed;
    }
    ::_exit(status);
}

std::string Failure(int status)
{
    if (WIFEXITED(status)) {
        switch (WEXITSTATUS(status)) {
        case ExitNoRoom:
            return "there was not enough memory to serialise the database";
        case ExitProduceFailed:
            return "the database could not be serialised";
        default:
            return "the process serialising the database failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
        }
    }
    if (WIFSIGNALED(status))
        return std::string("the process serialising the database was ended by signal ")
            .append(std::to_string(WTERMSIG(status)));
    return "the process serialising the database failed";
}

// Waits for the child to end, at most `limit` when the kernel can say so (a pidfd); true when
// it has ended.
bool AwaitEnd(pid_t child, std::chrono::milliseconds limit)
{
    // Through syscall: the C library's own header for it lacks C linkage in this release.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (pidfd < 0)
        return true; // an old kernel: the caller waits without a limit
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ended = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{pidfd, POLLIN, 0};
        const int ready =
            ::poll(&entry, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        ended = ready != 0;
        break;
    }
    ::close(pidfd);
    return ended;
}

std::vector<std::uint8_t> ReadAll(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw std::system_error(errno, std::generic_category(), "reading the serialised database");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw std::system_error(got < 0 ? errno : EIO, std::generic_category(), "reading the serialised database");
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

} // namespace

TProcessSnapshot TProcessSnapshot::Start(const TProducer& produce)
{
    const int memoryFile = ::memfd_create("orlotask-snapshot", MFD_CLOEXEC);
    if (memoryFile < 0)
        throw std::system_error(errno, std::generic_category(), "creating a memory file");
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(memoryFile);
        throw std::system_error(error, std::generic_category(), "copying the process");
    }
    if (child == 0)
        RunCopy(memoryFile, parent, produce);
    return TProcessSnapshot(child, memoryFile);
}

TProcessSnapshot::TProcessSnapshot(TProcessSnapshot&& other) noexcept
    : child_(std::exchange(other.child_, -1)), memoryFile_(std::exchange(other.memoryFile_, -1))
{}

TProcessSnapshot::~TProcessSnapshot()
{
    Kill();
    if (memoryFile_ >= 0)
        ::close(memoryFile_);
}

void TProcessSnapshot::Kill()
{
    if (child_ <= 0)
        return;
    ::kill(child_, SIGKILL);
    while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
}

std::vector<std::uint8_t> TProcessSnapshot::Wait(std::chrono::milliseconds limit)
{
    if (child_ <= 0)
        throw std::runtime_error("the process serialising the database has already ended");
    if (!AwaitEnd(child_, limit)) {
        Kill();
        throw std::runtime_error("serialising the database took too long");
    }
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0) {
        if (errno != EINTR) {
            const int error = errno;
            child_ = -1;
            throw std::system_error(error, std::generic_category(), "waiting for the database to be serialised");
        }
    }
    child_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != ExitDone)
        throw std::runtime_error(Failure(status));
    return ReadAll(memoryFile_);
}

} // namespace orlo
