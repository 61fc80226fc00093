// The task grid's report: what goes on which page, read from the laid-out pages; the PDF read
// back by an independent reader; style sheets kept in their file; the note's PDF.

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QSettings>
#include <QTest>
#include <QTextDocument>

#include <map>
#include <set>

#include "GridTestModel.h"
#include "PdfText.h"
#include "TestDoubles.h"
#include "widgets/report/GridReportPainter.h"
#include "widgets/report/GridReportSnapshot.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo::test {
namespace {

// Builds the nine columns the report must reproduce. The names are set in model order, along with
// kinds, widths, a footer count on Name and footer and group sums on Estimated. Note is hidden and
// serves only as the preview column. The names array is indexed by column number, so it must have
// at least ColumnCount entries.
DataGridColumnList ReportColumns()
{
    DataGridColumnList columns(GridTestModel::ColumnCount);
    const char* names[] = {"Done",      "Name", "Priority",  "Category", "DueDate",
                           "Estimated", "Note", "Hyperlink", "Complete"};
    for (int c = 0; c < GridTestModel::ColumnCount; ++c)
        columns[static_cast<std::size_t>(c)].name = QString::fromLatin1(names[c]);
    columns[GridTestModel::Done].kind = DataGridCellKind::CheckBox;
    columns[GridTestModel::Done].width = 55;
    columns[GridTestModel::Name].width = 260;
    columns[GridTestModel::Name].footerSummary = DataGridSummaryKind::Count;
    columns[GridTestModel::Priority].kind = DataGridCellKind::ImageText;
    columns[GridTestModel::Estimated].footerSummary = DataGridSummaryKind::Sum;
    columns[GridTestModel::Estimated].groupSummary = DataGridSummaryKind::Sum;
    columns[GridTestModel::Note].visible = false;
    columns[GridTestModel::Hyperlink].kind = DataGridCellKind::Hyperlink;
    columns[GridTestModel::Complete].kind = DataGridCellKind::Progress;
    return columns;
}

// 200 tasks with names unique and unordered, every seventh done, some with long names and notes.
std::vector<GridTask> ReportTasks()
{
    std::vector<GridTask> tasks = generateTasks(200);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        GridTask& task = tasks[i];
        // Since 37 and 200 share no factor, i from 0 to 199 yields each of 0 to 199 exactly once
        // but scrambled: i=1 gives Item037, i=2 gives Item074 and i=6 gives Item022. The zero
        // padding makes text order match number order.
        task.name = QStringLiteral("Item%1").arg((i * 37) % 200, 3, 10, QLatin1Char('0'));
        // Tasks 0, 11, 22 and so on get the long suffix, which the wrap test finds by " long ".
        if (i % 11 == 0)
            task.name += QStringLiteral(" with a long description that has to wrap within the name column");
        // Every fifth task gets a note built from the first seven characters of its name: i=5
        // gives "Note of Item185". The other tasks keep an empty note, so their report rows have
        // no preview.
        task.note = i % 5 == 0 ? QStringLiteral("Note of %1").arg(task.name.left(7)) : QString();
        task.done = i % 7 == 0;
    }
    return tasks;
}

// The shared fixture is the 200 report tasks in a grid grouped by category and sorted by name
// descending. Its preview, footer and group footers are all shown.
class GridReportTest : public ::testing::Test {
protected:
    GridReportTest() : model(ReportTasks())
    {
        grid.setColumns(ReportColumns());
        grid.setModel(&model);
        grid.setPreviewColumn(GridTestModel::Note);
        grid.setPreviewVisible(true);
        grid.setFooterVisible(true);
        grid.setGroupFootersVisible(true);
        // Grouping and sorting are both set between beginArrangement and endArrangement, as one
        // arrangement change.
        grid.beginArrangement();
        grid.groupBy(GridTestModel::Category);
        grid.setSortOrder(GridTestModel::Name, DataGridSortOrder::Descending);
        grid.endArrangement();
        grid.resize(1000, 500);
    }

    // The names as the grid shows them, read from the grid's model tree with its categories.
    QStringList ShownNames(std::vector<QString>* groupOfRow = nullptr) const
    {
        // Walks the grouping proxy two levels deep: its top rows are groups and their children are
        // tasks. sourceRow maps each child to its index in the model's task vector. When
        // groupOfRow is given, it receives each row's category, parallel to the returned names.
        QStringList names;
        const GroupingProxy& proxy = *grid.proxy();
        for (int g = 0; g < proxy.rowCount(); ++g) {
            const QModelIndex group = proxy.index(g, 0);
            for (int r = 0; r < proxy.rowCount(group); ++r) {
                const int source = proxy.sourceRow(proxy.index(r, 0, group));
                names << model.tasks()[static_cast<std::size_t>(source)].name;
                if (groupOfRow)
                    groupOfRow->push_back(model.tasks()[static_cast<std::size_t>(source)].category);
            }
        }
        return names;
    }

