/*
 * Tests WriteFileAtomically and ReadWholeFile, which work through a file-system interface: the
 * real one or TFailingFileSystem, which counts operations and can fail them or shorten writes.
 * After any write the target holds either the old or the new content, no temporary file remains, a
 * new file is 0600 and an existing file keeps its mode. The failure test first counts the
 * operations of a clean save, then fails each one in turn, once or from then on.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "FailingFileSystem.h"
#include "TestDoubles.h"
#include "model/fileformat/TMStream.h"
#include "storage/AtomicFile.h"

using namespace orlo;
using namespace orlo::test;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Counts every entry of the folder, so a temporary left beside the target makes the count larger
// than 1.
std::size_t FilesIn(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Neighbouring bytes differ, so a torn or shifted write shows up; seed 3 gives 3, 10, 17, …
// wrapping past 255.
Bytes Pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

} // namespace

// The mode is changed to 0640 between the two writes, so the second write must keep it instead of
// using 0600.
TEST(AtomicFile, writesANewFileOwnerOnlyAndKeepsTheBitsOfAnExistingOne)
{
    TTempDir dir;
    const std::string path = dir.File("db.otdb");
    WriteFileAtomically(SystemFileSystem(), path, {1, 2, 3});
    EXPECT_EQ(ReadFileBytes(path), (Bytes{1, 2, 3}));
    EXPECT_EQ(ModeOf(path), 0600u);
    ::chmod(path.c_str(), 0640);
    WriteFileAtomically(SystemFileSystem(), path, {4});
    EXPECT_EQ(ReadFileBytes(path), (Bytes{4}));
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

// With ShortWrites set, the writer must keep writing until all 300 bytes are out.
TEST(AtomicFile, shortWritesStillWriteEverything)
{
    TTempDir dir;
    TFailingFileSystem fs;
    fs.ShortWrites = true;
    const Bytes data = Pattern(300, 1);
    WriteFileAtomically(fs, dir.File("db"), data);
    EXPECT_EQ(ReadFileBytes(dir.File("db")), data);
}

// For every operation of one save, failing once or from then on: the file holds exactly the
// old or the new content, no temporary file is left, and a failure is reported.
TEST(AtomicFile, aFailureAtAnyStepLeavesTheOldOrTheNewFile)
{
    // The two contents differ in length as well as in bytes, so a file holding either one is easy
    // to tell apart.
    const Bytes oldData = Pattern(5000, 3);
    const Bytes newData = Pattern(7000, 9);
    TTempDir probeDir;
    TFailingFileSystem probe;
    WriteFileAtomically(probe, probeDir.File("db"), newData);
    // A clean run counts how many operations one save takes, so every n from 1 to that count is
    // tried below.
    const int operations = probe.Operations;
    ASSERT_GT(operations, 5);

    // Once fails only operation n; FromThenOn also fails every later operation, including the
    // cleanup steps.
    for (const auto mode : {TFailingFileSystem::TMode::Once, TFailingFileSystem::TMode::FromThenOn}) {
        for (int n = 1; n <= operations; ++n) {
            TTempDir dir;
            const std::string path = dir.File("db");
            WriteFileBytes(path, oldData);
            TFailingFileSystem fs;
            fs.FailAt = n;
            fs.Mode = mode;
            fs.Error = ENOSPC;
            bool failed = false;
            try {
                WriteFileAtomically(fs, path, newData);
            } catch (const EStreamError&) {
                failed = true;
            }
            const Bytes onDisk = ReadFileBytes(path);
            EXPECT_TRUE(onDisk == oldData || onDisk == newData) << "operation " << n;
            // Only looking at the old file's permissions (first) and closing the flushed
            // folder (last) may fail without failing the save.
            EXPECT_TRUE(failed || n == 1 || n == operations) << "operation " << n;
            if (!failed) {
                EXPECT_EQ(onDisk, newData);
            }
            // Even a failed save must remove its temporary file.
            EXPECT_EQ(FilesIn(dir.Path()), 1u) << "operation " << n;

            // The next save writes the whole file again.
            WriteFileAtomically(SystemFileSystem(), path, newData);
            EXPECT_EQ(ReadFileBytes(path), newData);
        }
    }
}

// Fails every operation from the temporary file's creation on with EROFS; the error text must
// carry that errno's message, and the old two bytes stay.
TEST(AtomicFile, aTargetFolderThatCannotBeWrittenLeavesTheOldFile)
{
    TTempDir dir;
    const std::string path = dir.File("db");
    WriteFileBytes(path, {7, 7});
    TFailingFileSystem fs;
    fs.FailAt = 2; // creating the temporary file
    fs.Mode = TFailingFileSystem::TMode::FromThenOn;
    fs.Error = EROFS;
    try {
        WriteFileAtomically(fs, path, {1});
        FAIL() << "expected a failure";
    } catch (const EStreamError& error) {
        EXPECT_NE(std::string(error.what()).find("Read-only file system"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadFileBytes(path), (Bytes{7, 7}));
}

TEST(AtomicFile, readingAMissingFileFails)
{
    TTempDir dir;
    EXPECT_THROW(ReadWholeFile(SystemFileSystem(), dir.File("absent")), EStreamError);
}
