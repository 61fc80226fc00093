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

#include "cli/DatabaseGenerator.h"
#include "controllers/TMSearchResultController.h"
#include "controllers/TMTaskViewController.h"
#include "controllers/TaskColumnNumbers.h"
#include "controllers/TaskGridSetup.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "storage/DatabaseFile.h"
#include "widgets/TaskGrid.h"

namespace {

using namespace orlo;

class TBenchClock final : public ITMClock {
public:
    TDateTime Now() const override { return GeneratorNow(); }
};

struct TServices {
    TBenchClock Clock;
    TTMIsoLocale Locale;
    TTMNullDebugSink Sink;
    TTMUnattendedPrompt Prompt{Sink, false};
    TTMMemoryClipboard Clipboard;
    TTMServices Get() { return TTMServices{Clock, Prompt, Locale, Sink, Clipboard}; }
};

std::filesystem::path BenchFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orlotask-search-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::string DatabaseFile(std::size_t tasks)
{
    static std::map<std::size_t, std::string> files;
    auto found = files.find(tasks);
    if (found != files.end())
        return found->second;
    const std::string path = (BenchFolder() / ("tasks-" + std::to_string(tasks) + ".otdb")).string();
    TServices services;
    TTMFacade facade(services.Get());
    facade.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadWrite));
    GenerateDatabase(facade, tasks, 1);
    facade.Save();
    facade.CloseStream();
    return files.emplace(tasks, path).first->second;
}

// A loaded database in a grid sorted by due date and grouped by category, with the search
// controller and its result list as the main window joins them.
struct TSearchRun {
    explicit TSearchRun(std::size_t tasks)
    {
        facade.SetStream(std::make_unique<TDatabaseFile>(DatabaseFile(tasks), TDatabaseFile::TAccess::ReadWrite));
        facade.Load(true);
        controller = std::make_unique<TTMTaskViewController>(nullptr, facade);
        BindTaskGrid(grid, *controller);
        grid.resize(1200, 800);
        grid.show();
        const auto& source = controller->GetTaskDataSource();
        grid.beginArrangement();
        grid.groupBy(source.ColumnOf(TaskColumn::CategoryId));
        grid.setSortOrder(source.ColumnOf(TaskColumn::DueDateTime), TaskGridSortOrder::Ascending);
        grid.endArrangement();
        grid.expandAll();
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

    TServices services;
    TTMFacade facade{services.Get()};
    TaskGrid grid;
    std::unique_ptr<TTMTaskViewController> controller;
    QDockWidget panel;
    QListWidget* list = new QListWidget;   // owned by the panel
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(BenchFolder());
    return 0;
}