    // Holds the PDFs the tests write.
    TTempDir dir;
    // Declared before grid, so it is built before the grid that is given its address and destroyed
    // after it.
    GridTestModel model;
    DataGrid grid;
};

// Lays the report out on 300 dpi PDF pages and checks the page structure, then checks the table's
// order against the grid's own tree.
TEST_F(GridReportTest, groupedSortedGrid_laysOutEveryGroupAndRowInTheGridsOrderWithoutCuttingARow)
{
    const TReportTable table = GridReportTable(grid, QStringLiteral("Orlodesk"));
    QPdfWriter device(dir.File("layout.pdf").c_str());
    device.setResolution(300);
    // The paint rectangle is moved to the origin, so the layout works in page-relative device
    // pixels.
    const QRectF area = device.pageLayout().paintRectPixels(300);
    const TReportLayout layout = LayOutReport(table, SystemReportStyle(), device, QRectF({0, 0}, area.size()));

    // Two hundred rows plus group rows, previews and a footer should fill more than three pages.
    ASSERT_GT(layout.Pages.size(), 3U);
    std::vector<int> placed;
    for (const TReportPage& page : layout.Pages) {
        ASSERT_FALSE(page.Lines.empty());
        EXPECT_EQ(page.Lines.front().Item, TPlacedLine::Headers) << "every page starts with the column headers";
        EXPECT_GE(page.Lines.front().Top, layout.BodyTop());
        double bottom = page.Lines.front().Top;
        for (const TPlacedLine& line : page.Lines) {
            // The 1e-6 tolerance absorbs floating-point rounding in the summed tops and heights.
            EXPECT_GE(line.Top, bottom - 1e-6) << "lines do not overlap";
            EXPECT_LE(line.Top + line.Height, layout.BodyBottom() + 1e-6) << "no line runs past the page's foot";
            bottom = line.Top + line.Height;
            if (line.Item != TPlacedLine::Headers)
                placed.push_back(line.Item);
        }
        EXPECT_GT(page.Lines.size(), 1U) << "no page holds headers only";
        // Only non-negative items index table.Items. The last page is exempt because nothing
        // follows it, so a group row there cannot be cut off from its own rows.
        if (&page != &layout.Pages.back() && page.Lines.back().Item >= 0) {
            EXPECT_NE(table.Items[static_cast<std::size_t>(page.Lines.back().Item)].Kind, TReportLineKind::Group)
                << "a group row goes onto the page of its first row";
        }
    }
    // Each item once, whole, in the table's order.
    ASSERT_EQ(placed.size(), table.Items.size());
    // Placed must read 0, 1, 2 and so on. A missing item, an item split across two pages (which
    // would appear twice) or a reordering would each break the sequence.
    for (std::size_t i = 0; i < placed.size(); ++i)
        ASSERT_EQ(placed[i], static_cast<int>(i));

    // The table's rows: the grid's order, each group row before its own rows, the footer last.
    std::vector<QString> groupOfRow;
    // The expected order is taken from the grid's proxy, not from the table, so both sides are
    // derived independently.
    const QStringList expected = ShownNames(&groupOfRow);
    QStringList rows;
    std::set<QString> groups;
    QString currentGroup;
    for (const TReportItem& item : table.Items) {
        if (item.Kind == TReportLineKind::Group) {
            currentGroup = item.GroupText;
            groups.insert(currentGroup);
            // Cell 5 is the Estimated column, which carries a group sum.
            EXPECT_FALSE(item.Cells[5].Text.isEmpty()) << "the estimated-time sum of the group";
        } else if (item.Kind == TReportLineKind::Row) {
            const GridTask& task = model.tasks()[static_cast<std::size_t>(item.SourceRow)];
            // endsWith allows the group text to carry something before the category itself.
            EXPECT_TRUE(currentGroup.endsWith(task.category))
                << currentGroup.toStdString() << " / " << task.name.toStdString();
            EXPECT_EQ(item.StruckOut, task.done);
            EXPECT_EQ(item.Preview, task.note);
            rows << task.name;
        }
    }
    EXPECT_EQ(rows, expected);
    // Each distinct category among the shown rows must give exactly one group row.
    EXPECT_EQ(groups.size(), std::set<QString>(groupOfRow.begin(), groupOfRow.end()).size());
    EXPECT_EQ(table.Items.back().Kind, TReportLineKind::Footer);
    // Cell 1 is the Name column, whose footer counts all 200 tasks.
    EXPECT_EQ(table.Items.back().Cells[1].Text, QStringLiteral("Count: 200"));
}

