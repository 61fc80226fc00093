/*
 * Checks how the fixture's working filter judges tasks: each test adds tasks and conditions (date,
 * text, array, integer) to that filter, then asks `Passes` whether a task is shown. Field values
 * come from the facade's `GetFilterValue` unless a test installs its own provider with
 * `SetOnGetValue`. Relative dates follow `services.Clock.Current`, so moving the clock changes
 * results without editing the filter. Conditions are set up before `Passes` is called, and a later
 * setter call takes effect on the next `Passes`.
 */
#include <map>

#include "FilterTestFixture.h"
#include "model/core/TMContract.h"
#include "model/resources/ITMResource.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// Adds two helpers to the filter fixture: a task with a due date, and a value provider that
// answers from a fixed table of assignment lists.
class FilterEvaluationTest : public FilterFixture {
protected:
    TTMTask* TaskDue(const std::string& name, TDateTime due)
    {
        // The due-date flag is set as well as the date; a task made by `AddTask` alone is the
        // undated case that date conditions treat on their own terms.
        TTMTask* task = AddTask(name);
        task->SetHasDueDate(true);
        task->SetDueDate(due);
        return task;
    }
    // Replaces the facade's provider: each task's assignment list by task name.
    void AssignmentsByName(std::map<std::string, std::vector<std::string>> lists)
    {
        // The table is captured by value, so the provider keeps working after this call returns. A
        // task whose name is not in the table leaves `value` as it was handed in, and the "none"
        // task below is then treated as having no assignment.
        Filters().SetOnGetValue([lists](ITMFilterManager&, const ITMTask* task, ITMFilterItem&, TTMFilterValue& value,
                                        ITMFilterItemField&) {
            const auto it = lists.find(task->GetName());
            if (it != lists.end())
                value = TTMFilterValue::Array(it->second);
        });
    }
};

} // namespace

// The filter as the fixture builds it holds one hidden, empty category condition, and an empty
// filter lets any task through.
TEST_F(FilterEvaluationTest, theWorkingFilterStartsWithOnlyTheEmptyHiddenCategoryCondition_andShowsEveryTask)
{
    ASSERT_EQ(Work().GetName(), "WorkItem");
    ASSERT_EQ(Work().FieldCount(), 1u);
    const ITMFilterItemField* condition = Work().Fields(0);
    EXPECT_EQ(condition->GetKey(), "FCategory");
    EXPECT_STREQ(condition->GetClassName(), "TTMFilterItemField_Array");
    EXPECT_TRUE(condition->GetHidden());
    EXPECT_TRUE(condition->IsEmpty());
    EXPECT_TRUE(Work().IsEmpty());
    EXPECT_TRUE(Passes(AddTask("anything")));
}

TEST_F(FilterEvaluationTest, aTaskWithoutDueDatePassesADateConditionOnlyWithModeNoneOrShowEmptyDates)
{
    TTMTask* undated = AddTask("undated");
    auto& due = AddDate();
    due.SetRelative(rpToday);
    due.SetOperator(TTMFilterItemField_Date::opEqual);
    due.SetDateOne(At(2024, 3, 13));
    due.SetDateBegin(At(2024, 3, 1));
    due.SetDateEnd(At(2024, 3, 31));
    // Every date setting is filled in first, so each mode has data to compare; only `dfNone`, or
    // `showEmpty` being on, lets a task without a due date through.
    for (const std::uint8_t mode : {dfNone, dfRelative, dfOneDate, dfRange}) {
        for (const bool showEmpty : {false, true}) {
            due.SetMode(mode);
            due.SetShowDateNull(showEmpty);
            EXPECT_EQ(Passes(undated), mode == dfNone || showEmpty) << "mode " << int(mode) << " show " << showEmpty;
        }
    }
}

TEST_F(FilterEvaluationTest, todayAcceptsAnyTimeOfTodayAndNothingOfTomorrow)
{
    auto& due = AddDate();
    due.SetMode(dfRelative);
    due.SetRelative(rpToday);
    // These cases show "today" here is 13 March 2024. Midnight and 23:30 of that day pass, while
    // the first minute of the 14th and the last of the 12th fail.
    EXPECT_TRUE(Passes(TaskDue("midnight", At(2024, 3, 13, 0, 0))));
    EXPECT_TRUE(Passes(TaskDue("late", At(2024, 3, 13, 23, 30))));
    EXPECT_FALSE(Passes(TaskDue("tomorrow", At(2024, 3, 14, 0, 0))));
    EXPECT_FALSE(Passes(TaskDue("yesterday", At(2024, 3, 12, 23, 59))));
}

