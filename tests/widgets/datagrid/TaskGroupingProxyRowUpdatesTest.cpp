// The grouping proxy follows rows the source inserts, removes, moves and changes without a
// reset, and ends exactly where a rebuild from scratch would: same rows in the same order, same
// groups with the same texts, paths and summaries. Selection and the current row stay on their
// rows throughout.

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <functional>

#include "GridTestModel.h"
#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/DataGridSummary.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {
namespace {

using test::GridTask;
using test::GridTestModel;
using Sort = GroupingProxy::SortColumn;
// Short names for the two sort orders used in the tables below.
constexpr auto Ascending = DataGridSortOrder::Ascending;
constexpr auto Descending = DataGridSortOrder::Descending;

using test::categoryNames;

// Builds a task whose category text is taken from categoryNames at index order. Order must
// therefore be a valid index into that array.
GridTask task(QString key, QString name, int priority, int order, QDateTime due, bool done = false)
{
    const QString* categories = categoryNames;
    GridTask t;
    t.key = std::move(key);
    t.name = std::move(name);
    t.priority = priority;
    t.categoryOrder = order;
    t.category = categories[order];
    t.due = std::move(due);
    t.done = done;
    // The estimate comes from the key's second character: "{C}" gives 0.125 * 3 = 0.375 days. Each
    // key thus has its own estimate, and the group sums tell rows apart.
    t.estimated = 0.125 * (t.key.at(1).unicode() - 'A' + 1);
    return t;
}

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0));
}

// Only {C} is in category 0, and no task uses order 3. {G} is done, so the row filter hides it.
// {C} and {H} have no due date.
std::vector<GridTask> tasks()
{
    return {
        task("{A}", "Write report", 3, 1, at(12, 9)),
        task("{B}", "Buy milk", 5, 2, at(12, 17)),
        task("{C}", "Plan week", 1, 0, {}),
        task("{D}", "Call Ann", 4, 1, at(13, 8)),
        task("{E}", "Fix roof", 2, 2, at(12, 12)),
        task("{F}", "Pay rent", 2, 1, at(14, 10)),
        task("{G}", "Old chore", 1, 2, at(11, 9), true),
        task("{H}", "Read book", 0, 1, {}),
    };
}

// Everything a rebuild decides, written out line by line.
QStringList layout(const GroupingProxy& proxy, const GridTestModel& model)
{
    // Walks the tree depth-first. A data row is written as its key. A group row is written as its
    // caption, path, number of rows under it and their estimated sum, and its children are
    // indented two more spaces. Comparing two layouts checks order, groups and summaries at once.
    QStringList lines;
    // The lambda receives itself as its first argument so it can recurse.
    auto walk = [&](auto& self, const QModelIndex& parent, const QString& indent) -> void {
        for (int row = 0; row < proxy.rowCount(parent); ++row) {
            const QModelIndex index = proxy.index(row, 0, parent);
            if (!proxy.isGroupRow(index)) {
                lines << indent + model.tasks()[static_cast<std::size_t>(proxy.sourceRow(index))].key;
                continue;
            }
            const auto rows = proxy.rowsUnder(index);
            // rowsUnder supplies the source rows of the group. A summary without a value is
            // written as 0.
            const auto sum =
                DataGridSummaries::compute(model, GridTestModel::Estimated, DataGridSummaryKind::Sum, rows);
            lines << indent + index.data().toString() + " | " + proxy.groupPath(index) + " | " +
                         QString::number(rows.size()) + " rows, " + QString::number(sum.value_or(0));
            self(self, index, indent + "  ");
        }
    };
    walk(walk, {}, {});
    return lines;
}

// The proxy's own tables agree with its tree: every shown source row is found where it is.
void expectConsistent(const GroupingProxy& proxy, const GridTestModel& model)
{
    // For each source row, the proxy must return a valid index exactly when it reports the row as
    // shown, and that index must map back to the same row. The total shown must equal the rows
    // under the root.
    std::size_t shown = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = proxy.indexOfSourceRow(row);
        EXPECT_EQ(index.isValid(), proxy.isSourceRowShown(row));
        if (index.isValid()) {
            ++shown;
            EXPECT_EQ(proxy.sourceRow(index), row);
        }
    }
    EXPECT_EQ(shown, proxy.rowsUnder({}).size());
}

struct Arrangement {
    const char* name;
    std::vector<int> grouping;
    std::vector<Sort> sorting;
};

// Two arrangements group, outer column first; the last two only sort, or keep model order.
const Arrangement arrangements[] = {
    {"by category, due ascending", {GridTestModel::Category}, {{GridTestModel::Due, Ascending}}},
    {"by category descending and day, priority descending",
     {GridTestModel::Category, GridTestModel::Due},
     {{GridTestModel::Category, Descending}, {GridTestModel::Priority, Descending}}},
    {"ungrouped by name", {}, {{GridTestModel::Name, Ascending}}},
    {"ungrouped in model order", {}, {}},
};

