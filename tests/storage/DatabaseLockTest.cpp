/*
 * Tests TDatabaseLock, which keeps a lock file next to a database, and how TDatabaseFile uses it.
 * A second lock on the same database is refused with EDatabaseLocked in the same process and in a
 * forked child. The lock file is removed on release, and a holder killed with SIGKILL does not
 * block the next lock. TDatabaseFile takes the lock for read-write access; read-only access can
 * read but not replace the file.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "TestDoubles.h"
#include "model/fileformat/TMStream.h"
#include "storage/DatabaseFile.h"
#include "storage/DatabaseLock.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// Runs `body` in a child process and returns its exit code.
template <class Body>
int InChild(Body body)
{
    // _exit hands body's result back as the exit code without running the parent's atexit handlers
    // in the child; a child that died from a signal gives -1.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Exit codes: 0 when the lock was taken (it is released as the scope ends), 3 when refused as
// locked, and 4 for any other error.
int TryLock(const std::string& path)
{
    try {
        TDatabaseLock lock(path);
        return 0;
    } catch (const EDatabaseLocked&) {
        return 3;
    } catch (...) {
        return 4;
    }
}

} // namespace

TEST(DatabaseLock, aSecondHolderIsRefusedInTheSameAndAnotherProcess)
{
    TTempDir dir;
    const std::string db = dir.File("tm_date.dat");
    auto lock = std::make_unique<TDatabaseLock>(db);
    try {
        TDatabaseLock second(db);
        FAIL() << "expected the second lock to be refused";
    } catch (const EDatabaseLocked& error) {
        EXPECT_NE(std::string(error.what()).find("in use by another running instance"), std::string::npos);
    }
    // A forked child is refused too while the parent holds the lock, and succeeds once the parent
    // releases it.
    EXPECT_EQ(InChild([&] { return TryLock(db); }), 3);
    lock.reset();
    EXPECT_EQ(InChild([&] { return TryLock(db); }), 0);
}

TEST(DatabaseLock, theLockFileIsRemovedWhenTheLockIsReleased)
{
    TTempDir dir;
    const std::string db = dir.File("tm_date.dat");
    const std::string lockFile = TDatabaseLock::LockFileFor(db);
    {
        TDatabaseLock lock(db);
        EXPECT_TRUE(std::filesystem::exists(lockFile));
    }
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    EXPECT_EQ(InChild([&] { return TryLock(db); }), 0);
    // A lock taken and released by another process also leaves no lock file behind.
    EXPECT_FALSE(std::filesystem::exists(lockFile));
}

TEST(DatabaseLock, aHolderKilledWithSigkillLeavesALockTheNextStartTakes)
{
    TTempDir dir;
    const std::string db = dir.File("tm_date.dat");
    // The pipe makes the parent wait until the child really holds the lock before testing it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        TDatabaseLock lock(db);
        const char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        // The child never releases the lock itself; SIGKILL ends it, so no destructor runs.
        for (;;)
            ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(TryLock(db), 3);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(TryLock(db), 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(DatabaseFile, readWriteAccessHoldsTheLockAndReadOnlyAccessCannotSave)
{
    TTempDir dir;
    const std::string db = dir.File("tm_date.dat");
    // CreateEmpty returns false when the file already exists.
    ASSERT_TRUE(TDatabaseFile::CreateEmpty(db));
    EXPECT_FALSE(TDatabaseFile::CreateEmpty(db));
    {
        TDatabaseFile file(db, TDatabaseFile::TAccess::ReadWrite);
        EXPECT_THROW(TDatabaseFile(db, TDatabaseFile::TAccess::ReadWrite), EDatabaseLocked);
        // A read-only reader opens beside the read-write holder and sees the content the holder
        // replaced.
        TDatabaseFile reader(db, TDatabaseFile::TAccess::ReadOnly);
        file.ReplaceAll({1, 2});
        EXPECT_EQ(reader.ReadAll(), (std::vector<std::uint8_t>{1, 2}));
        EXPECT_THROW(reader.ReplaceAll({3}), EStreamError);
    }
    // The holder's scope has ended, so a new read-write open must succeed and see the saved bytes.
    TDatabaseFile again(db, TDatabaseFile::TAccess::ReadWrite);
    EXPECT_EQ(again.ReadAll(), (std::vector<std::uint8_t>{1, 2}));
}

TEST(DatabaseFile, openingForWritingRemovesTemporariesOfAnInterruptedSave)
{
    TTempDir dir;
    const std::string db = dir.File("tm_date.dat");
    TDatabaseFile::CreateEmpty(db);
    WriteFileBytes(dir.File(".tm_date.dat.tmp-123"), {9});
    WriteFileBytes(dir.File("other.tmp-1"), {9});
    TDatabaseFile file(db, TDatabaseFile::TAccess::ReadWrite);
    EXPECT_FALSE(std::filesystem::exists(dir.File(".tm_date.dat.tmp-123")));
    // Only temporaries named after this database are removed; other.tmp-1 has the same suffix but
    // another name and stays.
    EXPECT_TRUE(std::filesystem::exists(dir.File("other.tmp-1")));
}
