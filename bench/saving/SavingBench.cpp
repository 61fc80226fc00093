// Saving in the program over generated databases of 10,000 and 100,000 tasks: a Done tick in
// the task grid from the data source's edit until the edit is durable (the journal record
// synced, the window's save answered), and the UI thread's share of a compaction: serialising
// the model there, against making the forked copy of the process that serialises it instead (the
// file itself is written on a worker). The yardstick in the same run: one small
// write synced to a file in the same folder, which is what durability costs at the least, and
// the task-grid benchmarks' sort of as many doubles as there are tasks.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "support/BenchTaskGrid.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "shell/DatabaseSaving.h"
#include "storage/ProcessSnapshot.h"

namespace {

using namespace orlo;
using namespace orlo::bench;

void BM_BaselineSyncedSmallWrite(benchmark::State& state)
{
    const std::string path = (BenchFolder() / "synced-write").string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string record(200, 'x');
    for (auto _ : state) {
        if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()) || ::fsync(fd) != 0)
            state.SkipWithError("the write failed");
    }
    ::close(fd);
    ::unlink(path.c_str());
}

// Ticks one task done and undone again, as the grid does (the data source's edit of the done
// column; the controller's update bracket, delivered as the queued call it is, which appends and
// syncs the journal record and updates the grid's rows; the main window's save), timed until the
// save has answered: the edit is durable then. The rest of the event loop's work (painting the
// grid and its footer) is not timed; its mean is the counter after_ms.
void BM_DoneTickUntilDurable(benchmark::State& state)
{
    TBenchTaskGrid run(static_cast<std::size_t>(state.range(0)));
    TDatabaseSaving saving(run.facade, run.services.Prompt);
    int compactions = 0;
    saving.Compaction().Finished = [&compactions](const std::string&) { ++compactions; };
    bool answered = false;
    bool saved = true;
    QObject::connect(run.controller.get(), &TTMTaskViewController::DoneEdited, [&] {
        saved = saving.SaveEdits() && saved;
        answered = true;
    });
    TTMTaskDataSource& source = run.controller->GetTaskDataSource();
    ITMTaskManager& manager = run.facade.GetTaskManager();
    const int row = static_cast<int>(manager.GetCount() / 2);
    const QModelIndex done = source.index(row, source.ColumnOf(TaskColumn::Done));
    bool tick = !manager.GetTask(static_cast<std::size_t>(row))->GetDone();
    double afterMs = 0;
    for (auto _ : state) {
        answered = false;
        source.setData(done, tick ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        QCoreApplication::sendPostedEvents(run.controller.get(), QEvent::MetaCall);
        if (!answered)
            state.SkipWithError("the tick did not reach the controller");
        tick = !tick;
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        afterMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    if (!saved)
        state.SkipWithError("a tick was not saved");
    state.counters["compactions"] = compactions;
    state.counters["after_ms"] = afterMs / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    saving.SaveWholeFile(); // after the timed loop: the shared file is left complete
}

void BM_PrepareCompaction(benchmark::State& state)
{
    TBenchTaskGrid run(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        TTMFacade::TCompactionInput input = run.facade.PrepareCompaction();
        bytes = input.Bytes.size();
        benchmark::DoNotOptimize(input.Bytes.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The UI thread's share when the model is serialised in a forked copy: the participants, the
// fork and the bookkeeping. Waiting for the copy's bytes (the worker's part) is not timed; its
// mean is the counter copy_ms.
void BM_PrepareCompactionInSnapshot(benchmark::State& state)
{
    TBenchTaskGrid run(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    double copyMs = 0;
    for (auto _ : state) {
        std::optional<TProcessSnapshot> snapshot;
        run.facade.PrepareCompaction(
            [&snapshot](const TTMFacade::TModelWriter& write) { snapshot.emplace(TProcessSnapshot::Start(write)); });
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        bytes = snapshot->Wait().size();
        copyMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["copy_ms"] = copyMs / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

BENCHMARK(BM_BaselineSyncedSmallWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineSortDoubles)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoneTickUntilDurable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareCompaction)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareCompactionInSnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return orlo::bench::RunTaskGridBenchmarks(argc, argv);
}
