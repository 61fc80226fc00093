// A single task's edit reaches the shown grid as row changes, without a reset: the rows end as a
// full refresh would show them, and focus, selection, open groups and the scroll position stay
// (the focus rules for a new task and a deleted focused task are those of every bracket). Many
// notices in one bracket rebuild once instead.

#include "TaskViewFixture.h"

#include <QCoreApplication>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <set>

#include "model/tasks/TMTaskTypes.h"

namespace orlo::test {
namespace {

bool Names(const std::string& groupText, const std::string& category)
{
    return groupText.find(category) != std::string::npos;
}

// Built afresh for each case of a table, so it is a plain object with a do-nothing body.
class TaskGridRowUpdates : public TaskViewFixture {
public:
    TaskGridRowUpdates()
    {
        counting = QObject::connect(grid.proxy(), &QAbstractItemModel::modelReset, [this] { ++resets; });
        ITMCategoryManager& categories = facade.GetCategoryManager();
        TTMUpdateBracket bracket(facade);
        work = categories.AddCategory(myTasks, "Work", 1);
        home = categories.AddCategory(myTasks, "Home", 1);
        garden = categories.AddCategory(myTasks, "Garden", 1); // no tasks: no group yet
    }

    ~TaskGridRowUpdates() override { QObject::disconnect(counting); }
    void TestBody() override {}
    using TaskViewFixture::AddTask;
    using TaskViewFixture::Column;
    using TaskViewFixture::facade;
    using TaskViewFixture::Focus;
    using TaskViewFixture::FocusedName;
    using TaskViewFixture::grid;
    using TaskViewFixture::manager;
    using TaskViewFixture::RowOf;
    using TaskViewFixture::Select;

