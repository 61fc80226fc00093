// The task grid over generated databases of 10,000 and 100,000 tasks: a full refresh (filter,
// sort by due date, group by category) beside a baseline sort of as many doubles in the same
// run, one task edit end to end (bracket, notification, save to disk, refresh), start-up
// from the database file to a shown main window, and in that whole window (every panel, the
// Undo History among them) a tick with the Space key and its undo with Ctrl+Z, each timed from
// the key until its journal record is synced to disk.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "support/BenchTaskGrid.h"
#include "cli/DatabaseGenerator.h"
#include "controllers/framework/CommandSet.h"
#include "controllers/framework/IdleActionUpdater.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "controllers/taskview/TaskGridSetup.h"
#include "forms/mainwindow/FrmMain.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "settings/TMApplicationPropManager.h"
#include "storage/DatabaseFile.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"

namespace {

using namespace orlo;
using namespace orlo::bench;

using TGridRun = TBenchTaskGrid;

void BM_GridRefresh(benchmark::State& state)
{
    TGridRun run(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        run.controller->Refresh();
        benchmark::DoNotOptimize(run.grid.proxy()->rowCount());
    }
    state.counters["groups"] = static_cast<double>(run.grid.proxy()->rowCount());
}

void BM_TaskEditEndToEnd(benchmark::State& state)
{
    TGridRun run(static_cast<std::size_t>(state.range(0)));
    ITMTaskManager& manager = run.facade.GetTaskManager();
    ITMTask* task = manager.GetTask(manager.GetCount() / 2);
    run.controller->SetFocusedTask(task);
    int round = 0;
    for (auto _ : state) {
        {
            TTMUpdateBracket bracket(run.facade);
            task->SetName("Edited " + std::to_string(++round));
            manager.NotifyChanged(task);
        }
        run.facade.Save();
    }
}

void BM_StartUpToShownWindow(benchmark::State& state)
{
    const std::string path = DatabaseFile(static_cast<std::size_t>(state.range(0)));
    TTMApplicationPropManager options;
    const std::string settings = std::filesystem::path(path).parent_path().string() + "/";
    const TMainWindowFiles files{{settings + "TFrmMain.dsk", settings + "BarM.dsk", settings + "_dock.dsk",
                                  settings + "ver.dsk", settings + "Store.dsk"},
                                 settings + "Help",
                                 settings + "tips.txt"};
    for (auto _ : state) {
        TServices services{GeneratorNow()};
        TTMFacade facade(services.Get());
        facade.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadWrite));
        TCommandSet commands;
        TFrmMain window(facade, options, commands, files);
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.Grid().proxy()->rowCount());
        state.PauseTiming();
        window.close(); // without SaveAtShutdown: the shared file is not written
        state.ResumeTiming();
    }
}

// The program's window over a copy of the generated database (edits must not reach the file
// the other benchmarks share), shown, with the focus on a task in the middle of the grid.
struct TWindowRun {
    explicit TWindowRun(std::size_t tasks)
    {
        const std::string shared = DatabaseFile(tasks);
        path = shared + ".window.otdb";
        std::filesystem::copy_file(shared, path, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(path + ".journal");
        const std::string folder = std::filesystem::path(path).parent_path().string() + "/";
        files = {{folder + "TFrmMain.dsk", folder + "BarM.dsk", folder + "_dock.dsk", folder + "ver.dsk",
                  folder + "Store.dsk"},
                 folder + "Help",
                 folder + "tips.txt"};
        facade.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadWrite));
        window = std::make_unique<TFrmMain>(facade, options, commands, files);
        window->show();
        QCoreApplication::processEvents();
        ITMTaskManager& manager = facade.GetTaskManager();
        task = manager.GetTask(manager.GetCount() / 2);
        window->TaskView().SetFocusedTask(task);
        window->Grid().view()->setFocus();
        QCoreApplication::processEvents();
    }
    ~TWindowRun()
    {
        window->close();
        window.reset();
        facade.CloseStream();
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".journal");
        std::filesystem::remove(path + ".lock");
    }
    // Whatever the event loop still has to do after the key (painting): not timed, its mean
    // goes to the counter after_ms.
    void Settle(benchmark::State& state)
    {
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        afterMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    void Report(benchmark::State& state)
    {
        state.counters["after_ms"] = afterMs / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
        state.counters["unsaved"] = facade.GetSaveState().Unsaved ? 1 : 0;
    }

    std::string path;
    TMainWindowFiles files;
    TServices services{GeneratorNow()};
    TTMFacade facade{services.Get()};
    TTMApplicationPropManager options;
    TCommandSet commands;
    std::unique_ptr<TFrmMain> window;
    ITMTask* task = nullptr;
    double afterMs = 0;
};

// Space on the focused task ticks it done (or not): the edit, its journal record synced, the
// views' updates, all before the key press returns.
void BM_WindowTickUntilJournaled(benchmark::State& state)
{
    TWindowRun run(static_cast<std::size_t>(state.range(0)));
    const double tasks = static_cast<double>(state.range(0));
    state.counters["history_bytes_per_task_loaded"] = static_cast<double>(run.facade.HistoryMemory()) / tasks;
    const std::uint64_t before = run.facade.GetStream()->LastSequence();
    for (auto _ : state) {
        QTest::keyClick(run.window->Grid().view(), Qt::Key_Space);
        run.Settle(state);
    }
    if (run.facade.GetStream()->LastSequence() - before != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("not one journal record per tick");
    state.counters["history_bytes_per_task_after"] = static_cast<double>(run.facade.HistoryMemory()) / tasks;
    run.Report(state);
}

// Undo after a tick: the undo, an edit of its own, until its record is synced. The tick
// before it is not timed.
void BM_WindowUndoTickUntilJournaled(benchmark::State& state)
{
    TWindowRun run(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClick(run.window->Grid().view(), Qt::Key_Space);
        QCoreApplication::processEvents();
        TIdleActionUpdater::Instance().UpdateAll(); // the commands as the idle loop leaves them
        const std::uint64_t before = run.facade.GetStream()->LastSequence();
        state.ResumeTiming();
        // What Ctrl+Z runs (an offscreen window is never the active one that shortcuts need).
        run.commands.Action(TCommand::Undo)->trigger();
        if (run.facade.GetStream()->LastSequence() != before + 1) {
            state.SkipWithError("the undo was not journaled by the time it returned");
            break;
        }
        run.Settle(state);
    }
    run.Report(state);
}

BENCHMARK(BM_BaselineSortDoubles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskEditEndToEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToShownWindow)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowTickUntilJournaled)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WindowUndoTickUntilJournaled)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return orlo::bench::RunTaskGridBenchmarks(argc, argv);
}
