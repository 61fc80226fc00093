// What a grid refresh, the one-minute reminder check and restoring a selection cost at the
// sizes a large database reaches.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "model/recurrence/TMRecurrenceNames.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"
#include "model/tasks/IReminderListener.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTask.h"

namespace orlo {
namespace {

// Returns noon on 10 March 2024 on every call, so derived dates repeat between runs and the April
// reminders below all lie ahead.
class TFixedClock final : public ITMClock {
public:
    TDateTime Now() const override { return EncodeDate(2024, 3, 10) + EncodeTime(12, 0, 0); }
};

class TCountingReminders final : public IReminderListener {
public:
    void RemindDone() override {}
    // Counts the reminders fired; RemindDone does nothing.
    void Remind(ITMTask*) override { ++reminded; }
    long reminded = 0;
};

// A facade holding `count` tasks, each shaped by `shape`.
struct TModel {
    TFixedClock clock;
    TTMNullDebugSink debug;
    TTMUnattendedPrompt prompt{debug, false};
    TTMIsoLocale locale;
    TTMMemoryClipboard clipboard;
    // Members are built in declaration order: the services bundle the members above them, and the
    // facade is built from the services last.
    TTMServices services{clock, prompt, locale, debug, clipboard};
    TTMFacade facade{services};

    template <class Shape>
    TModel(int count, Shape shape)
    {
        // Creates count tasks in list order. Each is cast to TTMTask, which throws std::bad_cast
        // if the manager returns another type, and is handed with its index to shape.
        for (int i = 0; i < count; ++i)
            shape(i, dynamic_cast<TTMTask&>(*facade.GetTaskManager().NewTask()));
    }
    ITMTaskManager& Tasks() { return facade.GetTaskManager(); }
};

constexpr int GridTasks = 10000;
constexpr int LargeList = 100000;

void Recurring(TTMTask& task, std::uint8_t kind)
{
    // Sets the kind and turns on the due date after the shape has configured the rule of that
    // kind.
    task.SetRecurrenceKind(kind);
    task.SetHasDueDate(true);
}

void WeeklyEndingAfterRepeats(int i, TTMTask& task)
{
    // The task's weekly rule is looked up by kind and cast by reference, which throws
    // std::bad_cast if the rule is of another type.
    auto& rule = dynamic_cast<TTMRecurrenceRuleWeekly&>(*task.GetRecurrenceRules().FindByKind(rkWeekly));
    // Starts are spread over a year from 1 January 2024 at 9:00; for example, task 400 starts 35
    // days in. Two week days are set, and the series ends after 100,000 repeats.
    rule.SetStart(EncodeDate(2024, 1, 1) + i % 365 + EncodeTime(9, 0, 0));
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(1) | MemberBit(4)));
    rule.SetEndKind(ekAfterRepeats);
    rule.SetRepeatCount(100000);
    Recurring(task, rkWeekly);
}

void MonthlyEndingAfterRepeats(int i, TTMTask& task)
{
    auto& rule = dynamic_cast<TTMRecurrenceRuleMonthly&>(*task.GetRecurrenceRules().FindByKind(rkMonthly));
    rule.SetStart(EncodeDate(2024, 1, 1) + i % 365 + EncodeTime(9, 0, 0));
    // The day of month runs from 1 to 31 with the index; for example, task 40 gets day 10.
    rule.SetDayOfMonth(1 + i % 31);
    rule.SetEndKind(ekAfterRepeats);
    rule.SetRepeatCount(100000);
    Recurring(task, rkMonthly);
}

// Sundays of the last week of February: years apart.
void SparseWeekly(int i, TTMTask& task)
{
    auto& rule = dynamic_cast<TTMRecurrenceRuleWeekly&>(*task.GetRecurrenceRules().FindByKind(rkWeekly));
    // Starts are spread over 7300 days from 1 January 2000.
    rule.SetStart(EncodeDate(2000, 1, 1) + i % 7300 + EncodeTime(9, 0, 0));
    rule.SetWeekMode(wmWeeksOfMonth);
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(7)));
    rule.SetMonths(static_cast<std::uint16_t>(MemberBit(2)));
    rule.SetWeeksOfMonth(static_cast<std::uint8_t>(MemberBit(LastWeekOfMonth)));
    Recurring(task, rkWeekly);
}

// One grid refresh: every task's derived due date.
template <void (*Shape)(int, TTMTask&)>
void BM_DueDatesRefresh(benchmark::State& state)
{
    TModel model(GridTasks, Shape);
    ITMTaskManager& tasks = model.Tasks();
    for (std::size_t i = 0; i < tasks.GetCount(); ++i) // the first refresh is measured below
        benchmark::DoNotOptimize(tasks.GetTask(i)->GetDueDate());
    // Each timed pass reads every due date again after the untimed pass above. Summing keeps each
    // call's result in use.
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t i = 0; i < tasks.GetCount(); ++i)
            sum += tasks.GetTask(i)->GetDueDate();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * GridTasks);
}
BENCHMARK(BM_DueDatesRefresh<WeeklyEndingAfterRepeats>)
    ->Name("DueDates/10k/weekly-100k-repeats")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueDatesRefresh<MonthlyEndingAfterRepeats>)
    ->Name("DueDates/10k/monthly-100k-repeats")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueDatesRefresh<SparseWeekly>)->Name("DueDates/10k/sparse-weekly")->Unit(benchmark::kMillisecond);