// Moves Priority to the front, hides Hyperlink and widens Due to 300. The table must follow all
// three changes.
TEST_F(GridReportTest, columns_followTheGridsOrderVisibilityAndWidths_andLongTextsWrap)
{
    grid.moveColumn(GridTestModel::Priority, 0);
    grid.setColumnVisible(GridTestModel::Hyperlink, false);
    grid.setColumnWidth(GridTestModel::Due, 300);
    const TReportTable table = GridReportTable(grid, QStringLiteral("Orlodesk"));
    QStringList captions;
    for (const TReportColumn& column : table.Columns)
        captions << column.Caption;
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.front(), grid.columnCaption(GridTestModel::Priority));
    EXPECT_FALSE(captions.contains(grid.columnCaption(GridTestModel::Hyperlink)));
    EXPECT_FALSE(captions.contains(grid.columnCaption(GridTestModel::Note)));
    const auto due = std::find(captions.begin(), captions.end(), grid.columnCaption(GridTestModel::Due));
    ASSERT_NE(due, captions.end());
    // Captions were collected in table.Columns order, so the caption's position is also its column
    // index.
    EXPECT_EQ(table.Columns[static_cast<std::size_t>(due - captions.begin())].Width, 300);

    QPdfWriter device(dir.File("wrap.pdf").c_str());
    device.setResolution(72);
    const TReportLayout layout = LayOutReport(table, SystemReportStyle(), device, QRectF(0, 0, 500, 700));
    // 1e9 means that no row has been seen yet. Each of the two values keeps the lowest height of
    // its kind. Rows with a preview are skipped, because their note line adds height that has
    // nothing to do with wrapping.
    double shortRow = 1e9, longRow = 1e9;
    for (const TReportPage& page : layout.Pages)
        for (const TPlacedLine& line : page.Lines) {
            if (line.Item < 0)
                continue;
            const TReportItem& item = table.Items[static_cast<std::size_t>(line.Item)];
            if (item.Kind != TReportLineKind::Row || !item.Preview.isEmpty())
                continue;
            const QString& name = model.tasks()[static_cast<std::size_t>(item.SourceRow)].name;
            double& lowest = name.contains(QStringLiteral(" long ")) ? longRow : shortRow;
            lowest = std::min(lowest, line.Height);
        }
    // At least one long-named row without a preview must exist, such as i=11, which is a multiple
    // of 11 but not of 5.
    ASSERT_LT(longRow, 1e9);
    EXPECT_GT(longRow, shortRow * 1.5) << "a long name wraps onto more lines";
}

// WantsLandscape is checked on three tables. Columns totalling 455 stay portrait, eight columns
// totalling 1125 turn sideways, and a table with no columns stays portrait.
TEST(GridReportPages, sideways_whenTheColumnsAreWiderThanAPortraitPage)
{
    struct Case {
        std::vector<int> widths;
        bool landscape;
    };
    const Case cases[] = {{{55, 200, 100, 100}, false}, {{55, 300, 100, 120, 150, 150, 150, 100}, true}, {{}, false}};
    for (const Case& c : cases) {
        TReportTable table;
        for (int width : c.widths)
            table.Columns.push_back({QStringLiteral("C"), width, Qt::AlignLeft});
        // The column count is printed to identify a failing case.
        EXPECT_EQ(table.WantsLandscape(7.0), c.landscape) << c.widths.size();
    }
}

// An empty table must still give one page holding the header line alone. This is the one case
// where a page of headers only is expected.
TEST(GridReportPages, anEmptyTable_stillPrintsOnePageWithItsHeaders)
{
    TReportTable table;
    table.Columns.push_back({QStringLiteral("Name"), 100, Qt::AlignLeft});
    TTempDir dir;
    QPdfWriter device(dir.File("empty.pdf").c_str());
    const TReportLayout layout = LayOutReport(table, SystemReportStyle(), device, QRectF(0, 0, 500, 700));
    ASSERT_EQ(layout.Pages.size(), 1U);
    EXPECT_EQ(layout.Pages[0].Lines.size(), 1U);
}

// Each of the two items holds 20000 characters in a 100-wide column, which is far taller than a
// 400-high page. Exactly two pages are expected: the first item is cut to fit its page and the
// second starts the next page. Both must still end within the body.
TEST(GridReportPages, aLineTallerThanAPage_isCutToOnePageAndTheNextLineGoesOn)
{
    TReportTable table;
    table.Columns.push_back({QStringLiteral("Name"), 100, Qt::AlignLeft});
    TReportItem huge;
    huge.Cells.push_back({QString(20000, QLatin1Char('x')), {}, -1});
    table.Items = {huge, huge};
    TTempDir dir;
    QPdfWriter device(dir.File("tall.pdf").c_str());
    device.setResolution(72);
    const TReportLayout layout = LayOutReport(table, SystemReportStyle(), device, QRectF(0, 0, 300, 400));
    ASSERT_EQ(layout.Pages.size(), 2U);
    for (const TReportPage& page : layout.Pages)
        EXPECT_LE(page.Lines.back().Top + page.Lines.back().Height, layout.BodyBottom() + 1e-6);
}

