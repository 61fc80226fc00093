// One task's edit reaching the shown task grid over generated databases of 10,000 and 100,000
// tasks (sorted by due date, grouped by category, all groups open), beside a full refresh of the
// same grid in the same run: Done ticked, the name changed, the due date changed (the row moves
// within its group), the category changed (the row moves to another group). Each edit is measured twice: the update bracket alone (notice, row update,
// focus and selection kept), and with the events that follow it handled (the view's deferred
// layout and one paint). A bracket of MaxRowChanges notices shows what the fallback to one
// rebuild saves.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <string>

#include "support/BenchTaskGrid.h"
#include "model/categories/ITMCategory.h"
#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"
#include "widgets/datagrid/DataGridView.h"

namespace {

using namespace orlo;
using namespace orlo::bench;

// A task in the middle of the list that does not repeat (ticking it makes no copy).
ITMTask* MiddleTask(ITMTaskManager& manager)
{
    for (std::size_t i = manager.GetCount() / 2; i < manager.GetCount(); ++i)
        if (manager.GetTask(i)->GetRecurrenceKind() == rkOnce)
            return manager.GetTask(i);
    return manager.GetTask(0);
}

// Another category than the task's, from the tasks themselves.
ITMCategory* OtherCategory(ITMTaskManager& manager, const ITMTask& task)
{
    for (std::size_t i = 0; i < manager.GetCount(); ++i)
        if (ITMCategory* category = manager.GetTask(i)->GetCategory(); category && category != task.GetCategory())
            return category;
    return task.GetCategory();
}

enum class TEdit { Done, Name, DueDate, Category };

void RunEdit(benchmark::State& state, TEdit edit, bool withEvents)
{
    TBenchTaskGrid run(static_cast<std::size_t>(state.range(0)));
    ITMTaskManager& manager = run.facade.GetTaskManager();
    ITMTask* task = MiddleTask(manager);
    ITMCategory* categories[] = {task->GetCategory(), OtherCategory(manager, *task)};
    // Far apart in the sort: the row moves across much of its group each time.
    const TDateTime dueDates[] = {GeneratorNow() - 300, GeneratorNow() + 300};
    run.controller->SetFocusedTask(task);
    QCoreApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        ++round;
        {
            TTMUpdateBracket bracket(run.facade);
            switch (edit) {
            case TEdit::Done:
                task->SetDone(!task->GetDone());
                break;
            case TEdit::Name:
                task->SetName("Edited " + std::to_string(round));
                break;
            case TEdit::DueDate:
                task->SetHasDueDate(true);
                task->SetDueDate(dueDates[round % 2]);
                break;
            case TEdit::Category:
                task->SetCategory(categories[round % 2]);
                break;
            }
            manager.NotifyChanged(task);
        }
        if (withEvents) {
            QCoreApplication::processEvents();
            run.grid.view()->viewport()->repaint();
        }
    }
    state.counters["rows"] = static_cast<double>(manager.GetCount());
}

void BM_DoneTicked(benchmark::State& state)
{
    RunEdit(state, TEdit::Done, false);
}

void BM_DoneTickedAndPainted(benchmark::State& state)
{
    RunEdit(state, TEdit::Done, true);
}

void BM_NameChanged(benchmark::State& state)
{
    RunEdit(state, TEdit::Name, false);
}

void BM_DueDateChanged(benchmark::State& state)
{
    RunEdit(state, TEdit::DueDate, false);
}

void BM_CategoryChanged(benchmark::State& state)
{
    RunEdit(state, TEdit::Category, false);
}

void BM_CategoryChangedAndPainted(benchmark::State& state)
{
    RunEdit(state, TEdit::Category, true);
}

// What every edit cost before: the whole grid read again, with focus and selection kept, laid
// out and painted (compare with the painted edits).
void BM_FullRefresh(benchmark::State& state)
{
    TBenchTaskGrid run(static_cast<std::size_t>(state.range(0)));
    run.controller->SetFocusedTask(MiddleTask(run.facade.GetTaskManager()));
    for (auto _ : state) {
        {
            TTMUpdateBracket bracket(run.facade); // the bracket's end rebuilds: it told of no task
        }
        QCoreApplication::processEvents();
        run.grid.view()->viewport()->repaint();
    }
}

// As many notices in one bracket as are shown row by row before one rebuild takes over.
void BM_BracketOfMaxRowChanges(benchmark::State& state)
{
    TBenchTaskGrid run(static_cast<std::size_t>(state.range(0)));
    ITMTaskManager& manager = run.facade.GetTaskManager();
    const std::size_t step = manager.GetCount() / TTMTaskViewController::MaxRowChanges;
    int round = 0;
    for (auto _ : state) {
        ++round;
        {
            TTMUpdateBracket bracket(run.facade);
            for (int i = 0; i < TTMTaskViewController::MaxRowChanges; ++i) {
                ITMTask* task = manager.GetTask(static_cast<std::size_t>(i) * step);
                task->SetName("Edited " + std::to_string(round));
                manager.NotifyChanged(task);
            }
        }
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_BaselineSortDoubles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoneTicked)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoneTickedAndPainted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameChanged)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueDateChanged)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryChanged)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CategoryChangedAndPainted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BracketOfMaxRowChanges)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return orlo::bench::RunTaskGridBenchmarks(argc, argv);
}
