// What a full refresh of the task grid costs (filter, sort by one column, group by another)
// beside a baseline that sorts the same number of doubles, at 10,000 and 100,000 rows.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <random>
#include <vector>

#include "GridTestModel.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo {
namespace {

using test::GridTestModel;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "widgets_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BaselineSortDoubles(benchmark::State& state)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> days(40000, 50000);
    std::vector<double> values(static_cast<std::size_t>(state.range(0)));
    for (double& value : values)
        value = days(random);
    for (auto _ : state) {
        std::vector<double> copy = values;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BaselineSortDoubles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The proxy alone: the record filter, sorting by due date, grouping by category.
void ProxyRefresh(benchmark::State& state)
{
    GridTestModel model(test::generateTasks(static_cast<int>(state.range(0))));
    GroupingProxy proxy;
    proxy.setSourceModel(&model);
    proxy.setRowFilter([&model](int row) { return !model.tasks()[static_cast<std::size_t>(row)].done; });
    proxy.setArrangement({GridTestModel::Category}, {{GridTestModel::Due, DataGridSortOrder::Ascending}});
    for (auto _ : state)
        proxy.rebuild();
}
BENCHMARK(ProxyRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The shown grid: the same refresh, with the view laying out its expanded groups, restoring
// focus and selection by key and painting once.
void GridRefresh(benchmark::State& state)
{
    application();
    GridTestModel model(test::generateTasks(static_cast<int>(state.range(0))));
    DataGrid grid;
    grid.setModel(&model);
    grid.setKeyLookup([](const QString& key) { return key.mid(1, 8).toInt(); });
    grid.setRecordFilter([&model](int row) { return !model.tasks()[static_cast<std::size_t>(row)].done; });
    grid.beginArrangement();
    grid.groupBy(GridTestModel::Category);
    grid.setSortOrder(GridTestModel::Due, DataGridSortOrder::Ascending);
    grid.endArrangement();
    grid.setAlwaysExpand(true);
    grid.resize(1200, 800);
    grid.show();
    grid.setFocusedKey(model.tasks()[500].key);
    for (auto _ : state) {
        grid.refresh();
        grid.view()->viewport()->repaint();
    }
}
BENCHMARK(GridRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orlo
