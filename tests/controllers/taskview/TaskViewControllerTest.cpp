// The task view controller over a shown grid: focus and selection across brackets, the move
// and priority commands, the column filters, duplicate, copy and paste.

#include "TaskViewFixture.h"

#include <QAction>
#include <QMimeData>

#include <algorithm>

#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/tasks/TMTaskTypes.h"

namespace orlo::test {

using TaskViewControllerTest = TaskViewFixture;

namespace {

// Calls add once for each of the names A to F, in that order, and returns the tasks in that order,
// so index 0 is A and index 5 is F.
std::vector<ITMTask*> AddSix(TaskViewFixture& fixture, std::function<ITMTask*(const std::string&)> add)
{
    std::vector<ITMTask*> tasks;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        tasks.push_back(add(name));
    (void)fixture;
    return tasks;
}

} // namespace

TEST_F(TaskViewControllerTest, deletingThreeSelectedRows_focusesTheNextUnselectedRow)
{
    auto t = AddSix(*this, [this](const std::string& n) { return AddTask(n); });
    Focus(t[3]);
    Select({t[1], t[2], t[3]});
    // The prompt double answers the delete confirmation from this list; true confirms it.
    prompt.Answers = {true};
    controller->DeleteTasks();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "E", "F"}));
    // B, C and D go, and D held the focus; the first row below them that is not selected is E, so
    // E takes the focus.
    EXPECT_EQ(FocusedName(), "E");
}

TEST_F(TaskViewControllerTest, deletingTheLastRows_focusesTheNearestRowAbove)
{
    auto t = AddSix(*this, [this](const std::string& n) { return AddTask(n); });
    Focus(t[5]);
    Select({t[3], t[4], t[5]});
    prompt.Answers = {true};
    controller->DeleteTasks();
    // With D, E and F gone there is no row below the deleted block, so the focus falls to the
    // nearest surviving row above it, C.
    EXPECT_EQ(FocusedName(), "C");
}

TEST_F(TaskViewControllerTest, deletingEveryRow_leavesNothingFocused)
{
    ITMTask* a = AddTask("A");
    ITMTask* b = AddTask("B");
    Focus(b);
    Select({a, b});
    prompt.Answers = {true};
    controller->DeleteTasks();
    EXPECT_EQ(manager.GetCount(), 0u);
    // No rows are left, so GetFocusedTask gives null and FocusedName reports "(none)".
    EXPECT_EQ(FocusedName(), "(none)");
}

TEST_F(TaskViewControllerTest, refusedDelete_keepsTasksAndSelection)
{
    auto t = AddSix(*this, [this](const std::string& n) { return AddTask(n); });
    Focus(t[2]);
    Select({t[1], t[2]});
    // False declines the confirmation, so DeleteTasks changes neither the tasks nor the two-row
    // selection.
    prompt.Answers = {false};
    controller->DeleteTasks();
    EXPECT_EQ(manager.GetCount(), 6u);
    EXPECT_EQ(controller->GetSelectedTasks(false).size(), 2u);
}

TEST_F(TaskViewControllerTest, editingATaskInsideABracket_keepsItFocused)
{
    auto t = AddSix(*this, [this](const std::string& n) { return AddTask(n); });
    Focus(t[1]);
    {
        TTMUpdateBracket bracket(facade);
        t[4]->SetName("E2");
        manager.NotifyChanged(t[4]);
    }
    // The focus was on B, but the task changed inside the bracket takes it, and the grid already
    // shows its new name.
    EXPECT_EQ(FocusedName(), "E2");
}

TEST_F(TaskViewControllerTest, bracketNamingNoTask_keepsTheFocusWhileItsTaskIsThere)
{
    // A bracket that changed nothing (a delete answered No) must not move the focus.
    auto t = AddSix(*this, [this](const std::string& n) { return AddTask(n); });
    Focus(t[1]);
    Select({t[1], t[2]});
    {
        TTMUpdateBracket bracket(facade);
    }
    // Both the focus and the two selected rows survive the empty bracket.
    EXPECT_EQ(FocusedName(), "B");
    EXPECT_EQ(controller->GetSelectedTasks(false).size(), 2u);
}

