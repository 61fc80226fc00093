// orlotask-cli done and add on generated databases of 10,000 and 100,000 tasks, run through the
// tool's own command code, beside the load alone that each of them starts with (the database
// opened for writing and loaded). An edit appends one synced journal record instead of
// rewriting the file, so its cost over the load is the figure to watch: the goal is at most
// 10 ms. Each edit's journal is removed between iterations (untimed), so that every iteration
// appends to a database without one and no compaction falls into the measurement.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliDatabase.h"
#include "model/categories/ITMCategory.h"
#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

namespace {

using namespace orlo;
using TClock = std::chrono::steady_clock;

int Cli(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    return RunCli(args, out, err);
}

// A database of `tasks` tasks written by `orlotask-cli generate`, once per size and run.
const std::string& Database(std::size_t tasks)
{
    static std::map<std::size_t, std::string> files;
    std::string& path = files[tasks];
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() /
                ("orlotask-journal-bench-" + std::to_string(::getpid()) + "-" + std::to_string(tasks) + ".otdb"))
                   .string();
        Cli({"generate", "--tasks", std::to_string(tasks), "--seed", "1", path});
        std::atexit([] {
            for (const auto& [count, file] : files) {
                std::filesystem::remove(file);
                std::filesystem::remove(file + ".journal");
            }
        });
    }
    return path;
}

void RemoveJournal(const std::string& path)
{
    std::filesystem::remove(path + ".journal");
}

// The load alone, as done and add do it before their edit (the model freed at the end, as the
// command run in process frees its own).
double LoadMilliseconds(const std::string& path)
{
    const auto start = TClock::now();
    {
        TCliModel model;
        model.Open(path, &path);
    }
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_CliLoad(benchmark::State& state)
{
    const std::string& path = Database(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TCliModel model;
        benchmark::DoNotOptimize(model.Open(path, &path));
    }
}

// Runs one edit per iteration and reports the load alone and the edit's cost over it. Each
// iteration also loads the database alone (untimed), right before the command, so that both
// see the same state of the machine; the medians are compared, which a slow outlier run (the
// kernel zeroing fresh pages, another process) does not move.
void MeasureEdit(benchmark::State& state, const std::function<std::vector<std::string>(std::size_t)>& command)
{
    const std::string& path = Database(static_cast<std::size_t>(state.range(0)));
    RemoveJournal(path);
    std::vector<double> loads;
    std::vector<double> commands;
    for (auto _ : state) {
        state.PauseTiming();
        loads.push_back(LoadMilliseconds(path));
        state.ResumeTiming();
        const auto start = TClock::now();
        if (Cli(command(commands.size())) != ceOk) {
            state.SkipWithError("the command failed");
            break;
        }
        commands.push_back(std::chrono::duration<double, std::milli>(TClock::now() - start).count());
        state.PauseTiming();
        RemoveJournal(path);
        state.ResumeTiming();
    }
    if (!commands.empty()) {
        state.counters["load_ms"] = Median(loads);
        state.counters["command_ms"] = Median(commands);
        state.counters["over_load_ms"] = Median(commands) - Median(loads);
    }
}

void BM_CliDone(benchmark::State& state)
{
    const std::string& path = Database(static_cast<std::size_t>(state.range(0)));
    std::vector<std::string> open;
    {
        TCliModel model;
        model.Open(path, nullptr);
        ITMTaskManager& tasks = model.Facade().GetTaskManager();
        for (std::size_t i = 0; i < tasks.GetCount() && open.size() < 1000; ++i)
            if (!tasks.GetTask(i)->GetDone())
                open.push_back(tasks.GetTask(i)->GetIDString());
    }
    MeasureEdit(state, [&](std::size_t run) {
        return std::vector<std::string>{"done", path, open[run % open.size()]};
    });
}

void BM_CliAdd(benchmark::State& state)
{
    const std::string& path = Database(static_cast<std::size_t>(state.range(0)));
    std::string category;
    {
        TCliModel model;
        model.Open(path, nullptr);
        category = model.Facade().GetCategoryManager().GetRoot()->GetChild(0)->GetName();
    }
    MeasureEdit(state, [&](std::size_t) {
        return std::vector<std::string>{"add", path, "--category", category, "a task from the benchmark"};
    });
}

// The edit alone in a loaded database: one task ticked done or open again and its record
// appended and synced, as the program's UI thread pays it. Argument 1: tasks that do not
// recur (the record holds the task); 2: recurring ones (completing one adds a done copy with
// the task's assignments, and the record holds the assignments whole).
void BM_ToggleDoneAppend(benchmark::State& state)
{
    const std::string& path = Database(static_cast<std::size_t>(state.range(0)));
    const bool recurring = state.range(1) == 2;
    RemoveJournal(path);
    {
        TCliModel model;
        model.Open(path, &path);
        ITMTaskManager& tasks = model.Facade().GetTaskManager();
        std::vector<std::string> chosen;
        for (std::size_t i = 0; i < tasks.GetCount() && chosen.size() < 1000; ++i)
            if ((tasks.GetTask(i)->GetRecurrenceKind() != rkOnce) == recurring)
                chosen.push_back(tasks.GetTask(i)->GetIDString());
        std::size_t next = 0;
        for (auto _ : state)
            tasks.ToggleDone(tasks.IndexOf(chosen[next++ % chosen.size()]));
        if (model.Facade().GetSaveState().Unsaved)
            state.SkipWithError("an append failed");
    }
    RemoveJournal(path);
}

BENCHMARK(BM_ToggleDoneAppend)
    ->Args({10'000, 1})
    ->Args({100'000, 1})
    ->Args({10'000, 2})
    ->Args({100'000, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliLoad)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CliDone)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CliAdd)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