TEST_F(FilterEvaluationTest, aRelativeConditionMovesWithTheCalendarWithoutBeingEdited)
{
    auto& due = AddDate();
    due.SetMode(dfRelative);
    due.SetRelative(rpToday);
    TTMTask* task = TaskDue("due", At(2024, 3, 13, 9, 0));
    EXPECT_TRUE(Passes(task));
    // Moving the clock one day on makes the same task fail. A relative condition is worked out
    // against the clock at each evaluation, not when it is set.
    services.Clock.Current = At(2024, 3, 14, 9, 0);
    EXPECT_FALSE(Passes(task));
}

TEST_F(FilterEvaluationTest, oneDateComparesTheDateByEachOperator)
{
    struct TCase {
        std::uint8_t Operator;
        bool Before, Same, After;
    };
    // For each operator, the expected result of a task due before, on and after the chosen day.
    // Operator 9 matches none of the known ones and lets all three through.
    const TCase cases[] = {
        {TTMFilterItemField_Date::opEqual, false, true, false},
        {TTMFilterItemField_Date::opNotEqual, true, false, true},
        {TTMFilterItemField_Date::opLess, true, false, false},
        {TTMFilterItemField_Date::opLessOrEqual, true, true, false},
        {TTMFilterItemField_Date::opGreater, false, false, true},
        {TTMFilterItemField_Date::opGreaterOrEqual, false, true, true},
        {9, true, true, true}, // an unknown operator decides nothing
    };
    TTMTask* before = TaskDue("before", At(2024, 3, 12, 23, 0));
    TTMTask* same = TaskDue("same", At(2024, 3, 13, 18, 0));
    TTMTask* after = TaskDue("after", At(2024, 3, 14, 1, 0));
    auto& due = AddDate();
    due.SetMode(dfOneDate);
    due.SetDateOne(At(2024, 3, 13, 15, 0));
    // Because 15:00 is dropped, the "same" task at 18:00 still counts as equal, while 23:00 the
    // day before and 01:00 the day after do not.
    EXPECT_EQ(due.GetDateOne(), At(2024, 3, 13)); // the time of day is dropped
    for (const TCase& c : cases) {
        due.SetOperator(c.Operator);
        EXPECT_EQ(Passes(before), c.Before) << int(c.Operator);
        EXPECT_EQ(Passes(same), c.Same) << int(c.Operator);
        EXPECT_EQ(Passes(after), c.After) << int(c.Operator);
    }
}

TEST_F(FilterEvaluationTest, aRangeRunsFromTheFirstDayToTheLastWhateverTheTimes)
{
    auto& due = AddDate();
    due.SetMode(dfRange);
    // The begin time of 15:00 and end time of 08:00 are ignored: 09:00 on the first day and 23:00
    // on the last day both pass, so the range covers whole days.
    due.SetDateBegin(At(2024, 3, 10, 15, 0));
    due.SetDateEnd(At(2024, 3, 12, 8, 0));
    EXPECT_FALSE(Passes(TaskDue("day before", At(2024, 3, 9, 23, 59))));
    EXPECT_TRUE(Passes(TaskDue("first day, early", At(2024, 3, 10, 9, 0))));
    EXPECT_TRUE(Passes(TaskDue("last day, late", At(2024, 3, 12, 23, 0))));
    EXPECT_FALSE(Passes(TaskDue("day after", At(2024, 3, 13, 0, 0))));
}

TEST_F(FilterEvaluationTest, aNameConditionFindsTheTextAnywhereFoldingOnlyAsciiLetters)
{
    auto& name = AddCondition<TTMFilterItemField_String>(FilterFieldStringClass, "FTaskName");
    name.SetText("abc");
    // "abc" is found inside "xABCx" after folding; "ab c" fails because the text has to appear as
    // one unbroken run.
    EXPECT_TRUE(Passes(AddTask("xABCx")));
    EXPECT_FALSE(Passes(AddTask("ab c")));
    name.SetText("\xC3\xA9t\xC3\xA9"); // "été"
    // Only the ASCII 'T' differs in case here; the accented bytes match exactly, so the text is
    // found.
    EXPECT_TRUE(Passes(AddTask("L'\xC3\xA9T\xC3\xA9")));
    EXPECT_FALSE(Passes(AddTask("\xC3\x89T\xC3\x89"))); // "ÉTÉ": accented letters are not folded
}

