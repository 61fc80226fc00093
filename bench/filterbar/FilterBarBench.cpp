// Applying a filter from the filter bar over a generated database of 100,000 tasks, beside
// what it must stay within: a full refresh of the same grid (filter, sort by due date, group by
// category) and the baseline sort of as many doubles, measured in the same run. Each applying
// round switches between two filters, so every round refilters, re-sorts and regroups: a task
// name typed and applied with Enter, the statuses chosen in the check list, and a preset chosen
// in the presets box.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "support/BenchTaskGrid.h"
#include "cli/DatabaseGenerator.h"
#include "controllers/filters/TMFilterCtrl.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "controllers/taskview/TaskGridSetup.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "model/core/TMUpdateBracket.h"
#include "model/filters/ITMFilter.h"
#include "storage/DatabaseFile.h"
#include "widgets/editors/PropertyGrid.h"
#include "widgets/datagrid/DataGrid.h"

namespace {

using namespace orlo;
using namespace orlo::bench;

// The task grid sorted by due date and grouped by category, with the filter bar beside it.
struct TBarRun : TBenchTaskGrid {
    explicit TBarRun(std::size_t tasks) : TBenchTaskGrid(tasks)
    {
        bar.SetFacade(&facade);
        bar.SetGrid(&barGrid);
        QCoreApplication::processEvents();
    }
    ~TBarRun()
    {
        bar.SetFacade(nullptr);
        controller.reset();
    }

    void TypeName(const QString& text)
    {
        auto* edit = static_cast<QLineEdit*>(barGrid.Editor(TTMFilterCtrl::tagTaskName));
        edit->setText(text);
        emit edit->returnPressed();
    }
    void CheckStatuses(bool open)
    {
        TTMArrayFilterDataObject& statuses = bar.ArrayData(TTMFilterCtrl::tagStatus);
        for (std::size_t i = 0; i < statuses.Count(); ++i)
            statuses.Item(i).Checked = open ? i <= 2 : i >= 3;
        bar.ApplyBar();
    }
    int Shown() const { return grid.proxy()->rowCount(); }

    TPropertyGrid barGrid;
    TTMFilterCtrl bar;
};

void BM_GridRefresh(benchmark::State& state)
{
    TBarRun run(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        run.controller->Refresh();
        benchmark::DoNotOptimize(run.Shown());
    }
}

void BM_FilterBarTaskName(benchmark::State& state)
{
    TBarRun run(static_cast<std::size_t>(state.range(0)));
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        run.TypeName(narrow ? QStringLiteral("a") : QString());
        benchmark::DoNotOptimize(run.Shown());
    }
}

void BM_FilterBarStatuses(benchmark::State& state)
{
    TBarRun run(static_cast<std::size_t>(state.range(0)));
    bool open = false;
    for (auto _ : state) {
        open = !open;
        run.CheckStatuses(open);
        benchmark::DoNotOptimize(run.Shown());
    }
}

void BM_FilterBarPreset(benchmark::State& state)
{
    TBarRun run(static_cast<std::size_t>(state.range(0)));
    ITMFilterManager& filters = run.facade.GetFilterManager();
    run.CheckStatuses(true);
    {
        TTMUpdateBracket bracket(run.facade);
        filters.SaveAsPreset("Open ones");
    }
    run.CheckStatuses(false);
    {
        TTMUpdateBracket bracket(run.facade);
        filters.SaveAsPreset("Done ones");
    }
    int preset = 0;
    for (auto _ : state) {
        preset = 1 - preset;
        run.bar.SelectPreset(preset);
        benchmark::DoNotOptimize(run.Shown());
    }
}

BENCHMARK(BM_BaselineSortDoubles)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridRefresh)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterBarTaskName)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterBarStatuses)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterBarPreset)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return orlo::bench::RunTaskGridBenchmarks(argc, argv);
}
