// Completing an occurrence of a recurring task: a completed copy stays behind and the task
// moves on to its next occurrence.

#include "model/core/TMContract.h"
#include "model/core/TMKernel.h"
#include "model/recurrence/TMRecurrenceRuleBase.h"
#include "model/tasks/TMTaskManager.h"

namespace orlo {

bool TTMTaskManager::SeriesEnds(ITMRecurrenceRule& rule, TDateTime due, TDateTime& next)
{
    bool ends = false;
    if (rule.GetEndKind() == ekAfterRepeats) {
        if (rule.GetRepeatCount() <= 1)
            ends = true;
        else
            rule.SetRepeatCount(rule.GetRepeatCount() - 1);
    }
    // After the count is lowered: the last date of an after-repeats series depends on it.
    next = rule.NextOccurrence(due);
    // A series that ends on a date ends when its next occurrence would pass that date; an
    // occurrence on the end date itself still comes.
    if (rule.GetEndKind() == ekOnDate && IsLaterThan(next, rule.GetEndDate()))
        ends = true;
    // No further date (the calendar's end, a pattern that yields nothing more) ends it too.
    if (next == 0 || !IsLaterThan(next, due))
        ends = true;
    return ends;
}

void TTMTaskManager::CompleteRecurringTask(ITMTask* task)
{
    auto* own = dynamic_cast<TTMTask*>(task);
    TMRequire(own != nullptr, "TMTaskManager", "only tasks of this manager can be completed");
    ITMRecurrenceRule* rule = own->GetRuleInForce();
    if (own->GetRecurrenceKind() == rkOnce || rule == nullptr)
        return;
    const TTMServices& services = GetKernel().GetServices();
    {
        TTMUpdateBracket bracket(GetKernel());
        const TDateTime due = own->GetDueDate();
        TDateTime next = 0;
        if (SeriesEnds(*rule, due, next)) {
            // The task becomes an ordinary completed task due on its last occurrence.
            own->SetRecurrenceKind(rkOnce);
            own->SetDueDate(due);
            own->SetDone(true);
        } else {
            // A done copy records this occurrence; the task moves on to the next one. It moves
            // on from its due date, not its start: a start that the pattern does not hit
            // (a monthly day after the start's day) would otherwise repeat the first occurrence.
            TTMTask* copy = dynamic_cast<TTMTask*>(NewTask());
            copy->Assign(*own);
            copy->SetRecurrenceKind(rkOnce);
            copy->SetDone(true);
            services.Debug.Write("Before: Stamp - " + services.Locale.ShortDate(copy->GetDueDate()) + ",Src - " +
                                 services.Locale.ShortDate(due));
            copy->SetDueDate(due);
            services.Debug.Write("After: Stamp - " + services.Locale.ShortDate(copy->GetDueDate()) + ",Src - " +
                                 services.Locale.ShortDate(own->GetDueDate()));
            NotifyAdded(copy);
            rule->SetStart(next);
            own->SetStatus(tsCreated);
            own->SetComplete(0);
            own->SetActualTime(0);
            own->UpdateReminderTime();
        }
        NotifyChanged(own);
    }
    CheckReminders();
}

} // namespace orlo