TEST_F(FilterEvaluationTest, anAssignmentConditionWithAndWithoutExcludeEmpty)
{
    AssignmentsByName({{"A and B", {"A", "B"}}, {"only B", {"B"}}});
    TTMTask* both = AddTask("A and B");
    TTMTask* onlyB = AddTask("only B");
    TTMTask* none = AddTask("none");
    auto& assigned = AddArray("FAssignment");

    assigned.SetExcludeEmpty(true); // no keys: any assignment at all
    EXPECT_TRUE(Passes(both));
    EXPECT_TRUE(Passes(onlyB));
    EXPECT_FALSE(Passes(none));

    // Once a key is chosen, a task passes only if it holds that key. "only B" now fails, and
    // turning `ExcludeEmpty` off lets the unassigned task through again.
    assigned.AddItem("A", "Anne");
    EXPECT_TRUE(Passes(both));
    EXPECT_FALSE(Passes(onlyB));
    EXPECT_FALSE(Passes(none));
    assigned.SetExcludeEmpty(false);
    EXPECT_TRUE(Passes(none));
}

TEST_F(FilterEvaluationTest, aPriorityConditionMatchesTheDecimalTextOfTheValue)
{
    auto& priority = AddArray("FPriority");
    priority.AddItem("0", "Lowest");
    priority.AddItem("5", "Urgent");
    std::vector<bool> shown;
    // Priorities 0 and 5 match the item keys "0" and "5"; 1 and 2 match no key and are hidden.
    for (const std::uint8_t value : {0, 1, 2, 5}) {
        TTMTask* task = AddTask("p" + std::to_string(value));
        task->SetPriority(value);
        shown.push_back(Passes(task));
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
}

TEST_F(FilterEvaluationTest, theCategoryConditionShowsTheTasksOfTheSelectedCategories)
{
    ITMCategory* home = facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Home", 0);
    TTMTask* work = AddTask("work");
    TTMTask* house = AddTask("house");
    house->SetCategory(home);
    TTMTask* loose = AddTask("loose");
    loose->SetCategory(nullptr);
    // The key is looked up as "fcategory" although the field is "FCategory", so `FindField`
    // ignores case. Selecting Home hides tasks in other categories, and also tasks with no
    // category.
    dynamic_cast<TTMFilterItemField_Array&>(*Work().FindField("fcategory")).AddItem(home->GetIDString(), "Home");
    EXPECT_FALSE(Passes(work));
    EXPECT_TRUE(Passes(house));
    EXPECT_FALSE(Passes(loose));
}

TEST_F(FilterEvaluationTest, completionIsTwoForOpenTasksAndOneForDoneOnes)
{
    TTMTask* open = AddTask("open");
    TTMTask* done = AddTask("done");
    done->SetDone(true);
    auto& completion = AddCondition<TTMFilterItemField_Integer>(FilterFieldIntegerClass, "FDone");
    completion.SetValue(2);
    // The value is set but the condition still counts as empty, so it filters nothing until
    // `SetHasValue` is called.
    EXPECT_TRUE(Passes(open)); // still empty: no value chosen
    EXPECT_TRUE(Passes(done));
    completion.SetHasValue(true);
    EXPECT_TRUE(Passes(open));
    EXPECT_FALSE(Passes(done));
}

TEST_F(FilterEvaluationTest, anInactiveConditionNeverExcludesATask)
{
    TTMTask* task = AddTask("plain");
    auto& name = AddCondition<TTMFilterItemField_String>(FilterFieldStringClass, "FTaskName");
    name.SetText("nothing like it");
    auto& due = AddDate();
    due.SetMode(dfRelative);
    due.SetRelative(rpNextYear);
    auto& status = AddArray("FStatus");
    status.SetExcludeEmpty(true);
    status.AddItem("4", "Cancelled");
    EXPECT_FALSE(Passes(task));
    // Deactivating the filter clears the flags of its visible conditions. Turning one condition
    // back on makes the task fail again while the filter's own flag stays false, so each condition
    // is checked by its own flag.
    Work().SetActive(false);
    EXPECT_FALSE(name.GetActive());
    EXPECT_TRUE(Work().Fields(0)->GetActive()); // the hidden category condition keeps its flag
    EXPECT_TRUE(Passes(task));
    name.SetActive(true);
    EXPECT_FALSE(Work().GetActive());
    EXPECT_FALSE(Passes(task));
}

TEST_F(FilterEvaluationTest, evaluationStopsAtTheFirstFailureAndSkipsEmptyOrInactiveConditionsWithoutALookup)
{
    std::vector<std::string> asked;
    // The provider records every key it is asked about and answers 1 for each. Status 1 misses the
    // "3" item, and priority 1 matches the "1" item.
    Filters().SetOnGetValue(
        [&](ITMFilterManager&, const ITMTask*, ITMFilterItem&, TTMFilterValue& value, ITMFilterItemField& field) {
            asked.push_back(field.GetKey());
            value = TTMFilterValue::Integer(1);
        });
    AddArray("FStatus").AddItem("3", "Put On Hold"); // fails
    AddArray("FPriority").AddItem("1", "Low"); // would pass, never reached
    AddCondition<TTMFilterItemField_String>(FilterFieldStringClass, "FTaskName"); // empty
    EXPECT_FALSE(Passes(AddTask("t")));
    // Only the status key was looked up: the failure stopped evaluation, and neither the empty
    // name condition nor the hidden empty category condition asked for a value.
    EXPECT_EQ(asked, std::vector<std::string>{"FStatus"});

    asked.clear();
    Work().FindField("FStatus")->SetActive(false);
    EXPECT_TRUE(Passes(AddTask("u")));
    EXPECT_EQ(asked, std::vector<std::string>{"FPriority"});
}

TEST_F(FilterEvaluationTest, theFacadeSuppliesEachFieldValueForATask)
{
    TTMTask* task = AddTask("Call Bob");
    task->SetPriority(4);
    const auto value = [&](const char* key) { return facade.GetFilterValue(task, key); };
    // An open task gives 2 for "FDone". Dates that are not set give an empty value, and
    // "ftaskname" in lower case still finds the name.
    EXPECT_EQ(value("FDone"), TTMFilterValue::Integer(2));
    EXPECT_EQ(value("FStatus"), TTMFilterValue::Integer(0));
    EXPECT_EQ(value("FPriority"), TTMFilterValue::Integer(4));
    EXPECT_EQ(value("FAssignment"), TTMFilterValue());
    EXPECT_EQ(value("ftaskname"), TTMFilterValue::Text("Call Bob"));
    EXPECT_EQ(value("FCategory"), TTMFilterValue::Text(category->GetIDString()));
    EXPECT_EQ(value("FDueDate"), TTMFilterValue());
    EXPECT_EQ(value("FDateOpened"), TTMFilterValue());
    EXPECT_EQ(value("FDateCompletted"), TTMFilterValue());
    EXPECT_EQ(value("FDateCreated"), TTMFilterValue::Date(task->GetDateCreated()));
    EXPECT_EQ(value("FDateModified"), TTMFilterValue::Date(task->GetDateModified()));
    EXPECT_EQ(value("FSomethingElse"), TTMFilterValue());

    task->SetHasDueDate(true);
    task->SetDueDate(At(2024, 4, 1, 9, 0));
    task->SetStatus(1);
    task->SetDone(true);
    // Once the task is done, "FDone" gives 1, and the opened and completed dates now have values.
    EXPECT_EQ(value("FDone"), TTMFilterValue::Integer(1));
    EXPECT_EQ(value("FDueDate"), TTMFilterValue::Date(At(2024, 4, 1, 9, 0)));
    EXPECT_EQ(value("FDateOpened"), TTMFilterValue::Date(task->GetDateOpened()));
    EXPECT_EQ(value("FDateCompletted"), TTMFilterValue::Date(task->GetDateCompleted()));
    task->SetCategory(nullptr);
    // A task with no category gives empty text, not an empty value.
    EXPECT_EQ(value("FCategory"), TTMFilterValue::Text(""));

    // A null task breaks the contract and throws rather than returning an empty value.
    EXPECT_THROW(facade.GetFilterValue(nullptr, "FDone"), EContractViolation);
}

TEST_F(FilterEvaluationTest, theAssignmentValueListsTheResourcesInAssignmentOrder)
{
    ITMResourceManager& resources = facade.GetResourceManager();
    ITMAssignmentManager& assignments = facade.GetAssignmentManager();
    ITMResource* anne = resources.CreateResource();
    ITMResource* bob = resources.CreateResource();
    TTMTask* task = AddTask("shared");
    // Bob is assigned before Anne, and the array lists Bob first, following assignment order
    // rather than the order the resources were created.
    assignments.AssignResource(task, bob);
    assignments.AssignResource(task, anne);
    EXPECT_EQ(facade.GetFilterValue(task, "FAssignment"),
              TTMFilterValue::Array({bob->GetIDString(), anne->GetIDString()}));

    auto& assigned = AddArray("FAssignment");
    assigned.AddItem(anne->GetIDString(), "Anne");
    EXPECT_TRUE(Passes(task));
    assigned.SetExcludeEmpty(true);
    EXPECT_FALSE(Passes(AddTask("nobody's")));
}
