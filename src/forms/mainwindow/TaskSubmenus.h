#pragma once

class QMenu;

namespace orlo {

class ITMKernel;
class TTMTaskViewController;

// The task commands that choose a value from a list, as sub-menus rebuilt each time they open:
// "Change Category" (the first-level categories, "&" doubled; enabled while a task is focused),
// "Change Status" (the six statuses), and the due-date calendar of "Set Due Date for selected
// tasks". Each applies to the selected tasks.
void AttachChangeCategoryMenu(QMenu& menu, ITMKernel& facade, TTMTaskViewController& taskView);
void AttachChangeStatusMenu(QMenu& menu, ITMKernel& facade, TTMTaskViewController& taskView);
void AttachDueDateMenu(QMenu& menu, TTMTaskViewController& taskView);

} // namespace orlo
