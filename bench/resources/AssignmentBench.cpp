// Assignments at scale: making one per task, emptying the list, and reading the section back.
// Each reports its time per assignment ("ns_per_assignment"), which stays flat from 1,000 to
// 100,000 when finding an assignment's position and taking one out of the front cost no
// search or shift.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "model/fileformat/TArch.h"
#include "model/resources/ITMResource.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "support/BenchServices.h"

namespace {

using namespace orlo;
using bench::TServices;

// A facade with `tasks` tasks in one category and two resources, nothing assigned yet.
struct TModel {
    // AssignAll reads resources 0 and 1, so it depends on exactly these two being created here.
    explicit TModel(std::size_t tasks)
    {
        ITMCategory* category =
            facade->GetCategoryManager().AddCategory(facade->GetCategoryManager().GetRoot(), "Work", 0);
        for (std::size_t i = 0; i < tasks; ++i)
            facade->GetTaskManager().NewTask()->SetCategory(category);
        for (const char* name : {"Ann", "Bob"})
            facade->GetResourceManager().CreateResource()->SetName(name);
    }
    // Each task to both resources.
    void AssignAll()
    {
        // Makes 2 × tasks assignments, the count that ReportPerAssignment divides by.
        ITMAssignmentManager& assignments = facade->GetAssignmentManager();
        for (std::size_t i = 0; i < facade->GetTaskManager().GetCount(); ++i)
            for (std::size_t r = 0; r < 2; ++r)
                assignments.AssignResource(facade->GetTaskManager().GetTask(i),
                                           facade->GetResourceManager().GetItem(r));
    }

    // Declared before facade because members are built in declaration order and the facade takes
    // services.Get().
    TServices services{45000.5};
    // Held by pointer so the benchmarks can destroy the facade while timing is paused.
    std::unique_ptr<TTMFacade> facade = std::make_unique<TTMFacade>(services.Get());
};

// With 100,000 tasks (200,000 assignments) and 0.4 s over 2 iterations: 1e9 × 0.4 / 2 / 200,000 =
// 1,000 ns per assignment.
void ReportPerAssignment(benchmark::State& state, double seconds, std::size_t assignments)
{
    state.counters["ns_per_assignment"] =
        1e9 * seconds / static_cast<double>(state.iterations()) / static_cast<double>(assignments);
}

// Reads the CPU time of the whole process rather than the wall clock, so time spent waiting is not
// counted.
double CpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void AssignEveryTask(benchmark::State& state)
{
    const auto tasks = static_cast<std::size_t>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        // The model is built while timing is paused. The CPU clock is read only between
        // ResumeTiming and PauseTiming, so "seconds" covers AssignAll alone.
        state.PauseTiming();
        TModel model(tasks);
        const double start = CpuSeconds();
        state.ResumeTiming();
        model.AssignAll();
        state.PauseTiming();
        seconds += CpuSeconds() - start;
        // Frees all 2 × tasks assignments while paused, so neither the benchmark's time nor
        // "seconds" includes the teardown.
        model.facade.reset();
        state.ResumeTiming();
    }
    ReportPerAssignment(state, seconds, 2 * tasks);
}

void ClearAssignments(benchmark::State& state)
{
    const auto tasks = static_cast<std::size_t>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TModel model(tasks);
        // The assignments are made untimed, so only Clear is measured.
        model.AssignAll();
        const double start = CpuSeconds();
        state.ResumeTiming();
        model.facade->GetAssignmentManager().Clear();
        state.PauseTiming();
        seconds += CpuSeconds() - start;
        model.facade.reset();
        state.ResumeTiming();
    }
    ReportPerAssignment(state, seconds, 2 * tasks);
}

// The assignment section read into a model that holds the same tasks and resources.
void LoadAssignmentSection(benchmark::State& state)
{
    const auto tasks = static_cast<std::size_t>(state.range(0));
    TModel model(tasks);
    model.AssignAll();
    // The section is written once. Each iteration then reads a fresh stream built from the same
    // bytes.
    TMemoryStream section;
    {
        TTMArch arch(section);
        arch.SetMode(TTMArch::Writing);
        model.facade->GetAssignmentManager().SaveAssignments(arch);
    }
    const std::vector<std::uint8_t> bytes = section.Bytes();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied first, so each load starts from no assignments while the tasks and resources it
        // refers to stay in place.
        model.facade->GetAssignmentManager().Clear();
        TMemoryStream stream(bytes);
        TTMArch arch(stream);
        const double start = CpuSeconds();
        state.ResumeTiming();
        model.facade->GetAssignmentManager().LoadAssignments(arch);
        state.PauseTiming();
        seconds += CpuSeconds() - start;
        state.ResumeTiming();
    }
    ReportPerAssignment(state, seconds, 2 * tasks);
}

} // namespace

// Three sizes, from 1,000 to 100,000, show whether ns_per_assignment stays flat as the list grows.
BENCHMARK(AssignEveryTask)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ClearAssignments)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAssignmentSection)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