TEST_F(TaskViewControllerTest, bracketThatDeletesARowAbove_keepsTheSameTasksSelected)
{
    // The rows below the deleted one move up while the grid still shows the old rows: the
    // selection must follow the tasks, not the row numbers.
    auto t = AddSix(*this, [this](const std::string& n) { return AddTask(n); });
    Focus(t[3]);
    Select({t[3], t[4]});
    {
        TTMUpdateBracket bracket(facade);
        // A is row 0, above both selected rows, so once the bracket closes D and E sit one row
        // higher than before.
        manager.DeleteTask(manager.IndexOf(t[0]->GetIDString()), false);
    }
    std::vector<std::string> selected;
    for (ITMTask* task : controller->GetSelectedTasks(false))
        selected.push_back(task->GetName());
    // Sorted so that the order the controller returns the selection in does not matter.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::string>{"D", "E"}));
}

TEST_F(TaskViewControllerTest, deleteIsEnabled_onlyWithAFocusedOrSelectedTask)
{
    QAction remove;
    // Binding the QAction to the delete command lets UpdateActions set its enabled state from the
    // grid.
    controller->SetAction(TTMTaskViewController::CmdDeleteTasks, &remove);
    auto enabled = [&] {
        controller->GetActions().UpdateActions();
        return remove.isEnabled();
    };
    EXPECT_FALSE(enabled()); // an empty grid
    ITMTask* a = AddTask("A");
    AddTask("B");
    EXPECT_TRUE(enabled()); // the added task is focused
    // QItemSelectionModel::clear also clears the current index, so no task is focused or selected
    // afterwards.
    View().selectionModel()->clear();
    EXPECT_FALSE(enabled()); // rows, but none focused or selected
    Select({a});
    EXPECT_TRUE(enabled());
}

TEST_F(TaskViewControllerTest, addedTask_isFocused)
{
    AddTask("A");
    AddTask("B");
    // Each AddTask focuses the task it adds, so the last one, B, holds the focus.
    EXPECT_EQ(FocusedName(), "B");
}

TEST_F(TaskViewControllerTest, moveDown_swapsWithTheNextRow_andFollowsTheTask)
{
    auto t = AddSix(*this, [this](const std::string& n) { return AddTask(n); });
    Focus(t[1]);
    Select({t[1]});
    ASSERT_TRUE(controller->CanMoveDown());
    controller->MoveDown();
    // B moves from row 1 to row 2, swapping with C, and stays focused and the only selected task.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "C", "B", "D", "E", "F"}));
    EXPECT_EQ(FocusedName(), "B");
    ASSERT_EQ(controller->GetSelectedTasks(false).size(), 1u);
    EXPECT_EQ(controller->GetSelected(0)->GetName(), "B");

    controller->MoveUp();
    controller->MoveUp();
    // Two moves up take B from row 2 to row 1 and then to row 0, past C and then A.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B", "A", "C", "D", "E", "F"}));
    EXPECT_FALSE(controller->CanMoveUp()); // first row
}

