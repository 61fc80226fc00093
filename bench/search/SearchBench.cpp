// Finding tasks in generated databases of 10,000 and 100,000 tasks, beside the grid's full
// refresh (filter, sort by due date, group by category) measured in the same run: the search
// over names and plain-text notes must stay within that refresh. A text that matches nowhere
// reads every name and every note line; a word of the generator's vocabulary lists thousands of
// results in the list box, as the "Search result" panel shows them.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDockWidget>
#include <QListWidget>

#include <filesystem>
#include <map>
#include <memory>

#include "support/BenchTaskGrid.h"
#include "cli/DatabaseGenerator.h"
#include "controllers/search/TMSearchResultController.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "controllers/taskview/TaskGridSetup.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "storage/DatabaseFile.h"
#include "widgets/datagrid/DataGrid.h"

namespace {

using namespace orlo;
using namespace orlo::bench;

// A loaded database in a grid sorted by due date and grouped by category, with the search
// controller and its result list as the main window joins them.
struct TSearchRun : TBenchTaskGrid {
    explicit TSearchRun(std::size_t tasks) : TBenchTaskGrid(tasks)
    {
        panel.setWidget(list);
        search.SetTaskManager(&facade.GetTaskManager());
        search.SetTaskView(controller.get());
        search.SetResultList(list);
        search.SetPanel(&panel);
        QCoreApplication::processEvents();
    }
    ~TSearchRun()
    {
        search.SetTaskManager(nullptr);
        controller.reset();
    }

    TFindTaskParam Param(const std::string& text, std::int32_t scope = TFindTaskParam::AllTasks) const
    {
        TFindTaskParam param;
        param.Text = text;
        param.Scope = scope;
        param.InNote = true;
        return param;
    }
    // A word of a note in the middle of the list: the generator's vocabulary repeats it often.
    std::string CommonWord() const
    {
        ITMTaskManager& manager = const_cast<TTMFacade&>(facade).GetTaskManager();
        for (std::size_t i = manager.GetCount() / 2; i < manager.GetCount(); ++i)
            if (!manager.GetTask(i)->GetNote().empty())
                return manager.GetTask(i)->GetNote().front().substr(0, manager.GetTask(i)->GetNote().front().find(' '));
        return "a";
    }

    QDockWidget panel;
    QListWidget* list = new QListWidget; // owned by the panel
    TTMSearchResultController search;
};

void BM_GridRefresh(benchmark::State& state)
{
    TSearchRun run(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        run.controller->Refresh();
        benchmark::DoNotOptimize(run.grid.proxy()->rowCount());
    }
}

// Every name and every note line read, nothing found.
void BM_SearchNoMatch(benchmark::State& state)
{
    TSearchRun run(static_cast<std::size_t>(state.range(0)));
    const TFindTaskParam param = run.Param("zqxj never there");
    for (auto _ : state)
        benchmark::DoNotOptimize(run.search.Search(param).size());
}

// A frequent lower-case word: the search and the filling of the result list.
void BM_SearchCommonWordAndList(benchmark::State& state)
{
    TSearchRun run(static_cast<std::size_t>(state.range(0)));
    const TFindTaskParam param = run.Param(run.CommonWord());
    for (auto _ : state) {
        run.search.ShowSearch(param);
        benchmark::DoNotOptimize(run.list->count());
    }
    state.counters["results"] = static_cast<double>(run.search.Results().size());
}

// "Use filter settings": only the rows the grid shows are searched.
void BM_SearchFilteredRows(benchmark::State& state)
{
    TSearchRun run(static_cast<std::size_t>(state.range(0)));
    const TFindTaskParam param = run.Param("zqxj never there", TFindTaskParam::FilteredTasks);
    for (auto _ : state)
        benchmark::DoNotOptimize(run.search.Search(param).size());
}

BENCHMARK(BM_GridRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNoMatch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchCommonWordAndList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFilteredRows)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return orlo::bench::RunTaskGridBenchmarks(argc, argv);
}
