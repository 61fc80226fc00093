// The grouping proxy: group rows and their texts, grouping by day, several levels, sorting by
// the sort-key role within groups, the record filter, source changes, and the rows' flags.

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include "GridTestModel.h"
#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {
namespace {

using test::GridTask;
using test::GridTestModel;
using test::makeTask;
using Sort = GroupingProxy::SortColumn;

// Tests for GroupingProxy over a GridTestModel of five tasks. Each fixture test sets grouping,
// sorting, a row filter, or both at once through setArrangement, then reads the proxy back in two
// ways: through its indexes, and through rowsUnder, whose source row numbers are mapped to task
// keys. QAbstractItemModelTester watches both models in Fatal mode, so any breach of the model
// contract during a rebuild aborts the test. A lockable subclass of the test model checks that
// flags are read from the source as it is now. A hundred-thousand-row case checks group membership
// and stable ordering. at() places every timestamp in one month so that tasks differ only by day
// and hour.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0));
}

// The five tasks cover each grouping case: C has no due date and is the only task in the root
// category, A and D fall in Work on days 12 and 13, and B and E fall in Home on the same day at
// different hours.
class ProxyFixture : public ::testing::Test {
protected:
    // The testers are built in the initializer list, before this body runs, so they observe the
    // signals that setSourceModel emits.
    ProxyFixture()
        : model({
              makeTask("{A}", "Write report", 3, "My Tasks / Work", 1, at(12, 9)),
              makeTask("{B}", "Buy milk", 5, "My Tasks / Home", 2, at(12, 17)),
              makeTask("{C}", "Plan week", 1, "My Tasks", 0),
              makeTask("{D}", "Call Ann", 4, "My Tasks / Work", 1, at(13, 8)),
              makeTask("{E}", "Fix roof", 2, "My Tasks / Home", 2, at(12, 12)),
          }),
          modelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal),
          proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        proxy.setSourceModel(&model);
    }

    // Reads the Name column of each child of parent, so for group rows it yields the caption,
    // which every column of a group row carries.
    QStringList texts(const QModelIndex& parent = {}) const
    {
        QStringList result;
        for (int row = 0; row < proxy.rowCount(parent); ++row)
            result << proxy.index(row, GridTestModel::Name, parent).data().toString();
        return result;
    }
    // rowsUnder gives source row numbers, which index model.tasks() directly; the cast turns the
    // int row into a vector index.
    QStringList keysUnder(const QModelIndex& group) const
    {
        QStringList keys;
        for (int row : proxy.rowsUnder(group))
            keys << model.tasks()[static_cast<std::size_t>(row)].key;
        return keys;
    }

    // Members are built in declaration order, so model and proxy exist before the testers that
    // take their addresses.
    GridTestModel model;
    GroupingProxy proxy;
    QAbstractItemModelTester modelTester;
    QAbstractItemModelTester proxyTester;
};

// With no grouping or sorting, proxy row n maps straight to source row n.
TEST_F(ProxyFixture, ungroupedUnsorted_showsSourceOrder)
{
    EXPECT_EQ(texts(), (QStringList{"Write report", "Buy milk", "Plan week", "Call Ann", "Fix roof"}));
    EXPECT_FALSE(proxy.isGroupRow(proxy.index(0, 0)));
    EXPECT_EQ(proxy.sourceRow(proxy.index(3, 0)), 3);
}

// Group rows come in category tree order: the root "My Tasks" first, so Work is at row 1 with
// level 0 and its tasks at level 1.
TEST_F(ProxyFixture, groupByCategory_rowsReadCaptionAndPathInTreeOrder)
{
    proxy.setGrouping({GridTestModel::Category});
    EXPECT_EQ(texts(), (QStringList{"Category: My Tasks", "Category: My Tasks / Work", "Category: My Tasks / Home"}));
    const QModelIndex work = proxy.index(1, 0);
    EXPECT_TRUE(proxy.isGroupRow(work));
    EXPECT_EQ(proxy.groupLevel(work), 0);
    EXPECT_EQ(work.data(DataGridRole::IsGroupRow).toBool(), true);
    // The same text in every column: a spanned group row shows whichever column comes first.
    EXPECT_EQ(proxy.index(1, GridTestModel::Due).data().toString(), "Category: My Tasks / Work");
    EXPECT_EQ(texts(work), (QStringList{"Write report", "Call Ann"}));
    EXPECT_EQ(proxy.groupLevel(proxy.index(0, 0, work)), 1);
    EXPECT_EQ(keysUnder(work), (QStringList{"{A}", "{D}"}));
}

// C has an invalid due date, so its day text is empty and its group sorts before the dated days 12
// and 13.
TEST_F(ProxyFixture, groupByDueDate_groupsByDayWithUndatedFirst)
{
    proxy.setGrouping({GridTestModel::Due});
    EXPECT_EQ(texts(), (QStringList{"Due Date&Time: ", "Due Date&Time: 2024-03-12", "Due Date&Time: 2024-03-13"}));
    // 09:00, 17:00 and 12:00 of the same day share one group, in model order.
    EXPECT_EQ(keysUnder(proxy.index(1, 0)), (QStringList{"{A}", "{B}", "{E}"}));
    EXPECT_EQ(keysUnder(proxy.index(0, 0)), (QStringList{"{C}"}));
}