// The first refresh after the rules were read or edited: nothing computed yet.
template <void (*Shape)(int, TTMTask&)>
void BM_DueDatesFirstRefresh(benchmark::State& state)
{
    // Building and freeing the model run with timing paused, so each iteration times only the
    // first due-date pass over 10,000 fresh tasks.
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<TModel>(GridTasks, Shape);
        state.ResumeTiming();
        double sum = 0;
        for (std::size_t i = 0; i < model->Tasks().GetCount(); ++i)
            sum += model->Tasks().GetTask(i)->GetDueDate();
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * GridTasks);
}
BENCHMARK(BM_DueDatesFirstRefresh<WeeklyEndingAfterRepeats>)
    ->Name("DueDatesFirst/10k/weekly-100k-repeats")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueDatesFirstRefresh<MonthlyEndingAfterRepeats>)
    ->Name("DueDatesFirst/10k/monthly-100k-repeats")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueDatesFirstRefresh<SparseWeekly>)
    ->Name("DueDatesFirst/10k/sparse-weekly")
    ->Unit(benchmark::kMillisecond);

// The last date of one series of 100,000 weekly repeats: the walk a description or the end of
// a series pays once per change of the rule.
void BM_LastDateWalk(benchmark::State& state)
{
    TTMRecurrenceRuleWeekly rule(EncodeDate(2024, 1, 1) + EncodeTime(9, 0, 0));
    rule.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(1) | MemberBit(4)));
    rule.SetEndKind(ekAfterRepeats);
    int repeats = 100000;
    for (auto _ : state) {
        rule.SetRepeatCount(repeats); // a new value drops what was computed
        // The count alternates between 100,000 and 99,999, so every SetRepeatCount differs from
        // the one before and each iteration pays the full walk.
        repeats = repeats == 100000 ? 99999 : 100000;
        benchmark::DoNotOptimize(rule.GetLastDate());
    }
}
BENCHMARK(BM_LastDateWalk)->Name("LastDate/weekly-100k-repeats")->Unit(benchmark::kMillisecond);

// The one-minute tick over a large list: every task has a reminder, none is due yet.
void BM_CheckReminders(benchmark::State& state)
{
    TModel model(LargeList, [](int i, TTMTask& task) {
        task.SetReminderEnabled(true);
        // Reminder dates run over 100 days from 1 April 2024, all after the fixed clock's 10
        // March. CheckReminders therefore visits every task without firing any, and reminded stays
        // 0.
        task.SetReminderDate(EncodeDate(2024, 4, 1) + i % 100);
        task.UpdateReminderTime();
    });
    TCountingReminders reminders;
    // The listener is a local that outlives every CheckReminders call below.
    model.Tasks().SetReminderListener(&reminders);
    for (auto _ : state)
        model.Tasks().CheckReminders();
    benchmark::DoNotOptimize(reminders.reminded);
    state.SetItemsProcessed(state.iterations() * LargeList);
}
BENCHMARK(BM_CheckReminders)->Name("CheckReminders/100k")->Unit(benchmark::kMillisecond);

std::vector<std::string> Identities(ITMTaskManager& tasks)
{
    // One ID per task, in the list's current order.
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < tasks.GetCount(); ++i)
        ids.push_back(tasks.GetTask(i)->GetIDString());
    return ids;
}

// Restoring a selection: one lookup per selected row, here every row of the list.
void BM_IndexOf(benchmark::State& state)
{
    TModel model(LargeList, [](int, TTMTask&) {});
    model.Tasks().MoveTask(0, LargeList - 1); // positions shifted once, as after a move
    // The IDs are taken after the move, so they match the shifted positions.
    const std::vector<std::string> ids = Identities(model.Tasks());
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& id : ids)
            sum += model.Tasks().IndexOf(id);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * LargeList);
}
BENCHMARK(BM_IndexOf)->Name("IndexOf/100k/all-rows")->Unit(benchmark::kMillisecond);

void BM_FindByID(benchmark::State& state)
{
    TModel model(LargeList, [](int, TTMTask&) {});
    const std::vector<std::string> ids = Identities(model.Tasks());
    for (auto _ : state) {
        std::size_t found = 0;
        for (const std::string& id : ids)
            found += model.Tasks().FindByID(id) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * LargeList);
}
BENCHMARK(BM_FindByID)->Name("FindByID/100k/all-rows")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orlo
