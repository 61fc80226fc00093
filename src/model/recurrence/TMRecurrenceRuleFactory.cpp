/*
 * Maps a kind number to a new rule of that kind, with its start and end date set to the given
 * moment. RecurrenceRuleFactory hands out one shared factory, built on first use.
 */
#include "model/recurrence/TMRecurrenceRuleFactory.h"

#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo {

std::unique_ptr<ITMRecurrenceRule> TTMRecurrenceRuleFactory::CreateRule(int kind, TDateTime now) const
{
    switch (kind) {
    case rkHourly:
        return std::make_unique<TTMRecurrenceRuleHourly>(now);
    case rkDaily:
        return std::make_unique<TTMRecurrenceRuleDaily>(now);
    case rkWeekly:
        return std::make_unique<TTMRecurrenceRuleWeekly>(now);
    case rkMonthly:
        return std::make_unique<TTMRecurrenceRuleMonthly>(now);
    case rkAnnually:
        return std::make_unique<TTMRecurrenceRuleAnnually>(now);
    case rkOnce:
        return std::make_unique<TTMRecurrenceRuleOnce>(now);
    // Any other kind number yields no rule, and callers must check for null.
    default:
        return nullptr;
    }
}

const ITMRecurrenceRuleFactory& RecurrenceRuleFactory()
{
    // A function-local static is built once, on the first call, and later calls return the same
    // object.
    static const TTMRecurrenceRuleFactory factory;
    return factory;
}

} // namespace orlo
