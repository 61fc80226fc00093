// Bytes made in a forked copy of the process: the copy sees memory as it was when it was made,
// whatever this process changes meanwhile, and every way the copy can fail comes back as an
// error with a reason, never as bytes.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>

#include "storage/ProcessSnapshot.h"

using namespace orlo;
using Bytes = std::vector<std::uint8_t>;

namespace {

TEST(ProcessSnapshotTest, CopySeesMemoryAsItWasWhenMade)
{
    // Large enough to span many pages, changed right after the copy was made and before the
    // copy reads it: the copy waits on a pipe until this process has changed it.
    Bytes model(4 * 1024 * 1024);
    std::iota(model.begin(), model.end(), std::uint8_t{0});
    const Bytes before = model;
    int changed[2] = {-1, -1};
    ASSERT_EQ(::pipe(changed), 0);
    TProcessSnapshot snapshot = TProcessSnapshot::Start([&model, &changed] {
        ::close(changed[1]); // so that the read ends should this process end first
        char byte = 0;
        while (::read(changed[0], &byte, 1) < 0 && errno == EINTR) {
        }
        return model;
    });
    std::fill(model.begin(), model.end(), std::uint8_t{0xAA});
    model.resize(10);
    EXPECT_EQ(::write(changed[1], "c", 1), 1);
    EXPECT_EQ(snapshot.Wait(), before);
    ::close(changed[0]);
    ::close(changed[1]);
}

TEST(ProcessSnapshotTest, SignalsSentToTheProcessGroupDoNotEndTheCopy)
{
    TProcessSnapshot snapshot = TProcessSnapshot::Start([] {
        ::kill(::getpid(), SIGINT);
        ::kill(::getpid(), SIGTERM);
        ::kill(::getpid(), SIGHUP);
        return Bytes{1, 2, 3};
    });
    EXPECT_EQ(snapshot.Wait(), (Bytes{1, 2, 3}));
}

TEST(ProcessSnapshotTest, EmptyBytesComeBackEmpty)
{
    TProcessSnapshot snapshot = TProcessSnapshot::Start([] { return Bytes{}; });
    EXPECT_TRUE(snapshot.Wait().empty());
}

struct TFailureCase {
    const char* Name;
    TProcessSnapshot::TProducer Produce;
    const char* Reason;
};

class ProcessSnapshotFailureTest : public testing::TestWithParam<TFailureCase> {};

TEST_P(ProcessSnapshotFailureTest, FailureIsReportedWithItsReason)
{
    TProcessSnapshot snapshot = TProcessSnapshot::Start(GetParam().Produce);
    try {
        snapshot.Wait();
        FAIL() << "bytes came back from a copy that failed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().Reason), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ProcessSnapshotFailureTest,
    testing::Values(TFailureCase{"Throws", []() -> Bytes { throw std::runtime_error("damaged"); },
                                 "could not be serialised"},
                    TFailureCase{"OutOfMemory", []() -> Bytes { throw std::bad_alloc(); }, "not enough memory"},
                    TFailureCase{"Killed",
                                 []() -> Bytes {
                                     ::raise(SIGKILL);
                                     return {};
                                 },
                                 "ended by signal 9"}),
    [](const testing::TestParamInfo<TFailureCase>& param) { return std::string(param.param.Name); });

TEST(ProcessSnapshotTest, CopyRunningTooLongIsEndedAndReported)
{
    TProcessSnapshot snapshot = TProcessSnapshot::Start([] {
        // The copy's own work outlasting the limit is what is tested: it sleeps far beyond it.
        std::this_thread::sleep_for(std::chrono::minutes(5));
        return Bytes{1};
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(
        {
            try {
                snapshot.Wait(std::chrono::milliseconds(200));
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find("took too long"), std::string::npos);
                throw;
            }
        },
        std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(1));
    // Ended and reaped: waiting again says so instead of blocking.
    EXPECT_THROW(snapshot.Wait(), std::runtime_error);
}

} // namespace