struct Change {
    const char* name;
    std::function<void(GridTestModel&)> apply;
    // When the edited row becomes hidden, another visible row is watched, or none at all.
    QString watched; // a row selected and current before the change, when it should stay so
};

// Returns -1 when no task has the key.
int rowOf(const GridTestModel& model, const QString& key)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.tasks()[static_cast<std::size_t>(row)].key == key)
            return row;
    return -1;
}

std::function<void(GridTestModel&)> change(const QString& key, std::function<void(GridTask&)> edit)
{
    // The row is looked up when the change runs, so the edit reaches the task wherever it stands
    // by then.
    return [key, edit](GridTestModel& model) { model.changeTask(rowOf(model, key), edit); };
}

// Row numbers in the inserts and removals refer to tasks(): row 2 is {C}, the only task of its
// category, and row 6 is the hidden, done {G}.
const Change changes[] = {
    {"a new name keeps its group", change("{A}", [](GridTask& t) { t.name = "Draft report"; }), "{A}"},
    {"a later due date moves it within its group", change("{A}", [](GridTask& t) { t.due = at(15, 8); }), "{A}"},
    {"a higher priority moves it", change("{E}", [](GridTask& t) { t.priority = 5; }), "{E}"},
    {"another category moves it to that group",
     change("{D}", [](GridTask& t) { t = task(t.key, t.name, t.priority, 2, t.due); }), "{D}"},
    {"a new category creates its group",
     change("{E}", [](GridTask& t) { t = task(t.key, t.name, t.priority, 3, t.due); }), "{E}"},
    {"the only task of a category leaves: its group goes",
     change("{C}", [](GridTask& t) { t = task(t.key, t.name, t.priority, 1, t.due); }), "{C}"},
    {"done filters it out", change("{B}", [](GridTask& t) { t.done = true; }), {}},
    {"done filters out the last row of a group", change("{C}", [](GridTask& t) { t.done = true; }), {}},
    {"undone filters it in", change("{G}", [](GridTask& t) { t.done = false; }), "{A}"},
    {"an added task takes its place",
     [](GridTestModel& m) { m.insertTask(2, task("{I}", "Mow lawn", 3, 1, at(12, 10))); }, "{F}"},
    {"an added task of a new category",
     [](GridTestModel& m) { m.insertTask(8, task("{I}", "Plant tree", 2, 3, at(16, 9))); }, "{F}"},
    {"an added done task stays hidden",
     [](GridTestModel& m) { m.insertTask(0, task("{I}", "Done long ago", 2, 1, at(1, 9), true)); }, "{F}"},
    {"a deleted task leaves", [](GridTestModel& m) { m.removeTask(0); }, "{F}"},
    {"deleting the last task of a group removes the group", [](GridTestModel& m) { m.removeTask(2); }, "{F}"},
    {"deleting a hidden task", [](GridTestModel& m) { m.removeTask(6); }, "{F}"},
    {"a task moved up in the model order", [](GridTestModel& m) { m.moveTask(7, 0); }, "{H}"},
    {"a task moved down in the model order", [](GridTestModel& m) { m.moveTask(0, 5); }, "{A}"},
};

TEST(TaskGroupingProxyRowUpdates, everyChange_endsAsARebuildWouldWithoutAReset)
{
    // Each combination starts from a fresh model and proxy, so no change sees the effects of
    // another.
    for (const Arrangement& arrangement : arrangements) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(arrangement.name) + ": " + c.name);
            GridTestModel model(tasks());
            auto notDone = [&model](int row) { return !model.tasks()[static_cast<std::size_t>(row)].done; };
            GroupingProxy proxy;
            // Fatal testers watch both models from before setSourceModel, so any broken model rule
            // stops the test during set-up or during the change.
            QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
            QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
            proxy.setSourceModel(&model);
            proxy.setRowFilter(notDone);
            proxy.setArrangement(arrangement.grouping, arrangement.sorting);
            QItemSelectionModel selection(&proxy);
            if (!c.watched.isEmpty()) {
                const QModelIndex watched = proxy.indexOfSourceRow(rowOf(model, c.watched));
                ASSERT_TRUE(watched.isValid());
                // The watched row becomes current and is selected as a whole row.
                selection.setCurrentIndex(watched, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
            int resets = 0;
            QObject::connect(&proxy, &QAbstractItemModel::modelReset, [&resets] { ++resets; });

            c.apply(model);

            EXPECT_EQ(resets, 0);
            expectConsistent(proxy, model);
            // A proxy built from scratch on the changed model is the reference that the updated
            // proxy must match.
            GroupingProxy rebuilt;
            rebuilt.setSourceModel(&model);
            rebuilt.setRowFilter(notDone);
            rebuilt.setArrangement(arrangement.grouping, arrangement.sorting);
            EXPECT_EQ(layout(proxy, model), layout(rebuilt, model));
            if (!c.watched.isEmpty()) {
                const QModelIndex watched = proxy.indexOfSourceRow(rowOf(model, c.watched));
                EXPECT_EQ(selection.currentIndex(), watched);
                EXPECT_TRUE(selection.isRowSelected(watched.row(), watched.parent()));
                // Exactly one selected row: the update neither dropped the selection nor spread it
                // to other rows.
                EXPECT_EQ(selection.selectedRows().size(), 1);
            }
        }
    }
}

