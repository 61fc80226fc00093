/*
 * Lists named edits, each a lambda applied to a facade, covering tasks, categories, resources,
 * filter presets, column layouts, the password and a full clear. Each call to JournalEdits builds
 * a fresh vector. Tests call Apply on a model loaded from the generated database, and the fixed
 * task indices rely on that database holding enough tasks; the fixture writes 60. Some edits open
 * a TTMUpdateBracket so that several steps form one edit, while the rest are a single manager
 * call.
 */
#pragma once

// The kinds of edit the journal must carry, each as the program makes it: through the task
// manager and the other managers, inside one update bracket.

#include <functional>
#include <string>
#include <vector>

#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/core/TMUpdateBracket.h"
#include "model/filters/ITMFilter.h"
#include "model/layouts/STColumnList.h"
#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/resources/ITMResource.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo::test {

// Name becomes the gtest case name, so it must be a valid identifier and unique in the list. Apply
// performs the edit on the facade it is given.
struct TJournalEdit {
    const char* Name;
    std::function<void(TTMFacade&)> Apply;
};

// The root's first child is used without a check, so the root must have at least one child.
inline ITMCategory* FirstCategory(TTMFacade& facade)
{
    return facade.GetCategoryManager().GetRoot()->GetChild(0);
}

inline std::vector<TJournalEdit> JournalEdits()
{
    return {
        {"toggleDone", [](TTMFacade& f) { f.GetTaskManager().ToggleDone(3); }},
        {"addTasksFromText",
         [](TTMFacade& f) { f.GetTaskManager().CreateTasksFromText(FirstCategory(f)->GetIDString(), "one\ntwo"); }},
        {"deleteTask", [](TTMFacade& f) { f.GetTaskManager().DeleteTask(5, false); }},
        {"moveTask", [](TTMFacade& f) { f.GetTaskManager().MoveTask(40, 2); }},
        {"duplicateTask", [](TTMFacade& f) { f.GetTaskManager().DuplicateTask(f.GetTaskManager().GetTask(7)); }},
        {"renameTask",
         [](TTMFacade& f) {
             // The bracket makes the in-place rename and its NotifyChanged one edit; NotifyChanged
             // reports the change made directly on the task to the manager.
             TTMUpdateBracket bracket(f);
             ITMTask* task = f.GetTaskManager().GetTask(11);
             task->SetName("renamed in place");
             f.GetTaskManager().NotifyChanged(task);
         }},
        {"changeSeveralTasksAndAddOne",
         [](TTMFacade& f) {
             // Replaced in place while one added after them stays last.
             TTMUpdateBracket bracket(f);
             ITMTaskManager& tasks = f.GetTaskManager();
             // The values form an initializer list of int, and each is converted to std::size_t
             // when bound to index, so tasks 30, 2 and 17 change in that order.
             for (std::size_t index : {30, 2, 17}) {
                 ITMTask* task = tasks.GetTask(index);
                 task->SetName("changed at " + std::to_string(index));
                 tasks.NotifyChanged(task);
             }
             // Created inside the same bracket after the three changes.
             tasks.CreateTasksFromText(FirstCategory(f)->GetIDString(), "added after the changes");
             ITMTask* first = tasks.GetTask(0);
             // Toggles between 0 and 1 so the edit changes something whatever the current value: a
             // priority of 3 becomes 0, and 0 becomes 1.
             first->SetPriority(first->GetPriority() == 0 ? 1 : 0);
             tasks.NotifyChanged(first);
         }},
        {"addCategoryAndTaskInIt",
         [](TTMFacade& f) {
             TTMUpdateBracket bracket(f);
             // The returned category's ID receives a task in the same bracket, so the new category
             // and its task are one edit.
             ITMCategory* added = f.GetCategoryManager().AddCategory(FirstCategory(f), "Added", 2);
             f.GetTaskManager().CreateTasksFromText(added->GetIDString(), "in the new category");
         }},
        {"deleteCategory",
         [](TTMFacade& f) {
             TTMUpdateBracket bracket(f);
             // Deletes the root's second child, so the tree must have at least two top-level
             // categories.
             f.GetCategoryManager().GetRoot()->DeleteChild(1);
         }},
        {"password",
         [](TTMFacade& f) {
             TTMUpdateBracket bracket(f);
             // Protection is switched on before the password is set, both inside one bracket.
             f.SetPasswordProtected(true);
             f.SetPassword("secret");
         }},
        {"assignResource",
         [](TTMFacade& f) {
             TTMUpdateBracket bracket(f);
             // Assigns resource 0 to task 20, so the resource list must not be empty.
             f.GetAssignmentManager().AssignResource(f.GetTaskManager().GetTask(20), f.GetResourceManager().GetItem(0));
         }},
        {"editAnAssignedTask",
         [](TTMFacade& f) {
             // Relies on an assignment already existing at index 0 when the edit runs.
             ITMAssignment* assignment = f.GetAssignmentManager().GetItem(0);
             // ToggleDone takes an index, so the assigned task's position is found from its ID
             // string.
             const int index = f.GetTaskManager().IndexOf(assignment->GetTask()->GetIDString());
             f.GetTaskManager().ToggleDone(index);
         }},
        {"completeARecurringTaskWithResources",
         [](TTMFacade& f) {
             ITMTaskManager& tasks = f.GetTaskManager();
             int index = 0;
             // Scans to the first task that recurs and is not done; there is no bounds check, so
             // the model must hold such a task.
             while (tasks.GetTask(static_cast<std::size_t>(index))->GetRecurrenceKind() == rkOnce ||
                    tasks.GetTask(static_cast<std::size_t>(index))->GetDone())
                 ++index;
             ITMTask* task = tasks.GetTask(static_cast<std::size_t>(index));
             {
                 // This bracket closes before ToggleDone, so the completion sees a task that
                 // already has both resources.
                 TTMUpdateBracket bracket(f);
                 f.GetAssignmentManager().AssignResource(task, f.GetResourceManager().GetItem(0));
                 f.GetAssignmentManager().AssignResource(task, f.GetResourceManager().GetItem(1));
             }
             // Its done copy gets assignments of its own, appended to the list.
             tasks.ToggleDone(index);
         }},
        {"savePreset",
         [](TTMFacade& f) {
             TTMUpdateBracket bracket(f);
             f.GetFilterManager().SaveAsPreset("kept by the journal");
         }},
        {"addLayout",
         [](TTMFacade& f) {
             TTMUpdateBracket bracket(f);
             f.GetColumnLayouts().AddLayout("journal layout");
         }},
        {"moveCategoryDown", [](TTMFacade& f) { FirstCategory(f)->MoveDown(); }},
        {"sortCategories", [](TTMFacade& f) { f.GetCategoryManager().GetRoot()->SortChildren(); }},
        {"renameCategory", [](TTMFacade& f) { FirstCategory(f)->SetName("Renamed"); }},
        {"moveTasksToCategory",
         [](TTMFacade& f) {
             ITMTaskManager& tasks = f.GetTaskManager();
             // Tasks 4 and 12 are named by ID and moved into the root's third child.
             tasks.MoveTasksToCategory({tasks.GetTask(4)->GetIDString(), tasks.GetTask(12)->GetIDString()},
                                       f.GetCategoryManager().GetRoot()->GetChild(2)->GetIDString());
         }},
        {"setDueDateForTasks",
         [](TTMFacade& f) {
             ITMTaskManager& tasks = f.GetTaskManager();
             // The clock is fixed to GeneratorNow by TJournalModel, so now plus 9 gives the same
             // date on every run.
             tasks.SetDueDateForTasks({tasks.GetTask(6), tasks.GetTask(13)}, f.GetServices().Clock.Now() + 9);
         }},
        {"priorityUpAndDown",
         [](TTMFacade& f) {
             TTMUpdateBracket bracket(f);
             f.GetTaskManager().GetTask(14)->PriorityUp();
             f.GetTaskManager().GetTask(15)->PriorityDown();
         }},
        {"clearEverything", [](TTMFacade& f) { f.Clear(); }},
        {"severalEdits",
         [](TTMFacade& f) {
             // Five separate edits with no bracket. The move and the delete shift indices, so the
             // second toggle of index 1 can hit a different task than the first.
             f.GetTaskManager().ToggleDone(1);
             f.GetTaskManager().MoveTask(30, 0);
             f.GetTaskManager().CreateTasksFromText(FirstCategory(f)->GetIDString(), "later");
             f.GetTaskManager().DeleteTask(2, false);
             f.GetTaskManager().ToggleDone(1);
         }},
    };
}

} // namespace orlo::test