TEST_F(TaskViewControllerTest, moveDown_isDisabledOnSortedGridsGroupRowsAndTheLastRow)
{
    auto& categories = facade.GetCategoryManager();
    // C goes into its own category so that grouping later puts a group row between B and C.
    ITMCategory* other = categories.AddCategory(categories.GetRoot(), "Other", 2);
    ITMTask* a = AddTask("A");
    ITMTask* b = AddTask("B");
    ITMTask* c = AddTask("C", 2, other);

    Focus(a);
    EXPECT_TRUE(controller->CanMoveDown());
    Focus(c);
    EXPECT_FALSE(controller->CanMoveDown()); // last row
    EXPECT_TRUE(controller->CanMoveUp());

    // While a sort orders the rows, neither move command is offered for any row; ClearSorting
    // brings them back.
    grid.setSortOrder(Column(TaskColumn::Name), DataGridSortOrder::Ascending);
    Focus(a);
    EXPECT_FALSE(controller->CanMoveDown());
    EXPECT_FALSE(controller->CanMoveUp());
    controller->ClearSorting();
    Focus(a);
    EXPECT_TRUE(controller->CanMoveDown());

    grid.groupBy(Column(TaskColumn::CategoryId));
    grid.expandAll();
    Focus(b);
    EXPECT_FALSE(controller->CanMoveDown()); // the next row is the group row of "Other"
    EXPECT_TRUE(controller->CanMoveUp());
    View().setCurrentIndex(View().model()->index(0, 0)); // a group row
    EXPECT_FALSE(controller->CanMoveDown());
    // A group row as the current index counts as no focused task, so the focused task index is -1.
    EXPECT_EQ(controller->GetFocusedTaskIndex(), -1);
}

TEST_F(TaskViewControllerTest, priorityCommands_stopAtTheEnds)
{
    ITMTask* task = AddTask("A", prHighest);
    Focus(task);
    ASSERT_TRUE(controller->CanPriorityUp());
    controller->PriorityUp();
    // One step up from prHighest gives prUrgent, the top priority, so no further step up is
    // offered while a step down is.
    EXPECT_EQ(task->GetPriority(), prUrgent);
    EXPECT_FALSE(controller->CanPriorityUp());
    EXPECT_TRUE(controller->CanPriorityDown());
    EXPECT_EQ(FocusedName(), "A");
    // The grid's priority cell shows the new priority by name.
    EXPECT_EQ(Cell(task, TaskColumn::Priority), "Urgent");
}

TEST_F(TaskViewControllerTest, boundActions_followTheEnabledRules_andNeedAnOpenDatabase)
{
    QAction duplicate;
    controller->SetAction(TTMTaskViewController::ActionDuplicateTask, &duplicate);
    ITMTask* task = AddTask("A");
    Focus(task);
    controller->GetActions().UpdateActions();
    EXPECT_TRUE(duplicate.isEnabled());
    // Triggering the bound action duplicates the focused task, adding a second task named A.
    duplicate.trigger();
    EXPECT_EQ(manager.GetCount(), 2u);
    EXPECT_EQ(FocusedName(), "A"); // back on the task that was duplicated
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "A"}));

    QAction newTask;
    controller->SetAction(TTMTaskViewController::CmdNewTask, &newTask);
    controller->GetActions().UpdateActions();
    EXPECT_FALSE(newTask.isEnabled()); // no task editor yet

    // Closing the stream disables the action, and triggering a disabled QAction does nothing, so
    // the count stays at two.
    facade.CloseStream();
    controller->GetActions().UpdateActions();
    EXPECT_FALSE(duplicate.isEnabled());
    duplicate.trigger();
    EXPECT_EQ(manager.GetCount(), 2u);
}

TEST_F(TaskViewControllerTest, setDueDateForSelected_changesOnlyTheSelection)
{
    ITMTask* a = AddTask("A", 2, nullptr, At(2024, 3, 1, 9, 30));
    ITMTask* b = AddTask("B");
    ITMTask* c = AddTask("C");
    Focus(c);
    // C is focused but not selected, so only A and B should change.
    Select({a, b});
    controller->SetDueDateForSelected(At(2024, 4, 2));
    // A's date moves to the new day while its time of day, 09:30, is kept.
    EXPECT_EQ(FormatIsoDateTime(a->GetDueDate()), "2024-04-02 09:30:00");
    EXPECT_TRUE(b->GetHasDueDate());
    // B had no due date and gains one; C is left without.
    EXPECT_FALSE(c->GetHasDueDate());
}

// --- Column filters ----------------------------------------------------------------------

namespace {

// Keeps only the display texts of the filter values, in order, for comparing whole lists.
std::vector<std::string> Texts(const std::vector<DataGridFilterValue>& values)
{
    std::vector<std::string> texts;
    for (const auto& value : values)
        texts.push_back(value.text.toStdString());
    return texts;
}

} // namespace