    // Forty tasks over three categories, due one day after the other, grouped by category and
    // sorted by due date, every group open but Home, the view a few rows high and scrolled to
    // T16 in the Work group.
    void Arrange()
    {
        for (int i = 0; i < 40; ++i) {
            ITMCategory* category = i % 3 == 0 ? myTasks : (i % 3 == 1 ? work : home);
            // Appended: GCC 12 warns falsely about "T" + std::string.
            tasks.push_back(
                AddTask(std::string("T").append(std::to_string(i)), i % 5, category, At(2024, 3, 1 + i / 3, 9, 0)));
        }
        grid.beginArrangement();
        grid.groupBy(Column(TaskColumn::CategoryId));
        grid.setSortOrder(Column(TaskColumn::DueDateTime), DataGridSortOrder::Ascending);
        grid.endArrangement();
        grid.expandAll();
        for (const QModelIndex& group : grid.proxy()->groupRows())
            if (Names(group.data().toString().toStdString(), "Home"))
                View().collapse(group);
        grid.resize(1000, 260);
        QCoreApplication::processEvents();
        Focus(Task("T16"));
        Select({Task("T16"), Task("T22")});
        View().scrollTo(RowOf(Task("T16")), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        proxyTester = std::make_unique<QAbstractItemModelTester>(grid.proxy(),
                                                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
        resets = 0;
    }

    ITMTask* Task(const std::string& name)
    {
        for (std::size_t i = 0; i < manager.GetCount(); ++i)
            if (manager.GetTask(i)->GetName() == name)
                return manager.GetTask(i);
        return nullptr;
    }

    // Every row the proxy holds, open groups or not: group texts and task names in order.
    std::vector<std::string> AllRows()
    {
        std::vector<std::string> rows;
        auto walk = [&](auto& self, const QModelIndex& parent) -> void {
            for (int row = 0; row < grid.proxy()->rowCount(parent); ++row) {
                const QModelIndex index = grid.proxy()->index(row, 0, parent);
                if (grid.proxy()->isGroupRow(index)) {
                    rows.push_back(index.data().toString().toStdString() + " (" +
                                   std::to_string(grid.proxy()->rowsUnder(index).size()) + ")");
                    self(self, index);
                } else {
                    rows.push_back(controller->GetTaskDataSource().TaskAt(grid.proxy()->sourceRow(index))->GetName());
                }
            }
        };
        walk(walk, {});
        return rows;
    }
    std::set<std::string> OpenGroups()
    {
        std::set<std::string> open;
        for (const QModelIndex& group : grid.proxy()->groupRows())
            if (View().isExpanded(group))
                open.insert(group.data().toString().toStdString());
        return open;
    }
    std::vector<std::string> SelectedNames()
    {
        std::vector<std::string> names;
        for (ITMTask* task : controller->GetSelectedTasks(false))
            names.push_back(task->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string TopRowName()
    {
        const QModelIndex top = View().indexAt(QPoint(1, 1));
        ITMTask* task = controller->GetTaskDataSource().TaskAt(grid.proxy()->sourceRow(top));
        return task ? task->GetName() : top.data().toString().toStdString();
    }
    void Edit(const std::string& name, const std::function<void(ITMTask&)>& edit)
    {
        TTMUpdateBracket bracket(facade);
        ITMTask* task = Task(name);
        edit(*task);
        manager.NotifyChanged(task);
    }
    void Delete(const std::string& name)
    {
        TTMUpdateBracket bracket(facade);
        manager.DeleteTask(manager.IndexOf(Task(name)->GetIDString()), false);
    }

    ITMCategory* work = nullptr;
    ITMCategory* home = nullptr;
    ITMCategory* garden = nullptr;
    std::vector<ITMTask*> tasks;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    int resets = 0;
    QMetaObject::Connection counting;
};

struct EditCase {
    const char* name;
    std::function<void(TaskGridRowUpdates&)> edit;
    std::string focus; // after the edit
    std::vector<std::string> selected;
    bool topRowStays; // the edit leaves the rows in view and the focus where they were
    std::string opened; // a closed group (by its ending) opened to show the focus
};

TEST(TaskGridRowUpdatesTest, aSingleTasksEdit_changesItsRowsOnly_andKeepsTheView)
{
    const std::vector<std::string> kept{"T16", "T22"};
    const EditCase cases[] = {
        {"done ticked in the grid",
         [](TaskGridRowUpdates& t) {
             const QModelIndex done = t.RowOf(t.Task("T19")).siblingAtColumn(t.Column(TaskColumn::Done));
             t.grid.proxy()->setData(done, Qt::Checked, Qt::CheckStateRole);
             QCoreApplication::processEvents(); // the grid tells the model once its click is over
         },
         "T19",
         kept,
         true,
         {}},
        {"a new name keeps the row in place",
         [](TaskGridRowUpdates& t) { t.Edit("T25", [](ITMTask& task) { task.SetName("T25 renamed"); }); },
         "T25 renamed",
         kept,
         true,
         {}},
        {"a later due date moves it within its group",
         [](TaskGridRowUpdates& t) { t.Edit("T4", [](ITMTask& task) { task.SetDueDate(At(2024, 3, 30, 9, 0)); }); },
         "T4",
         kept,
         false,
         {}},
        {"another category moves it to that group",
         [](TaskGridRowUpdates& t) { t.Edit("T38", [&t](ITMTask& task) { task.SetCategory(t.work); }); },
         "T38",
         kept,
         false,
         {}},
        {"moving into a closed group opens it for the focus only",
         [](TaskGridRowUpdates& t) { t.Edit("T13", [&t](ITMTask& task) { task.SetCategory(t.home); }); }, "T13", kept,
         false, "Home"},
        {"a category without tasks gets its group",
         [](TaskGridRowUpdates& t) { t.Edit("T39", [&t](ITMTask& task) { task.SetCategory(t.garden); }); }, "T39", kept,
         false, "Garden"},
        {"a new task is added in place and focused",
         [](TaskGridRowUpdates& t) { t.AddTask("New", 2, t.work, At(2024, 3, 5, 10, 0)); },
         "New",
         {},
         false,
         {}},
        {"a deleted task leaves", [](TaskGridRowUpdates& t) { t.Delete("T28"); }, "T16", kept, true, {}},
        {"the focused task deleted hands the focus to the next unselected row",
         [](TaskGridRowUpdates& t) { t.Delete("T16"); },
         "T19",
         {"T22"},
         false,
         {}},
        {"a selected task deleted leaves the selection",
         [](TaskGridRowUpdates& t) { t.Delete("T22"); },
         "T16",
         {"T16"},
         true,
         {}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TaskGridRowUpdates t;
        t.Arrange();
        const std::set<std::string> open = t.OpenGroups();
        const std::string top = t.TopRowName();

        c.edit(t);

        EXPECT_EQ(t.resets, 0);
        EXPECT_EQ(t.FocusedName(), c.focus);
        EXPECT_EQ(t.SelectedNames(), c.selected);
        std::set<std::string> nowOpen = t.OpenGroups();
        if (!c.opened.empty()) {
            const auto opened = std::find_if(nowOpen.begin(), nowOpen.end(),
                                             [&](const std::string& group) { return Names(group, c.opened); });
            ASSERT_NE(opened, nowOpen.end());
            nowOpen.erase(opened);
        }
        EXPECT_EQ(nowOpen, open);
        if (c.topRowStays) {
            EXPECT_EQ(t.TopRowName(), top);
        }
        const std::vector<std::string> rows = t.AllRows();
        t.grid.refresh();
        EXPECT_EQ(rows, t.AllRows()) << "as a full refresh shows them";
    }
}

TEST(TaskGridRowUpdatesTest, manyNoticesInOneBracket_rebuildOnce)
{
    TaskGridRowUpdates t;
    std::vector<std::string> all;
    {
        TTMUpdateBracket bracket(t.facade);
        for (int i = 0; i <= TTMTaskViewController::MaxRowChanges; ++i)
            all.push_back(t.AddTask(std::string("More ").append(std::to_string(i)), 1, t.home)->GetIDString());
    }
    t.Arrange();
    std::vector<std::string> few;
    for (int i = 0; i < 10; ++i)
        few.push_back(t.Task(std::string("T").append(std::to_string(i)))->GetIDString());

    // Each changed task takes the focus in turn, as an edited task does; the selection stays.
    t.manager.SetStatusForTasks(tsWaiting, few);
    EXPECT_EQ(t.resets, 0);
    EXPECT_EQ(t.FocusedName(), "T9");

    t.manager.SetStatusForTasks(tsWaiting, all);
    EXPECT_EQ(t.resets, 1);
    EXPECT_EQ(t.FocusedName(), t.manager.FindByID(all.back())->GetName());
    EXPECT_EQ(t.SelectedNames(), (std::vector<std::string>{"T16", "T22"}));
}

} // namespace
} // namespace orlo::test
