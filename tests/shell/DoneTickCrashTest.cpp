// The program's Done tick killed with SIGKILL at every file operation of its save and of the
// compaction after it. Once the tick was reported saved, the next load has the task done;
// nothing else ever changes; the database file is always exactly the old or the new one.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "TestDoubles.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "controllers/taskview/TaskGridSetup.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "shell/DatabaseSaving.h"
#include "storage/DatabaseFile.h"
#include "storage/FileSystem.h"
#include "widgets/datagrid/DataGrid.h"

using namespace orlo;
using namespace orlo::test;

namespace {

constexpr int Tasks = 12;
constexpr std::size_t TickedTask = 7;

// The real file system, killing the process with SIGKILL at its n-th operation once armed: a
// write is cut in half first (a torn write), any other operation does not happen.
class TKillingFileSystem final : public IFileSystem {
public:
    std::atomic<int> KillAt = 0; // 0: never
    std::atomic<int> Operations = 0;
    std::atomic<bool> Armed = false;

    int Open(const std::string& path, int flags, mode_t mode) override
    {
        KillIfHit();
        return real_.Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* buffer, size_t count) override
    {
        KillIfHit();
        return real_.Read(fd, buffer, count);
    }
    ssize_t Write(int fd, const void* buffer, size_t count) override
    {
        if (Hit()) {
            if (count > 1)
                real_.Write(fd, buffer, count / 2);
            ::raise(SIGKILL);
        }
        return real_.Write(fd, buffer, count);
    }
    int Fsync(int fd) override
    {
        KillIfHit();
        return real_.Fsync(fd);
    }
    int Fchmod(int fd, mode_t mode) override
    {
        KillIfHit();
        return real_.Fchmod(fd, mode);
    }
    int Close(int fd) override
    {
        KillIfHit();
        return real_.Close(fd);
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        KillIfHit();
        return real_.Rename(from, to);
    }
    int Unlink(const std::string& path) override
    {
        KillIfHit();
        return real_.Unlink(path);
    }
    int Stat(const std::string& path, struct stat* info) override
    {
        KillIfHit();
        return real_.Stat(path, info);
    }
    int Fstat(int fd, struct stat* info) override
    {
        KillIfHit();
        return real_.Fstat(fd, info);
    }
    int Ftruncate(int fd, off_t length) override
    {
        KillIfHit();
        return real_.Ftruncate(fd, length);
    }

private:
    bool Hit() { return Armed && ++Operations == KillAt; }
    void KillIfHit()
    {
        if (Hit())
            ::raise(SIGKILL);
    }
    TPosixFileSystem real_;
};

// The whole model as the file format has it.
std::vector<std::uint8_t> ModelBytes(TTMFacade& facade)
{
    TMemoryStore copy;
    facade.SaveCopyTo(copy);
    return copy.Bytes;
}

// A database of a few tasks, written with a fixed clock so that every run serialises alike.
std::vector<std::uint8_t> OriginalDatabase()
{
    TTestServices services;
    TTMFacade facade(services.Get());
    facade.SetStream(std::make_unique<TMemoryStore>());
    {
        TTMUpdateBracket bracket(facade);
        ITMTaskManager& manager = facade.GetTaskManager();
        for (int i = 0; i < Tasks; ++i) {
            ITMTask* task = manager.NewTask();
            task->SetName("Task " + std::to_string(i));
            task->SetCategory(facade.GetCategoryManager().GetRoot()->GetChild(0));
            manager.NotifyAdded(task);
        }
    }
    return ModelBytes(facade);
}

// The same database with the task ticked done, as the file holds it after a compaction.
std::vector<std::uint8_t> TickedDatabase(const std::vector<std::uint8_t>& original)
{
    TTestServices services;
    TTMFacade facade(services.Get());
    facade.SetStream(std::make_unique<TMemoryStore>(original));
    EXPECT_TRUE(facade.Load(true));
    {
        TTMUpdateBracket bracket(facade);
        ITMTask* task = facade.GetTaskManager().GetTask(TickedTask);
        task->SetDone(true);
        facade.GetTaskManager().NotifyChanged(task);
    }
    return ModelBytes(facade);
}

// The program from the loaded database to the end of the compaction after the tick: the
// grid's data source takes the tick, the controller's bracket completes the edit, the main
// window saves (and `savedMarker` is written once that reported success), then the file is
// compacted in the background. Ends with SIGKILL when the file layer did not kill it before.
void TickDoneAndCompact(const std::string& database, const std::string& savedMarker, TKillingFileSystem& fs)
{
    TTestServices services;
    TTMFacade facade(services.Get());
    facade.SetStream(std::make_unique<TDatabaseFile>(database, TDatabaseFile::TAccess::ReadWrite, fs));
    if (!facade.Load(true))
        std::abort();
    TDatabaseSaving saving(facade, services.Prompt);
    TTMTaskViewController controller(nullptr, facade);
    DataGrid grid;
    BindTaskGrid(grid, controller);
    bool ticked = false;
    QObject::connect(&controller, &TTMTaskViewController::DoneEdited, [&saving, &savedMarker, &ticked] {
        ticked = true;
        if (saving.SaveEdits())
            std::ofstream(savedMarker) << "saved";
    });
    TTMTaskDataSource& source = controller.GetTaskDataSource();
    const QModelIndex done = source.index(static_cast<int>(TickedTask), source.ColumnOf(TaskColumn::Done));
    fs.Armed = true;
    source.setData(done, Qt::Checked, Qt::CheckStateRole);
    QElapsedTimer clock;
    clock.start();
    while (!ticked && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    saving.Compaction().Request();
    while ((saving.Compaction().IsRunning() || saving.Compaction().IsPending()) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    fs.Armed = false;
}

void RunAndGetKilled(const std::string& database, const std::string& savedMarker, int killAt)
{
    TKillingFileSystem fs;
    fs.KillAt = killAt;
    TickDoneAndCompact(database, savedMarker, fs);
    ::raise(SIGKILL);
}

} // namespace

TEST(DoneTickCrashTest, killedAtAnyPointTheFileIsOldOrNew_andASavedTickIsNeverLost)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TTempDir dir;
    const std::vector<std::uint8_t> original = OriginalDatabase();
    const std::vector<std::uint8_t> ticked = TickedDatabase(original);
    ASSERT_NE(original, ticked);

    // A run without a crash counts the operations and shows where it ends.
    int operations = 0;
    {
        const std::string database = dir.File("count.otdb");
        WriteFileBytes(database, original);
        TKillingFileSystem fs;
        TickDoneAndCompact(database, dir.File("count.saved"), fs);
        operations = fs.Operations;
        ASSERT_TRUE(std::filesystem::exists(dir.File("count.saved"))) << "the tick is reported saved";
        EXPECT_EQ(ReadFileBytes(database), ticked) << "the compaction wrote the whole new file";
    }
    ASSERT_GT(operations, 3);

    for (int killAt = 1; killAt <= operations + 1; ++killAt) {
        SCOPED_TRACE("killed at operation " + std::to_string(killAt) + " of " + std::to_string(operations));
        const std::filesystem::path folder = dir.Path() / std::to_string(killAt);
        std::filesystem::create_directory(folder);
        const std::string database = (folder / "tm_date.dat").string();
        const std::string marker = (folder / "saved").string();
        WriteFileBytes(database, original);
        EXPECT_EXIT(RunAndGetKilled(database, marker, killAt), testing::KilledBySignal(SIGKILL), "");

        const std::vector<std::uint8_t> file = ReadFileBytes(database);
        EXPECT_TRUE(file == original || file == ticked) << "the database file is exactly the old or the new one";
        TTestServices services;
        TTMFacade facade(services.Get());
        facade.SetStream(std::make_unique<TDatabaseFile>(database, TDatabaseFile::TAccess::ReadWrite));
        ASSERT_TRUE(facade.Load(true));
        const std::vector<std::uint8_t> loaded = ModelBytes(facade);
        if (std::filesystem::exists(marker)) {
            EXPECT_EQ(loaded, ticked) << "reported saved: the task is done after the next load";
        } else {
            EXPECT_TRUE(loaded == original || loaded == ticked) << "nothing else changed";
        }
    }
}