// Home sits at proxy row 2 under category grouping and holds B (priority 5, 17:00) and E (priority
// 2, 12:00). Ascending priority gives E before B. Descending reverses that. Due then name puts E
// first on time alone, so the name key is never reached.
TEST_F(ProxyFixture, sortingBySortKey_appliesWithinEachGroup)
{
    struct Case {
        const char* name;
        std::vector<Sort> sorting;
        QStringList homeGroup;
    } cases[] = {
        {"priority ascending", {{GridTestModel::Priority, DataGridSortOrder::Ascending}}, {"Fix roof", "Buy milk"}},
        {"priority descending", {{GridTestModel::Priority, DataGridSortOrder::Descending}}, {"Buy milk", "Fix roof"}},
        {"due then name",
         {{GridTestModel::Due, DataGridSortOrder::Ascending}, {GridTestModel::Name, DataGridSortOrder::Ascending}},
         {"Fix roof", "Buy milk"}},
    };
    proxy.setGrouping({GridTestModel::Category});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the whole sort list without touching the grouping, so the cases don't
        // depend on one another.
        proxy.setSorting(c.sorting);
        EXPECT_EQ(texts(proxy.index(2, 0)), c.homeGroup);
    }
}

// Priorities 3, 5, 1, 4, 2 sort to 1 through 5 by their key, so the display texts run Low to
// Urgent rather than alphabetically.
TEST_F(ProxyFixture, priorityOrder_isNumericNotByName)
{
    proxy.setSorting({{GridTestModel::Priority, DataGridSortOrder::Ascending}});
    QStringList priorities;
    for (int row = 0; row < proxy.rowCount(); ++row)
        priorities << proxy.index(row, GridTestModel::Priority).data().toString();
    // "Urgent" follows "Highest" although it sorts first by name.
    EXPECT_EQ(priorities, (QStringList{"Low", "Normal", "High", "Highest", "Urgent"}));
}

// Sorting the grouped column descending reverses the group rows themselves, giving Home, Work,
// root.
TEST_F(ProxyFixture, groupOrder_followsTheGroupedColumnsSortOrder)
{
    proxy.setArrangement({GridTestModel::Category}, {{GridTestModel::Category, DataGridSortOrder::Descending}});
    EXPECT_EQ(texts(), (QStringList{"Category: My Tasks / Home", "Category: My Tasks / Work", "Category: My Tasks"}));
}

// Work has tasks on days 12 and 13, Home has both tasks on day 12, and the root has one undated
// task. That makes 3 top-level groups plus 2 + 1 + 1 = 4 day groups. Home's day-12 group and
// Work's day-12 group share a caption, yet each has its own path.
TEST_F(ProxyFixture, twoLevels_nestGroupsAndKeepPaths)
{
    proxy.setGrouping({GridTestModel::Category, GridTestModel::Due});
    const QModelIndex home = proxy.index(2, 0);
    ASSERT_EQ(proxy.rowCount(home), 1);
    const QModelIndex day = proxy.index(0, 0, home);
    EXPECT_EQ(day.data().toString(), "Due Date&Time: 2024-03-12");
    EXPECT_EQ(proxy.groupLevel(day), 1);
    EXPECT_EQ(proxy.groupColumn(day), GridTestModel::Due);
    EXPECT_EQ(keysUnder(day), (QStringList{"{B}", "{E}"}));
    EXPECT_EQ(proxy.groupLevel(proxy.index(0, 0, day)), 2);
    EXPECT_NE(proxy.groupPath(day), proxy.groupPath(proxy.index(0, 0, proxy.index(1, 0))));
    EXPECT_EQ(proxy.groupRows().size(), 3u + 4u);
}

// Keeping priority 3 or higher leaves A (3), B (5) and D (4). C (1) and E (2) are hidden, and the
// root group, now empty, is dropped. Source row 1 is B, whose priority 5 reads "Urgent".
TEST_F(ProxyFixture, recordFilter_hidesRowsAndTheirEmptyGroups)
{
    proxy.setGrouping({GridTestModel::Category});
    proxy.setRowFilter([this](int row) { return model.tasks()[static_cast<std::size_t>(row)].priority >= 3; });
    EXPECT_EQ(texts(), (QStringList{"Category: My Tasks / Work", "Category: My Tasks / Home"}));
    EXPECT_FALSE(proxy.isSourceRowShown(2));
    EXPECT_FALSE(proxy.indexOfSourceRow(4).isValid());
    const QModelIndex shown = proxy.indexOfSourceRow(1, GridTestModel::Priority);
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(shown.data().toString(), "Urgent");
    EXPECT_EQ(proxy.rowsUnder({}).size(), 3u);
}

