// The task grid over generated databases of 10,000 and 100,000 tasks: a full refresh (filter,
// sort by due date, group by category) beside a baseline sort of as many doubles in the same
// run, one task edit end to end (bracket, notification, save to disk, refresh), and start-up
// from the database file to a shown main window.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "support/BenchTaskGrid.h"
#include "cli/DatabaseGenerator.h"
#include "controllers/framework/CommandSet.h"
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
        window.SaveDatabase = nullptr; // closing must not write the shared file
        window.close();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BaselineSortDoubles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskEditEndToEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpToShownWindow)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return orlo::bench::RunTaskGridBenchmarks(argc, argv);
}
