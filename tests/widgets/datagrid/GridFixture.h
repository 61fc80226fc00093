/*
 * Builds the shown grid that the task grid tests share. gridColumns binds the nine model columns
 * with their kinds, summaries and flags, fiveTasks supplies the rows, and GridFixture wires both
 * into a DataGrid. Two fatal model testers watch the source model and the grid's proxy for the
 * whole test, so any malformed model signal ends the test. Tests find rows by key through rowOf
 * and cell rather than by position, because grouping and sorting move proxy rows.
 */
#pragma once

#include <QAbstractItemModelTester>
#include <QTest>

#include <gtest/gtest.h>

#include "GridTestModel.h"
#include "widgets/datagrid/DataGrid.h"

// A shown task grid over five tasks, with the column binding the main window would give.

namespace orlo::test {

inline DataGridColumnList gridColumns()
{
    DataGridColumnList columns(GridTestModel::ColumnCount);
    // The names are indexed by column number, so their order must follow GridTestModel's Column
    // enum. Column layouts record these names, such as "DueDate", not the header captions.
    const char* names[] = {"Done",      "Name", "Priority",  "Category", "DueDate",
                           "Estimated", "Note", "Hyperlink", "Complete"};
    for (int c = 0; c < GridTestModel::ColumnCount; ++c)
        columns[static_cast<std::size_t>(c)].name = QString::fromLatin1(names[c]);
    columns[GridTestModel::Done].kind = DataGridCellKind::CheckBox;
    columns[GridTestModel::Done].groupable = false;
    columns[GridTestModel::Done].fixedWidth = true;
    columns[GridTestModel::Done].width = 55;
    columns[GridTestModel::Name].footerSummary = DataGridSummaryKind::Count;
    columns[GridTestModel::Priority].kind = DataGridCellKind::ImageText;
    columns[GridTestModel::Priority].filterButton = true;
    columns[GridTestModel::Due].filterButton = true;
    columns[GridTestModel::Estimated].footerSummary = DataGridSummaryKind::Sum;
    columns[GridTestModel::Estimated].groupSummary = DataGridSummaryKind::Sum;
    columns[GridTestModel::Note].visible = false;
    columns[GridTestModel::Note].sortable = false;
    columns[GridTestModel::Hyperlink].kind = DataGridCellKind::Hyperlink;
    columns[GridTestModel::Complete].kind = DataGridCellKind::Progress;
    columns[GridTestModel::Complete].groupable = false;
    return columns;
}

inline std::vector<GridTask> fiveTasks()
{
    // Builds a timestamp on day d of one fixed month, at hour h.
    auto day = [](int d, int h) { return QDateTime(QDate(2024, 3, d), QTime(h, 0)); };
    // The estimates add up to 1.875 days. {C} has no due date and {D} has a zero estimate.
    std::vector<GridTask> tasks{
        makeTask("{A}", "Write report", 3, "My Tasks / Work", 1, day(12, 9), 0.25),
        makeTask("{B}", "Buy milk", 5, "My Tasks / Home", 2, day(12, 17), 0.5),
        makeTask("{C}", "Plan week", 1, "My Tasks", 0, {}, 0.125),
        makeTask("{D}", "Call Ann", 4, "My Tasks / Work", 1, day(13, 8), 0),
        makeTask("{E}", "Fix roof", 2, "My Tasks / Home", 2, day(12, 12), 1),
    };
    tasks[1].note = "Semi-skimmed";
    tasks[2].link = "https://example.org/plan";
    tasks[3].complete = 40;
    return tasks;
}

class GridFixture : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the model exists before its tester. The
    // proxy tester is made only after setModel, once the proxy has the source attached.
    GridFixture() : model(fiveTasks()), modelTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        grid.setColumns(gridColumns());
        grid.setModel(&model);
        proxyTester = std::make_unique<QAbstractItemModelTester>(grid.proxy(),
                                                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid.setPreviewColumn(GridTestModel::Note);
        grid.setSearchColumn(GridTestModel::Name);
        grid.resize(1000, 500);
        grid.show();
        // Waits until the window is exposed, so the tests' geometry and paint checks see laid-out
        // widgets.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    int rowOf(const QString& key) const { return grid.sourceRowOfKey(key); }
    QModelIndex cell(const QString& key, int column) const
    {
        // Maps a source row to its proxy index. The row comes from the key, so this still holds
        // after sorting or grouping reorders the view.
        return grid.proxy()->indexOfSourceRow(rowOf(key), column);
    }

    GridTestModel model;
    QAbstractItemModelTester modelTester;
    DataGrid grid;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

} // namespace orlo::test
