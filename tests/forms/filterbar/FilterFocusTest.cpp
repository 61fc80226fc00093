// Where the task grid's focus goes when the filter changes: it stays on the focused task while
// that task is still shown, and only a task the filter hides hands it to the nearest shown row.

#include "TaskViewFixture.h"

#include "controllers/filters/TMFilterCtrl.h"
#include "controllers/taskview/TaskColumnFilters.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/filters/TMFilterKeys.h"
#include "model/tasks/TMTaskTypes.h"
#include "widgets/editors/PropertyGrid.h"

namespace orlo::test {

class FilterFocusTest : public TaskViewFixture {
protected:
    FilterFocusTest()
    {
        // Priorities 0, 2, 4, 0, 2, 4 for A to F.
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            tasks.push_back(AddTask(name, static_cast<int>(tasks.size() % 3) * 2));
    }
    void FilterPriorities(std::initializer_list<int> priorities)
    {
        for (int priority : priorities)
            ApplyTaskColumnFilter(facade, TaskColumn::Priority, priority,
                                  QString::fromStdString(PriorityText(static_cast<std::uint8_t>(priority))));
    }
    std::vector<ITMTask*> tasks;
};

TEST_F(FilterFocusTest, aColumnFilterThatKeepsTheFocusedTask_keepsItFocused)
{
    struct TCase {
        const char* Focused;
        std::initializer_list<int> Priorities;
        const char* Expected;
    };
    // A filter that still shows the focused task leaves the focus on it. One that hides it
    // hands the focus to the row that was the nearest unselected one when the change began
    // (below, else above), if the filter shows that row; otherwise nothing is focused.
    const TCase cases[] = {
        {"C", {4}, "C"}, {"C", {0}, "D"}, {"F", {2}, "E"}, {"F", {0}, "(none)"}, {"E", {2, 4}, "E"},
    };
    for (const TCase& c : cases) {
        ClearWorkingFilter(facade);
        ITMTask* focused =
            *std::find_if(tasks.begin(), tasks.end(), [&](ITMTask* task) { return task->GetName() == c.Focused; });
        Focus(focused);
        ASSERT_EQ(FocusedName(), c.Focused);
        FilterPriorities(c.Priorities);
        EXPECT_EQ(FocusedName(), c.Expected) << "focused " << c.Focused;
    }
}

TEST_F(FilterFocusTest, widerAndNarrowerFiltersNeverMoveAShownFocus)
{
    Focus(tasks[4]); // E, priority 2
    FilterPriorities({2});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"B", "E"}));
    EXPECT_EQ(FocusedName(), "E");
    FilterPriorities({0}); // wider: priorities 0 and 2
    EXPECT_EQ(FocusedName(), "E");
    ClearWorkingFilter(facade);
    EXPECT_EQ(Rows().size(), 6u);
    EXPECT_EQ(FocusedName(), "E");
}

TEST_F(FilterFocusTest, aSelectionDoesNotPushTheFocusAwayOnAFilterChange)
{
    Focus(tasks[1]);
    Select({tasks[0], tasks[1], tasks[4]});
    FilterPriorities({2});
    EXPECT_EQ(FocusedName(), "B");
}

TEST_F(FilterFocusTest, aFilterChangeRebuildsTheGridOnce)
{
    // Each rebuild of 100,000 rows costs a visible moment; the bracket's end rebuilds anyway,
    // so the filter event inside it must not rebuild a second time.
    const auto rebuilds = [this] {
        return std::count(debug.Lines.begin(), debug.Lines.end(), std::string("-=Task list Update=-"));
    };
    const auto before = rebuilds();
    FilterPriorities({2});
    EXPECT_EQ(rebuilds() - before, 1);
    const auto between = rebuilds();
    ClearWorkingFilter(facade);
    EXPECT_EQ(rebuilds() - between, 1);
}

TEST_F(FilterFocusTest, theFilterBarKeepsTheFocusToo)
{
    TPropertyGrid bar;
    TTMFilterCtrl filterBar;
    filterBar.SetFacade(&facade);
    filterBar.SetGrid(&bar);
    Focus(tasks[2]); // C
    auto* name = static_cast<QLineEdit*>(bar.Editor(TTMFilterCtrl::tagTaskName));
    name->setText("C");
    emit name->returnPressed();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(FocusedName(), "C");
    name->setText("");
    emit name->returnPressed();
    EXPECT_EQ(Rows().size(), 6u);
    EXPECT_EQ(FocusedName(), "C");
    name->setText("D");
    emit name->returnPressed();
    EXPECT_EQ(FocusedName(), "D") << "C is hidden; D was the next row";
}

} // namespace orlo::test
