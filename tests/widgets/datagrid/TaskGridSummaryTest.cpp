// Footer and group summaries: the kinds, their prefixes, the formatter callback, empty grids,
// and totals kept row by row that always equal a computation afresh.

#include <gtest/gtest.h>

#include "GridTestModel.h"
#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/DataGridSummary.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {
namespace {

using test::GridTask;
using test::GridTestModel;

using test::categoryNames;

// Makes one task per (estimated days, category order) pair, keyed 0, 1, 2 and so on. Order 0 files
// the task under My Tasks, any other order under My Tasks / Work.
std::vector<GridTask> estimates(std::initializer_list<std::pair<double, int>> values)
{
    std::vector<GridTask> tasks;
    int i = 0;
    for (auto [days, order] : values) {
        GridTask t;
        t.key = QString::number(i++);
        t.estimated = days;
        t.categoryOrder = order;
        t.category = order == 0 ? "My Tasks" : "My Tasks / Work";
        tasks.push_back(t);
    }
    return tasks;
}

// A duration in hours and minutes, as the controller's formatter would write it.
QString hours(double days)
{
    // Rounds to the nearest minute: 0.875 days is 1260 minutes, written as 21h 0m.
    const int minutes = static_cast<int>(days * 24 * 60 + 0.5);
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
}

TEST(TaskGridSummaries, footerKinds_haveTheirPrefixesAndUseTheFormatter)
{
    // Estimates are 0.25, 0.5 and 0.125 days: sum 0.875 (21h), min 0.125 (3h), max 0.5 (12h),
    // average about 0.2917 (7h).
    GridTestModel model(estimates({{0.25, 0}, {0.5, 1}, {0.125, 1}}));
    GroupingProxy proxy;
    proxy.setSourceModel(&model);
    DataGridSummaries summaries(proxy);
    summaries.setFormatter(GridTestModel::Estimated, hours);
    struct Case {
        DataGridSummaryKind kind;
        QString text;
    } cases[] = {
        {DataGridSummaryKind::None, ""},
        {DataGridSummaryKind::Sum, "21h 0m"},
        {DataGridSummaryKind::Min, "Min: 3h 0m"},
        {DataGridSummaryKind::Max, "Max: 12h 0m"},
        {DataGridSummaryKind::Average, "AVG: 7h 0m"},
        {DataGridSummaryKind::Count, "Count: 3"},
    };
    for (const Case& c : cases) {
        summaries.setFooterKind(GridTestModel::Estimated, c.kind);
        // Sum carries no prefix, and Count shows a plain number that bypasses the formatter.
        EXPECT_EQ(summaries.footerText(GridTestModel::Estimated), c.text) << static_cast<int>(c.kind);
    }
}

TEST(TaskGridSummaries, emptyGrid_countsZeroAndSumsNothing)
{
    GridTestModel model;
    GroupingProxy proxy;
    proxy.setSourceModel(&model);
    DataGridSummaries summaries(proxy);
    summaries.setFooterKind(GridTestModel::Name, DataGridSummaryKind::Count);
    summaries.setFooterKind(GridTestModel::Estimated, DataGridSummaryKind::Sum);
    summaries.setFormatter(GridTestModel::Estimated, hours);
    // Count reports zero, but a sum over no rows shows nothing rather than a formatted zero.
    EXPECT_EQ(summaries.footerText(GridTestModel::Name), "Count: 0");
    EXPECT_EQ(summaries.footerText(GridTestModel::Estimated), "");
}

TEST(TaskGridSummaries, groupSummaries_coverTheGroupAndFollowChanges)
{
    GridTestModel model(estimates({{0.25, 0}, {0.5, 1}, {0.125, 1}}));
    GroupingProxy proxy;
    proxy.setSourceModel(&model);
    proxy.setGrouping({GridTestModel::Category});
    DataGridSummaries summaries(proxy);
    summaries.setGroupKind(GridTestModel::Estimated, DataGridSummaryKind::Sum);
    summaries.setGroupKind(GridTestModel::Name, DataGridSummaryKind::Count);
    summaries.setFooterKind(GridTestModel::Name, DataGridSummaryKind::Count);
    summaries.setFormatter(GridTestModel::Estimated, hours);
    // The second top-level row is the Work group, holding 0.5 and 0.125 days: 15h in total, count
    // 2.
    const QModelIndex work = proxy.index(1, 0);
    EXPECT_EQ(summaries.groupText(work, GridTestModel::Estimated), "15h 0m");
    EXPECT_EQ(summaries.groupText(work, GridTestModel::Name), "Count: 2");
    // Group text asked of a data row is empty.
    EXPECT_EQ(summaries.groupText(proxy.index(0, 0, work), GridTestModel::Name), ""); // a data row

    // Edits the vector directly and announces the change by hand. The group's sum becomes 0.5 +
    // 0.25 = 0.75 days, which is 18h.
    model.tasks()[2].estimated = 0.25;
    emit model.dataChanged(model.index(2, 0), model.index(2, GridTestModel::ColumnCount - 1));
    EXPECT_EQ(summaries.groupText(work, GridTestModel::Estimated), "18h 0m");

    // Hiding source row 1 drops it from the footer count, from 3 to 2.
    proxy.setRowFilter([](int row) { return row != 1; });
    EXPECT_EQ(summaries.footerText(GridTestModel::Name), "Count: 2");
}

// Every summary the grid shows (the footer's and each group's, for each kind) equals the same
// summary computed afresh over the rows now under it.
void expectAsComputedAfresh(const DataGridSummaries& summaries, const GroupingProxy& proxy, const GridTestModel& model,
                            DataGridSummaryKind kind)
{
    // An invalid index asks for the footer. Each kept value must equal compute run over exactly
    // the source rows the proxy now puts under that group or footer.
    for (int column : {int(GridTestModel::Estimated), int(GridTestModel::Complete)}) {
        EXPECT_EQ(summaries.value({}, column, kind),
                  DataGridSummaries::compute(model, column, kind, proxy.rowsUnder({})))
            << "footer, column " << column;
        for (const QModelIndex& group : proxy.groupRows()) {
            EXPECT_EQ(summaries.value(group, column, kind),
                      DataGridSummaries::compute(model, column, kind, proxy.rowsUnder(group)))
                << proxy.groupPath(group).toStdString() << ", column " << column;
        }
    }
}

TEST(TaskGridSummaries, totalsKeptRowByRow_equalAFreshComputationAfterRandomEdits)
{
    // Each kind gets a fresh model and the same seeded edits, so a failure replays the same way.
    const DataGridSummaryKind kinds[] = {DataGridSummaryKind::Sum, DataGridSummaryKind::Min, DataGridSummaryKind::Max,
                                         DataGridSummaryKind::Average, DataGridSummaryKind::Count};
    for (DataGridSummaryKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::vector<test::GridTask> tasks = test::generateTasks(120);
        test::GridRandomEdits edits(11);
        auto next = [&edits](unsigned range) { return edits.next(range); };
        // Values whose double sums depend on the order of the additions.
        auto fraction = [&next] { return static_cast<double>(next(100000)) / 7.0 - 3000.0; };
        for (GridTask& t : tasks)
            t.estimated = fraction();
        GridTestModel model(std::move(tasks));
        auto notDone = [&model](int row) { return !model.tasks()[static_cast<std::size_t>(row)].done; };
        GroupingProxy proxy;
        proxy.setSourceModel(&model);
        // Hiding done rows means edit 0, the done toggle, moves rows into and out of every
        // summary.
        proxy.setRowFilter(notDone);
        // Grouped by category, then by due day, and sorted by estimate. Category, due and estimate
        // edits therefore all move rows between groups or within them.
        proxy.setArrangement({GridTestModel::Category, GridTestModel::Due},
                             {{GridTestModel::Estimated, DataGridSortOrder::Ascending}});
        DataGridSummaries summaries(proxy);
        for (int column : {int(GridTestModel::Estimated), int(GridTestModel::Complete)}) {
            summaries.setFooterKind(column, kind);
            summaries.setGroupKind(column, kind);
        }
        // The footer shows a different kind than the groups for one column.
        summaries.setFooterKind(GridTestModel::Name, DataGridSummaryKind::Count);
        expectAsComputedAfresh(summaries, proxy, model, kind);
        int resets = 0;
        // Counts proxy resets, because every edit below must be handled row by row, without a
        // reset.
        QObject::connect(&proxy, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
        for (int step = 0; step < 250 && !testing::Test::HasFailure(); ++step) {
            const int row = static_cast<int>(next(static_cast<unsigned>(model.rowCount())));
            // Three draws in eight use the shared done, category and due edits, with due days
            // 1..25. The rest change an estimate or a completion, or insert, move or remove one
            // row.
            switch (const unsigned edit = next(8)) {
            case 0:
            case 1:
            case 2:
                edits.applySharedEdit(model, row, edit, 25);
                break;
            case 3:
                model.changeTask(row, [&](GridTask& t) { t.estimated = fraction(); });
                break;
            case 4:
                model.changeTask(row, [&](GridTask& t) { t.complete = static_cast<int>(next(101)); });
                break;
            case 5: {
                // The last of step + 1 generated tasks gives a fresh, repeatable task for each
                // step.
                GridTask added = test::generateTasks(step + 1).back();
                added.estimated = fraction();
                model.insertTask(row, added);
                break;
            }
            case 6:
                model.moveTask(row, static_cast<int>(next(static_cast<unsigned>(model.rowCount()))));
                break;
            default:
                model.removeTask(row);
                break;
            }
            if (step % 4 == 3) // a wrong total stays wrong: no need to look after every step
                expectAsComputedAfresh(summaries, proxy, model, kind);
        }
        expectAsComputedAfresh(summaries, proxy, model, kind);
        EXPECT_EQ(resets, 0);
    }
}

TEST(TaskGridSummaries, changesOfOtherColumnsOrOfLooks_leaveTheSummariesAlone)
{
    GridTestModel model(estimates({{0.25, 0}, {0.5, 1}, {0.125, 1}}));
    GroupingProxy proxy;
    proxy.setSourceModel(&model);
    proxy.setGrouping({GridTestModel::Category});
    DataGridSummaries summaries(proxy);
    summaries.setFooterKind(GridTestModel::Estimated, DataGridSummaryKind::Sum);
    summaries.setGroupKind(GridTestModel::Estimated, DataGridSummaryKind::Max);
    // No formatter is set, so the sum 0.875 shows in the locale's number format.
    EXPECT_EQ(summaries.footerText(GridTestModel::Estimated), QLocale().toString(0.875));
    int changes = 0;
    QObject::connect(&summaries, &DataGridSummaries::changed, [&changes] { ++changes; });

    // changeTask announces the whole row although only the name changed, and the hand-made signal
    // names only the check-state and strike-out roles. Neither alters a summarised value, so
    // changed must not be emitted.
    model.changeTask(1, [](GridTask& t) { t.name = "Renamed"; });
    emit model.dataChanged(model.index(0, GridTestModel::Estimated), model.index(2, GridTestModel::Estimated),
                           {Qt::CheckStateRole, DataGridRole::StrikeOut});
    EXPECT_EQ(changes, 0);

    // Row 1 goes from 0.5 to 0.0625 days, so the sum becomes 0.25 + 0.0625 + 0.125 = 0.4375, with
    // one changed signal.
    model.changeTask(1, [](GridTask& t) { t.estimated = 0.0625; });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(summaries.footerText(GridTestModel::Estimated), QLocale().toString(0.4375));
    // The group's maximum left; the next one is found over the group's rows.
    EXPECT_EQ(summaries.groupText(proxy.index(1, 0), GridTestModel::Estimated), "Max: " + QLocale().toString(0.125));
}

} // namespace
} // namespace orlo
