/*
 * Sets every date of a new task data object to `now`, along with the default recurrence rules.
 */
#include "controllers/taskedit/TaskDataObject.h"

namespace orlo {

TTaskDataObject::TTaskDataObject(TDateTime now) : DueDate(now), ReminderTime(now), ReminderDate(now)
{
    RecurrenceRules.InitDefaults(now);
}

} // namespace orlo