TEST(TaskGroupingProxyRowUpdates, changesInARow_stayEqualToARebuild)
{
    // Many small steps on a larger list: rows wander between groups, groups come and go.
    GridTestModel model(test::generateTasks(150));
    // The filter reads done from the model at call time, so edits change what it lets through.
    auto notDone = [&model](int row) { return !model.tasks()[static_cast<std::size_t>(row)].done; };
    GroupingProxy proxy;
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.setSourceModel(&model);
    proxy.setRowFilter(notDone);
    proxy.setArrangement({GridTestModel::Category, GridTestModel::Due},
                         {{GridTestModel::Due, Descending}, {GridTestModel::Estimated, Ascending}});
    int resets = 0;
    QObject::connect(&proxy, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    // A fixed seed makes the 300 steps repeat identically. Kinds the shared edit helper handles
    // are skipped here; of the rest, kind 3 inserts and any other kind removes.
    test::GridRandomEdits edits(7);
    for (int step = 0; step < 300; ++step) {
        const int row = static_cast<int>(edits.next(static_cast<unsigned>(model.rowCount())));
        const unsigned kind = edits.next(5);
        if (edits.applySharedEdit(model, row, kind, 40))
            continue;
        if (kind == 3)
            model.insertTask(row, test::generateTasks(step + 1).back());
        else
            model.removeTask(row);
    }
    EXPECT_EQ(resets, 0);
    expectConsistent(proxy, model);
    GroupingProxy rebuilt;
    rebuilt.setSourceModel(&model);
    rebuilt.setRowFilter(notDone);
    // The reference copies the proxy's own grouping and sorting.
    rebuilt.setArrangement(proxy.grouping(), proxy.sorting());
    EXPECT_EQ(layout(proxy, model), layout(rebuilt, model));
}

TEST(TaskGroupingProxyRowUpdates, aChangeOfLooksOnly_keepsTheRowWhereItIs)
{
    // A done box ticked under the mouse: the row waits for the model's notice before it moves.
    GridTestModel model(tasks());
    GroupingProxy proxy;
    proxy.setSourceModel(&model);
    proxy.setSorting({{GridTestModel::Done, Ascending}});
    const int row = rowOf(model, "{A}");
    const QModelIndex before = proxy.indexOfSourceRow(row);
    model.tasks()[static_cast<std::size_t>(row)].done = true;
    // A notice limited to CheckStateRole leaves the row where it is, even though its sort key now
    // differs. The full notice below moves it.
    emit model.dataChanged(model.index(row, 0), model.index(row, GridTestModel::ColumnCount - 1), {Qt::CheckStateRole});
    EXPECT_EQ(proxy.indexOfSourceRow(row), before);
    emit model.dataChanged(model.index(row, 0), model.index(row, GridTestModel::ColumnCount - 1));
    // With Done ascending, done rows come last in model order. {A} at model row 0 comes before {G}
    // at row 6, so {A} lands at 8 - 2 = 6.
    EXPECT_EQ(proxy.indexOfSourceRow(row).row(), proxy.rowCount() - 2) << "done rows last, in model order";
}

TEST(TaskGroupingProxyRowUpdates, aWideChange_rebuildsOnce)
{
    GridTestModel model(test::generateTasks(500));
    GroupingProxy proxy;
    proxy.setSourceModel(&model);
    proxy.setArrangement({GridTestModel::Category}, {{GridTestModel::Due, Ascending}});
    int resets = 0;
    QObject::connect(&proxy, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    for (GridTask& t : model.tasks())
        t.due = t.due.addDays(-3);
    // One notice covering every row and every column is answered with a single reset rather than
    // row-by-row moves.
    emit model.dataChanged(model.index(0, 0), model.index(model.rowCount() - 1, GridTestModel::ColumnCount - 1));
    EXPECT_EQ(resets, 1);
    expectConsistent(proxy, model);
}

} // namespace
} // namespace orlo