// Removing C empties the root category, so its group row must go. The later setData goes through
// the proxy to source row 0, still A, and the dataChanged it raises maps back to that row.
TEST_F(ProxyFixture, sourceChanges_rebuildOrForwardValues)
{
    proxy.setGrouping({GridTestModel::Category});
    model.removeTask(2); // "Plan week", the only task of the root category
    EXPECT_EQ(texts(), (QStringList{"Category: My Tasks / Work", "Category: My Tasks / Home"}));

    std::vector<int> changedRows;
    QObject::connect(&proxy, &QAbstractItemModel::dataChanged, [&](const QModelIndex& topLeft, const QModelIndex&) {
        changedRows.push_back(proxy.sourceRow(topLeft));
    });
    const QModelIndex done = proxy.indexOfSourceRow(0, GridTestModel::Done);
    EXPECT_TRUE(proxy.setData(done, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.tasks()[0].done);
    EXPECT_EQ(changedRows, std::vector<int>{0});
    // Group rows take no edits.
    EXPECT_FALSE(proxy.setData(proxy.index(0, GridTestModel::Done), Qt::Checked, Qt::CheckStateRole));

    // Resetting to no tasks leaves neither groups nor data rows.
    model.resetTasks({});
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_TRUE(proxy.rowsUnder({}).empty());
}

// A source whose check boxes can be locked, as a database opened read-only locks them.
class LockableModel : public GridTestModel {
public:
    using GridTestModel::GridTestModel;
    // The flag change is wrapped in a model reset; without that signal the proxy and views would
    // not learn that flags changed.
    void setLocked(bool locked)
    {
        beginResetModel();
        locked_ = locked;
        endResetModel();
    }
    // Only the check flag is cleared, so the rest of the base flags stay as they were.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const Qt::ItemFlags flags = GridTestModel::flags(index);
        return locked_ ? flags & ~Qt::ItemIsUserCheckable : flags;
    }

private:
    bool locked_ = false;
};

// Data rows show their source flags plus ItemNeverHasChildren. The group row's Done cell has no
// check box. Locking the source removes the check flag from a proxy row at once. Setting a drag
// data provider makes data rows drag-enabled but leaves group rows alone.
TEST(TaskGroupingProxyFlags, dataRowsTakeTheirColumnsFlagsAsTheSourceHasThemNow)
{
    LockableModel model(
        {makeTask("{A}", "Write report", 3, "My Tasks / Work", 1), makeTask("{B}", "Buy milk", 5, "My Tasks", 0)});
    GroupingProxy proxy;
    proxy.setSourceModel(&model);
    proxy.setGrouping({GridTestModel::Category});
    const auto flagsOf = [&](int sourceRow, int column) {
        return proxy.flags(proxy.indexOfSourceRow(sourceRow, column));
    };
    for (int row : {0, 1}) {
        EXPECT_EQ(flagsOf(row, GridTestModel::Done),
                  Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
        EXPECT_EQ(flagsOf(row, GridTestModel::Name),
                  Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
    }
    EXPECT_EQ(proxy.flags(proxy.index(0, GridTestModel::Done)),
              Qt::ItemIsEnabled | Qt::ItemIsSelectable); // a group row

    model.setLocked(true);
    EXPECT_FALSE(flagsOf(1, GridTestModel::Done) & Qt::ItemIsUserCheckable);
    model.setLocked(false);
    proxy.setDragDataProvider({"text/plain"}, [](const std::vector<int>&) { return nullptr; });
    EXPECT_TRUE(flagsOf(0, GridTestModel::Done) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(flagsOf(0, GridTestModel::Name) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(proxy.flags(proxy.index(0, GridTestModel::Name)) & Qt::ItemIsDragEnabled);
}

// The generated data forms four categories, and each task's categoryOrder must equal the index of
// the group row that holds it.
TEST(TaskGroupingProxyLarge, hundredThousandRows_groupedAndSortedInOrder)
{
    GridTestModel model(test::generateTasks(100000));
    GroupingProxy proxy;
    proxy.setSourceModel(&model);
    proxy.setArrangement({GridTestModel::Category}, {{GridTestModel::Due, DataGridSortOrder::Ascending}});
    ASSERT_EQ(proxy.rowCount(), 4);
    std::size_t total = 0;
    for (int group = 0; group < proxy.rowCount(); ++group) {
        const QModelIndex index = proxy.index(group, 0);
        const auto rows = proxy.rowsUnder(index);
        total += rows.size();
        // ASSERT stops at the first row out of order rather than reporting thousands of failures.
        // Row i is compared with row i-1: undated rows must come first, due times must not
        // decrease, and equal times must keep ascending source rows.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& t = model.tasks()[static_cast<std::size_t>(rows[i])];
            ASSERT_EQ(t.categoryOrder, group);
            if (i > 0) {
                const auto& before = model.tasks()[static_cast<std::size_t>(rows[i - 1])];
                // Undated first, then by due date; equal keys keep model order.
                ASSERT_TRUE(!before.due.isValid() || (t.due.isValid() && before.due <= t.due));
                if (before.due == t.due) {
                    ASSERT_LT(rows[i - 1], rows[i]);
                }
            }
        }
    }
    // The groups' row counts must add up to the whole model, so no task is lost.
    EXPECT_EQ(total, 100000u);
}

} // namespace
} // namespace orlo
