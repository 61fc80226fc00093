// The report of a grouped task grid of 10,000 tasks: taking it from the grid, laying it out on
// A4 pages, and painting every page into a picture as the print preview does. The counter
// "pages/s" is what a user waiting for the preview sees.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>

#include "GridTestModel.h"
#include "widgets/report/GridReportPainter.h"
#include "widgets/report/GridReportSnapshot.h"
#include "widgets/datagrid/DataGrid.h"

namespace {

using namespace orlo;

// qputenv runs on every call, but the static QApplication is built only on the first call. The
// offscreen platform must therefore be set before that construction, so the benchmarks run without
// a display.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "printing_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The grid mimics a real task grid: it is grouped by Category and sorted by Name. Done is shown as
// check boxes and Complete as progress bars. Note is hidden as a column but shown as a preview
// line under each row, and Estimated is summed in each group footer, so the report carries
// previews and footers too.
struct Grid {
    test::GridTestModel model{test::generateTasks(10000)};
    DataGrid grid;
    Grid()
    {
        DataGridColumnList columns(test::GridTestModel::ColumnCount);
        for (int c = 0; c < test::GridTestModel::ColumnCount; ++c)
            columns[static_cast<std::size_t>(c)].name = QStringLiteral("C%1").arg(c);
        columns[test::GridTestModel::Done].kind = DataGridCellKind::CheckBox;
        columns[test::GridTestModel::Complete].kind = DataGridCellKind::Progress;
        columns[test::GridTestModel::Note].visible = false;
        columns[test::GridTestModel::Estimated].groupSummary = DataGridSummaryKind::Sum;
        grid.setColumns(columns);
        grid.setModel(&model);
        grid.setPreviewColumn(test::GridTestModel::Note);
        grid.setPreviewVisible(true);
        grid.setGroupFootersVisible(true);
        grid.groupBy(test::GridTestModel::Category);
        grid.setSortOrder(test::GridTestModel::Name, DataGridSortOrder::Ascending);
    }
};

// Each iteration takes a fresh table from the grid, lays it out and paints every page into a
// throwaway QPicture, so snapshot, layout and painting are all timed.
void PreviewTenThousand(benchmark::State& state)
{
    App();
    Grid grid;
    QTemporaryDir dir;
    // The PDF writer serves as the measuring device for layout at printer resolution. Nothing in
    // this loop paints into it.
    QPdfWriter device(dir.filePath(QStringLiteral("measure.pdf")));
    device.setResolution(600); // a printer's
    // The page's paintable rectangle in device pixels at 600 dpi, moved to the origin.
    const QRectF area(QPointF(0, 0), device.pageLayout().paintRectPixels(600).size());
    const TReportStyle style = SystemReportStyle();
    std::size_t pages = 0;
    for (auto _ : state) {
        const TReportTable table = GridReportTable(grid.grid, QStringLiteral("Orlodesk"));
        const TReportLayout layout = LayOutReport(table, style, device, area);
        for (std::size_t page = 0; page < layout.Pages.size(); ++page) {
            QPicture picture;
            QPainter painter(&picture);
            // The date is fixed, so the painted pages do not depend on the day of the run.
            PaintReportPage(painter, table, layout, style, page, QDate(2026, 1, 1));
        }
        pages += layout.Pages.size();
        benchmark::DoNotOptimize(pages);
    }
    // "pages" is the page count of one report. kIsRate divides the total by the elapsed time: 2
    // iterations of 400 pages in 4 s give pages 400 and pages/s 200.
    state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(PreviewTenThousand)->Unit(benchmark::kMillisecond)->Iterations(2);

void LayoutOnlyTenThousand(benchmark::State& state)
{
    App();
    Grid grid;
    QTemporaryDir dir;
    QPdfWriter device(dir.filePath(QStringLiteral("measure.pdf")));
    device.setResolution(600);
    const QRectF area(QPointF(0, 0), device.pageLayout().paintRectPixels(600).size());
    // The table is taken once, outside the loop, so only layout is timed. The gap to
    // PreviewTenThousand is the cost of the snapshot and the painting.
    const TReportTable table = GridReportTable(grid.grid, QStringLiteral("Orlodesk"));
    std::size_t pages = 0;
    for (auto _ : state) {
        // SystemReportStyle is called inside the loop here, so its cost is part of the timing.
        pages += LayOutReport(table, SystemReportStyle(), device, area).Pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(LayoutOnlyTenThousand)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
