// Footer and group summaries: the kinds, their prefixes, the formatter callback, and empty grids.

#include <gtest/gtest.h>

#include "GridTestModel.h"
#include "widgets/TaskGridSummary.h"
#include "widgets/TaskGroupingProxy.h"

namespace orlo {
namespace {

using test::GridTask;
using test::GridTestModel;

// Makes one task per pair, keyed by its place, with the estimate in days. Order 0 puts the task in
// "My Tasks" and any other order puts it in "My Tasks / Work".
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
    // Rounds to the nearest minute: 0.125 days is 180 minutes, which gives "3h 0m".
    const int minutes = static_cast<int>(days * 24 * 60 + 0.5);
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60);
}

TEST(TaskGridSummaries, footerKinds_haveTheirPrefixesAndUseTheFormatter)
{
    // The estimates are 6h, 12h and 3h: sum 21h, min 3h, max 12h, average 7h, three tasks.
    GridTestModel model(estimates({{0.25, 0}, {0.5, 1}, {0.125, 1}}));
    TaskGroupingProxy proxy;
    proxy.setSourceModel(&model);
    TaskGridSummaries summaries(proxy);
    summaries.setFormatter(GridTestModel::Estimated, hours);
    // Each kind is paired with its expected text; None shows nothing and Sum has no prefix, while
    // the others name themselves.
    struct Case {
        TaskGridSummaryKind kind;
        QString text;
    } cases[] = {
        {TaskGridSummaryKind::None, ""},
        {TaskGridSummaryKind::Sum, "21h 0m"},
        {TaskGridSummaryKind::Min, "Min: 3h 0m"},
        {TaskGridSummaryKind::Max, "Max: 12h 0m"},
        {TaskGridSummaryKind::Average, "AVG: 7h 0m"},
        {TaskGridSummaryKind::Count, "Count: 3"},
    };
    for (const Case& c : cases) {
        summaries.setFooterKind(GridTestModel::Estimated, c.kind);
        EXPECT_EQ(summaries.footerText(GridTestModel::Estimated), c.text) << static_cast<int>(c.kind);
    }
}

TEST(TaskGridSummaries, emptyGrid_countsZeroAndSumsNothing)
{
    GridTestModel model;
    TaskGroupingProxy proxy;
    proxy.setSourceModel(&model);
    TaskGridSummaries summaries(proxy);
    summaries.setFooterKind(GridTestModel::Name, TaskGridSummaryKind::Count);
    summaries.setFooterKind(GridTestModel::Estimated, TaskGridSummaryKind::Sum);
    summaries.setFormatter(GridTestModel::Estimated, hours);
    EXPECT_EQ(summaries.footerText(GridTestModel::Name), "Count: 0");
    // An empty sum shows nothing, while a count still shows zero.
    EXPECT_EQ(summaries.footerText(GridTestModel::Estimated), "");
}

TEST(TaskGridSummaries, groupSummaries_coverTheGroupAndFollowChanges)
{
    GridTestModel model(estimates({{0.25, 0}, {0.5, 1}, {0.125, 1}}));
    TaskGroupingProxy proxy;
    proxy.setSourceModel(&model);
    // Grouped by category, the top-level rows are groups rather than tasks.
    proxy.setGrouping({GridTestModel::Category});
    TaskGridSummaries summaries(proxy);
    summaries.setGroupKind(GridTestModel::Estimated, TaskGridSummaryKind::Sum);
    summaries.setGroupKind(GridTestModel::Name, TaskGridSummaryKind::Count);
    summaries.setFooterKind(GridTestModel::Name, TaskGridSummaryKind::Count);
    summaries.setFormatter(GridTestModel::Estimated, hours);
    // Row 1 is the Work group, holding the 12h and 3h tasks: a sum of 15h and a count of 2.
    const QModelIndex work = proxy.index(1, 0);
    EXPECT_EQ(summaries.groupText(work, GridTestModel::Estimated), "15h 0m");
    EXPECT_EQ(summaries.groupText(work, GridTestModel::Name), "Count: 2");
    EXPECT_EQ(summaries.groupText(proxy.index(0, 0, work), GridTestModel::Name), ""); // a data row

    // Task 2 grows from 3h to 6h, so after the change signal the Work sum becomes 12h plus 6h,
    // which is 18h.
    model.tasks()[2].estimated = 0.25;
    emit model.dataChanged(model.index(2, 0), model.index(2, GridTestModel::ColumnCount - 1));
    EXPECT_EQ(summaries.groupText(work, GridTestModel::Estimated), "18h 0m");

    // Filtering out source row 1 leaves two tasks, and the footer count follows.
    proxy.setRowFilter([](int row) { return row != 1; });
    EXPECT_EQ(summaries.footerText(GridTestModel::Name), "Count: 2");
}

} // namespace
} // namespace orlo