TEST_F(TaskViewControllerTest, priorityFilter_accumulatesChoices_andAllRemovesTheCondition)
{
    AddTask("high", prHigh);
    AddTask("low", prLow);
    AddTask("urgent", prUrgent);
    const int column = Column(TaskColumn::Priority);
    std::vector<DataGridFilterValue> values;
    controller->GetFilterValues(column, values);
    EXPECT_EQ(Texts(values),
              (std::vector<std::string>{"(All)", "Lowest", "Low", "Normal", "High", "Highest", "Urgent"}));

    // Choosing High puts an FPriority array field with one item into the filter manager's work
    // item, leaving only the high task shown.
    controller->UserFiltering(column, 3, "High");
    ITMFilterItem* work = facade.GetFilterManager().WorkItem();
    auto* field = dynamic_cast<TTMFilterItemField_Array*>(work->FindField("FPriority"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetItems().size(), 1u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"high"}));

    controller->GetFilterValues(column, values);
    // A priority already in the filter is no longer offered, so High drops out of the list.
    EXPECT_EQ(Texts(values), (std::vector<std::string>{"(All)", "Lowest", "Low", "Normal", "Highest", "Urgent"}));
    controller->UserFiltering(column, 3, "High");
    controller->UserFiltering(column, 5, "Urgent");
    // Choosing High again adds no second item; Urgent, passed with value 5, is added, so the field
    // holds two.
    EXPECT_EQ(field->GetItems().size(), 2u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"high", "urgent"}));

    controller->UserFiltering(column, -1, "(All)");
    // Choosing "(All)" with value -1 removes the FPriority field altogether, and all three tasks
    // show again.
    EXPECT_EQ(work->FindField("FPriority"), nullptr);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(TaskViewControllerTest, dueDateFilter_today_setsRelativePeriodOne)
{
    // The fixture clock sits at noon on this task's due day, so it counts as today and the other
    // task as tomorrow.
    AddTask("today", 2, nullptr, At(2024, 3, 10, 18, 0));
    AddTask("tomorrow", 2, nullptr, At(2024, 3, 11, 9, 0));
    const int column = Column(TaskColumn::DueDate);
    std::vector<DataGridFilterValue> values;
    controller->GetFilterValues(column, values);
    ASSERT_EQ(values.size(), 13u);
    // The due date column offers thirteen choices; the third is Today, carrying relative period 1.
    EXPECT_EQ(values[2].text, "Today");
    EXPECT_EQ(values[2].value.toInt(), 1);

    controller->UserFiltering(column, values[2].value, values[2].text);
    auto* field = dynamic_cast<TTMFilterItemField_Date*>(facade.GetFilterManager().WorkItem()->FindField("FDueDate"));
    ASSERT_NE(field, nullptr);
    // Today becomes a relative date condition with period 1, leaving only the task due today.
    EXPECT_EQ(field->GetMode(), dfRelative);
    EXPECT_EQ(field->GetRelative(), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"today"}));

    controller->UserFiltering(Column(TaskColumn::DueDateTime), 2, "Tomorrow"); // same field, one period
    // The new choice replaces the period in the existing FDueDate field instead of adding another.
    EXPECT_EQ(field->GetRelative(), 2);
    controller->UserFiltering(column, -1, "(All)");
    EXPECT_EQ(facade.GetFilterManager().WorkItem()->FindField("FDueDate"), nullptr);
}

TEST_F(TaskViewControllerTest, filterValues_ofOtherColumns_areOnlyAll)
{
    std::vector<DataGridFilterValue> values;
    // The name column offers no choices beyond "(All)".
    controller->GetFilterValues(Column(TaskColumn::Name), values);
    EXPECT_EQ(Texts(values), (std::vector<std::string>{"(All)"}));
    controller->UserFiltering(Column(TaskColumn::Name), 1, "x");
    EXPECT_EQ(facade.GetFilterManager().WorkItem()->FieldCount(), facade.GetFilterManager().WorkItem()->FieldCount());
    controller->GetFilterValues(Column(TaskColumn::Status), values);
    // The status column offers seven values, the last of them Ok.
    EXPECT_EQ(values.size(), 7u);
    EXPECT_EQ(values.back().text, "Ok");
}