TEST_F(GridReportTest, thePdf_holdsEveryShownTaskNameInTheGridsOrder_readByPdftotext)
{
    // Short names only: a wrapped name is split by line ends in the text.
    for (GridTask& task : model.tasks())
        task.name = task.name.left(7);
    // The tasks were changed in place, so the grid is refreshed before its report is built.
    grid.refresh();
    const QString file = QString::fromStdString(dir.File("grid.pdf"));
    // A fixed date keeps the written PDF independent of the day the test runs.
    ASSERT_TRUE(WriteReportPdf(file, GridReportTable(grid, QStringLiteral("Orlodesk")), PredefinedReportStyles()[0],
                               QDate(2026, 3, 14)));
    QString error;
    const QString text = PdfText(file, &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    const QStringList names = ShownNames();
    ASSERT_EQ(names.size(), 200);
    // Every seven-character name is unique ("Item" plus three digits), so a forward scan can find
    // each name once. A result of -1 means all 200 appear in the grid's order.
    const int missing = FirstOutOfOrder(text, names);
    // The first missing name and the start of the extracted text are printed to help diagnose an
    // ordering failure.
    EXPECT_EQ(missing, -1) << "first name not found in order: " << (missing >= 0 ? names[missing].toStdString() : "")
                           << "\n"
                           << text.left(3000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Orlodesk")));
    // Only "Page 1 of " is matched, because the total page count depends on the layout.
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Count: 200")));
}

TEST(NoteReport, thePdfOfANote_holdsItsTextUnderItsCaption)
{
    QTextDocument note;
    note.setHtml(QStringLiteral("<p><b>Buy</b> <i>semi-skimmed</i> milk</p><ul><li>bread</li><li>eggs</li></ul>"));
    TTempDir dir;
    const QString file = QString::fromStdString(dir.File("note.pdf"));
    ASSERT_TRUE(WriteDocumentPdf(file, note, QStringLiteral("Note")));
    QString error;
    const QString text = PdfText(file, &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    // The bold and italic runs must read as plain words in order after the caption, and the list
    // items must follow.
    EXPECT_EQ(FirstOutOfOrder(text, {"Note", "Buy semi-skimmed milk", "bread", "eggs"}), -1) << text.toStdString();
    EXPECT_EQ(note.toPlainText(), QStringLiteral("Buy semi-skimmed milk\nbread\neggs"))
        << "the note itself is untouched";
}

// With no file there are no sheets. Two written sheets must read back with their names and
// colours, and an invalid row-alternate colour must stay invalid. A sheet whose colour cannot be
// parsed, added to the file by hand, must be skipped, leaving two sheets.
TEST(ReportStyles, theUsersSheets_surviveTheirFile_andUnreadableOnesAreSkipped)
{
    TTempDir dir;
    const QString file = QString::fromStdString(dir.File("print_style.dsk"));
    EXPECT_TRUE(ReadReportStyles(file).empty()) << "no file, no sheets";
    std::vector<TReportStyle> sheets = PredefinedReportStyles();
    sheets[1].Name = QStringLiteral("Mine");
    sheets[1].RowAltBack = QColor();
    ASSERT_TRUE(WriteReportStyles(file, {sheets[0], sheets[1]}));
    std::vector<TReportStyle> read = ReadReportStyles(file);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].Name, sheets[0].Name);
    EXPECT_EQ(read[0].HeaderBack, sheets[0].HeaderBack);
    EXPECT_EQ(read[0].RowAltBack, sheets[0].RowAltBack);
    EXPECT_EQ(read[0].HeaderFont.bold(), true);
    EXPECT_EQ(read[1].Name, QStringLiteral("Mine"));
    EXPECT_FALSE(read[1].RowAltBack.isValid());

    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue("Broken/Name", "Broken");
        ini.setValue("Broken/HeaderBack", "not a colour");
    }
    read = ReadReportStyles(file);
    ASSERT_EQ(read.size(), 2U);
}

// Applying a sheet sets the grid view's base colour and font size from the sheet. Passing nullptr
// must restore the default palette's base colour.
TEST_F(GridReportTest, aStyleSheet_coloursTheGridAndSystemGivesItsLookBack)
{
    const TReportStyle sheet = PredefinedReportStyles()[0];
    ApplyReportStyle(grid, &sheet);
    EXPECT_EQ(grid.view()->palette().color(QPalette::Base), sheet.RowBack);
    EXPECT_EQ(grid.view()->font().pointSize(), sheet.RowFont.pointSize());
    ApplyReportStyle(grid, nullptr);
    EXPECT_EQ(grid.view()->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
}

} // namespace
} // namespace orlo::test
