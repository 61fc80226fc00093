#pragma once

#include "model/recurrence/ITMRecurrenceRule.h"

namespace orlo {

class TTMRecurrenceRuleFactory final : public ITMRecurrenceRuleFactory {
public:
    std::unique_ptr<ITMRecurrenceRule> CreateRule(int kind, TDateTime now) const override;
};

// The one factory of the program.
const ITMRecurrenceRuleFactory& RecurrenceRuleFactory();

} // namespace orlo