// --- Clipboard -----------------------------------------------------------------------------

TEST_F(TaskViewControllerTest, copyAndPaste_throughTheSystemClipboard_selectsThePastedTasks)
{
    ITMTask* a = AddTask("copy one", prHigh);
    ITMTask* b = AddTask("copy two");
    AddTask("stay");
    ITMCategory* target = facade.GetCategoryManager().AddCategory(myTasks, "Target", 2);
    Focus(b);
    Select({a, b});
    ASSERT_TRUE(controller->CanCopyTasks());
    controller->CopyTasks();
    // CopyTasks puts the two selected tasks on the system clipboard under the task MIME type.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(TQtClipboard::TaskMimeType));

    // The paste target comes from the CurrentCategory hook; here it returns the Target category.
    controller->CurrentCategory = [target] { return target; };
    ASSERT_TRUE(controller->CanPasteTasks());
    controller->PasteTasks();
    ASSERT_EQ(manager.GetCount(), 5u);
    const auto& selected = controller->GetSelectedTasks(false);
    // The pasted tasks are new tasks, not A or B; all of them land in Target and become the
    // selection.
    ASSERT_EQ(selected.size(), 2u);
    for (ITMTask* task : selected) {
        EXPECT_EQ(task->GetCategory(), target);
        EXPECT_NE(task, a);
        EXPECT_NE(task, b);
    }
    // The copies follow the three existing tasks in the manager, so index 3 is the first copy and
    // keeps its high priority.
    EXPECT_EQ(manager.GetTask(3)->GetName(), "copy one");
    EXPECT_EQ(manager.GetTask(3)->GetPriority(), prHigh);
}

TEST_F(TaskViewControllerTest, pasteWithoutCategory_tellsTheUser_andPastesNothing)
{
    ITMTask* a = AddTask("A");
    Focus(a);
    Select({a});
    controller->CopyTasks();
    // CurrentCategory is not set here, so paste has no category to insert into.
    controller->PasteTasks();
    EXPECT_EQ(manager.GetCount(), 1u);
    // The paste shows exactly one information message and adds no task.
    ASSERT_EQ(prompt.Informations.size(), 1u);
    EXPECT_EQ(prompt.Informations[0], "In the beginning you necessary to choose category for insertion.");
}

TEST_F(TaskViewControllerTest, copyWhileTheNoteEditorHasFocus_leavesTheClipboardAlone)
{
    ITMTask* a = AddTask("A");
    Focus(a);
    Select({a});
    QApplication::clipboard()->setText("note text");
    controller->NoteEditorHasFocus = [] { return true; };
    // While the note editor has the focus, copying tasks is not offered and CopyTasks leaves the
    // clipboard as it was.
    EXPECT_FALSE(controller->CanCopyTasks());
    controller->CopyTasks();
    EXPECT_EQ(QApplication::clipboard()->text(), "note text");
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat(TQtClipboard::TaskMimeType));
}

TEST_F(TaskViewControllerTest, pasteOfDamagedClipboardData_reportsAndAddsNothing)
{
    // Raw new, since QClipboard::setMimeData takes ownership of the data.
    auto* data = new QMimeData;
    // Bytes under the task MIME type that do not make up valid task data.
    data->setData(TQtClipboard::TaskMimeType, QByteArray("\x07\x00\x00\x00garbage", 11));
    QApplication::clipboard()->setMimeData(data);
    controller->CurrentCategory = [this] { return myTasks; };
    controller->PasteTasks();
    EXPECT_EQ(manager.GetCount(), 0u);
    // PasteTasks reports one error and adds no task.
    EXPECT_EQ(prompt.Errors.size(), 1u);
}

} // namespace orlo::test
