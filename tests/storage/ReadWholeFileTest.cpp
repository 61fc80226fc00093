// Reading a whole file into one buffer sized from the open file: the size is only a hint, so a
// file that reports another size than it has is still read exactly.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "FailingFileSystem.h"
#include "PassThroughFileSystem.h"
#include "TestDoubles.h"
#include "model/fileformat/TMStream.h"
#include "storage/AtomicFile.h"

using namespace orlo;
using namespace orlo::test;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The real file system, except that an open file reports the size it is told to.
class TMisreportingFileSystem final : public TPassThroughFileSystem {
public:
    explicit TMisreportingFileSystem(std::optional<off_t> size) : size_(size) {}
    int Fstat(int fd, struct stat* info) override
    {
        const int result = real_.Fstat(fd, info);
        if (result == 0 && size_)
            info->st_size = *size_;
        return result;
    }

private:
    std::optional<off_t> size_;
};

Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
    return bytes;
}

// A file layer whose first read (the operation after the open) fails.
void FailFirstRead(TFailingFileSystem& fs)
{
    fs.FailAt = 2;
    fs.Error = EIO;
}

struct TSizeCase {
    const char* Name;
    std::size_t Content;
    std::optional<off_t> Reported; // none: the true size
};

void PrintTo(const TSizeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ReadWholeFileSizes : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(ReadWholeFileSizes, giveExactlyTheFileContent)
{
    const TSizeCase& c = GetParam();
    TTempDir dir;
    const std::string path = dir.File("db");
    const Bytes content = Pattern(c.Content);
    WriteFileBytes(path, content);
    TMisreportingFileSystem fs(c.Reported);
    EXPECT_EQ(ReadWholeFile(fs, path), content);
    // A layer that maps nothing: the load reads the same way.
    TLoadedBytes loaded = ReadWholeFileForLoad(fs, path);
    EXPECT_FALSE(loaded.IsBorrowed());
    EXPECT_EQ(Bytes(loaded.data(), loaded.data() + loaded.size()), content);
}

TEST(ReadWholeFileForLoad, aRegularFileIsMappedAndReadsExactlyItsContent)
{
    TTempDir dir;
    for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{300001}}) {
        const std::string path = dir.File("db" + std::to_string(size));
        const Bytes content = Pattern(size);
        WriteFileBytes(path, content);
        TLoadedBytes loaded = ReadWholeFileForLoad(SystemFileSystem(), path);
        EXPECT_TRUE(loaded.IsBorrowed()) << size;
        ASSERT_EQ(loaded.size(), size);
        EXPECT_EQ(Bytes(loaded.data(), loaded.data() + loaded.size()), content);
        // Still readable after a move and after the file is gone: the mapping keeps the pages.
        TLoadedBytes moved = std::move(loaded);
        std::filesystem::remove(path);
        EXPECT_EQ(Bytes(moved.data(), moved.data() + moved.size()), content);
    }
    // Nothing to map: an empty file, and one that reports no size.
    const std::string empty = dir.File("empty");
    WriteFileBytes(empty, {});
    EXPECT_TRUE(ReadWholeFileForLoad(SystemFileSystem(), empty).empty());
    TLoadedBytes status = ReadWholeFileForLoad(SystemFileSystem(), "/proc/self/status");
    EXPECT_FALSE(status.IsBorrowed());
    ASSERT_GT(status.size(), 5u);
    EXPECT_EQ(std::string(status.data(), status.data() + 5), "Name:");
}

TEST(ReadWholeFileForLoad, aLayerThatDoesNotMapTakesTheSameStepsAsAPlainRead)
{
    TTempDir dir;
    const std::string path = dir.File("db");
    WriteFileBytes(path, Pattern(100));
    TFailingFileSystem fs;
    FailFirstRead(fs);
    EXPECT_THROW(ReadWholeFileForLoad(fs, path), EStreamError);
    const int failedAfter = fs.Operations;
    TFailingFileSystem plain;
    FailFirstRead(plain);
    EXPECT_THROW(ReadWholeFile(plain, path), EStreamError);
    EXPECT_EQ(failedAfter, plain.Operations);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadWholeFileSizes,
                         ::testing::Values(TSizeCase{"empty", 0, std::nullopt}, TSizeCase{"small", 5, std::nullopt},
                                           TSizeCase{"large", 300000, std::nullopt},
                                           TSizeCase{"reportsNoSize", 300000, 0},
                                           TSizeCase{"reportsLess", 300000, 1000}, TSizeCase{"reportsMore", 5000, 9000},
                                           TSizeCase{"emptyReportsSome", 0, 100}),
                         [](const ::testing::TestParamInfo<TSizeCase>& testCase) {
                             return std::string(testCase.param.Name);
                         });

TEST(ReadWholeFile, aFileThatIsNotRegularIsReadToItsEnd)
{
    // The kernel reports no size for it.
    const Bytes status = ReadWholeFile(SystemFileSystem(), "/proc/self/status");
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(std::string(status.begin(), status.begin() + 5), "Name:");
    EXPECT_EQ(status.back(), '\n');
}

TEST(ReadWholeFile, aFailedReadIsReportedAndClosesTheFile)
{
    TTempDir dir;
    const std::string path = dir.File("db");
    WriteFileBytes(path, Pattern(100));
    TFailingFileSystem fs;
    FailFirstRead(fs);
    try {
        ReadWholeFile(fs, path);
        FAIL() << "expected a failure";
    } catch (const EStreamError& error) {
        EXPECT_NE(std::string(error.what()).find("Cannot read"), std::string::npos) << error.what();
    }
    EXPECT_EQ(fs.Operations, 3); // open, read, close
}

} // namespace
