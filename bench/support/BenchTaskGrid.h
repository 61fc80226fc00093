#pragma once

// What the task-grid benchmarks share: services with the generator's "now", one generated
// database file per size for the whole run, and a loaded database shown in a task grid sorted
// by due date and grouped by category, as users mostly keep it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/DatabaseGenerator.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "controllers/taskview/TaskGridSetup.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "storage/DatabaseFile.h"
#include "support/BenchServices.h"
#include "widgets/datagrid/DataGrid.h"

namespace orlo::bench {

// This run's own folder for database files; the benchmark's main removes it.
inline std::filesystem::path BenchFolder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orlotask-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The generated database of a size, written once per run as a real file.
inline std::string DatabaseFile(std::size_t tasks)
{
    static std::map<std::size_t, std::string> files;
    auto found = files.find(tasks);
    if (found != files.end())
        return found->second;
    const std::string path = (BenchFolder() / ("tasks-" + std::to_string(tasks) + ".otdb")).string();
    TServices services{GeneratorNow()};
    TTMFacade facade(services.Get());
    facade.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadWrite));
    GenerateDatabase(facade, tasks, 1);
    facade.Save();
    facade.CloseStream();
    return files.emplace(tasks, path).first->second;
}

// A generated database loaded and shown in a task grid sorted by due date and grouped by
// category, all groups expanded.
struct TBenchTaskGrid {
    explicit TBenchTaskGrid(std::size_t tasks)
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
        grid.setSortOrder(source.ColumnOf(TaskColumn::DueDateTime), DataGridSortOrder::Ascending);
        grid.endArrangement();
        grid.expandAll();
        QCoreApplication::processEvents();
    }
    ~TBenchTaskGrid() { controller.reset(); } // the controller leaves the facade first

    TServices services{GeneratorNow()};
    TTMFacade facade{services.Get()};
    DataGrid grid;
    std::unique_ptr<TTMTaskViewController> controller;
};

// The yardstick measured in the same run: sorting as many doubles as there are tasks.
inline void BM_BaselineSortDoubles(benchmark::State& state)
{
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> dates(40000, 50000);
    std::vector<double> values(static_cast<std::size_t>(state.range(0)));
    for (double& value : values)
        value = dates(random);
    for (auto _ : state) {
        std::vector<double> copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}

// The main of a task-grid benchmark: widgets without a screen unless one is asked for, and the
// generated files removed at the end.
inline int RunTaskGridBenchmarks(int argc, char** argv)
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

} // namespace orlo::bench
