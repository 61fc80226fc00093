// The assembled task grid under the offscreen platform: filter drop-downs, summaries, focus and
// selection across resets, the Done check box, sorting from the header, grouping from the box
// and the menus, incremental search, hyperlinks and painting.

#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

#include <cstdlib>

#include "GridFixture.h"
#include "widgets/datagrid/DataGridColumnDrag.h"
#include "widgets/datagrid/DataGridFilter.h"
#include "widgets/datagrid/DataGridFooter.h"
#include "widgets/datagrid/DataGridGroupBox.h"
#include "widgets/datagrid/DataGridHeader.h"
#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo {
namespace {

using test::GridTestModel;
using Sort = GroupingProxy::SortColumn;

// Test double for the filter handler. It records each column the grid asks values for and each
// value the user picks, and always offers the same three entries, with -1 as the payload of
// "(All)".
class RecordingFilterHandler : public ITaskGridFilterHandler {
public:
    // Called when a filter drop-down is filled. The column is recorded before the values are
    // appended, so the order in asked follows the order in which drop-downs were opened.
    void GetFilterValues(int column, std::vector<DataGridFilterValue>& values) override
    {
        asked.push_back(column);
        values.push_back({-1, "(All)"});
        values.push_back({0, "Yesterday"});
        values.push_back({1, "Today"});
    }
    // The payload is kept as an int, so the test can compare it with the integers handed out in
    // GetFilterValues.
    void UserFiltering(int column, const QVariant& value, const QString& text) override
    {
        chosen.push_back({column, value.toInt(), text});
    }
    struct Choice {
        int column;
        int value;
        QString text;
        // The defaulted comparison lets a whole list of choices be checked with one EXPECT_EQ.
        bool operator==(const Choice&) const = default;
    };
    std::vector<int> asked;
    std::vector<Choice> chosen;
};

// Looks at every QAction below the menu, including those of nested menus because findChildren
// searches recursively. It returns the first action whose text matches exactly, or null. Callers
// trigger the result without checking it.
QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

class TaskGridTest : public test::GridFixture {};

TEST_F(TaskGridTest, filterDropDown_isFilledAndAppliedThroughTheHandler)
{
    RecordingFilterHandler handler;
    grid.setFilterHandler(&handler);
    // Name has no filter button, so no menu is built and the handler is not asked; handler.asked
    // therefore starts with Due.
    EXPECT_EQ(grid.showFilterPopup(GridTestModel::Name), nullptr); // no filter button there

    QMenu* menu = grid.showFilterPopup(GridTestModel::Due);
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts, (QStringList{"(All)", "Yesterday", "Today"}));
    // The third action carries value 1 and text "Today"; triggering it must reach UserFiltering
    // together with the column. The menu is then closed so it does not stay open during the later
    // steps.
    menu->actions()[2]->trigger();
    menu->close();
    using Choice = RecordingFilterHandler::Choice;
    EXPECT_EQ(handler.chosen, (std::vector<Choice>{{GridTestModel::Due, 1, "Today"}}));

    // A click on the header's filter button asks for the values of that column.
    const QRect button = grid.header()->filterButtonRect(GridTestModel::Priority);
    ASSERT_FALSE(button.isEmpty());
    // The click lands in the middle of Priority's filter button, which must open a drop-down
    // rather than act as a header click.
    QTest::mouseClick(grid.header()->viewport(), Qt::LeftButton, {}, button.center());
    // asked holds both openings in order: Due from the popup above, then Priority from the click.
    EXPECT_EQ(handler.asked, (std::vector<int>{GridTestModel::Due, GridTestModel::Priority}));
    EXPECT_TRUE(grid.sorting().empty()); // the button does not sort
    // Whatever menu the click opened is closed, so no popup outlives the test.
    for (QMenu* open : grid.findChildren<QMenu*>())
        open->close();
}

TEST_F(TaskGridTest, footer_countsRowsAndSumsThroughTheFormatter)
{
    // Estimated values are in days and the formatter prints hours. The five rows sum to 1.875
    // days, which prints as "45h".
    grid.setSummaryFormatter(GridTestModel::Estimated,
                             [](double days) { return QStringLiteral("%1h").arg(days * 24); });
    EXPECT_EQ(grid.summaries()->footerText(GridTestModel::Name), "Count: 5");
    EXPECT_EQ(grid.summaries()->footerText(GridTestModel::Estimated), "45h");
    // The record filter keeps only source row 0, and the count and sum both follow it: row 0's
    // 0.25 days prints as "6h".
    grid.setRecordFilter([](int row) { return row == 0; });
    EXPECT_EQ(grid.summaries()->footerText(GridTestModel::Name), "Count: 1");
    EXPECT_EQ(grid.summaries()->footerText(GridTestModel::Estimated), "6h");
    // With every row filtered out, the count drops to zero.
    grid.setRecordFilter([](int) { return false; });
    EXPECT_EQ(grid.summaries()->footerText(GridTestModel::Name), "Count: 0");

    // The footer menu switches a column's summary kind; the "Max" action is looked up by its text.
    QMenu* menu = grid.showFooterMenu(GridTestModel::Estimated, {});
    findAction(menu, "Max")->trigger();
    menu->close();
    EXPECT_EQ(grid.summaries()->footerKind(GridTestModel::Estimated), DataGridSummaryKind::Max);
    // A point 5 pixels into the Name section, taken in header coordinates, must map to Name in the
    // footer. This shows the footer columns line up with the header sections.
    EXPECT_EQ(grid.footer()->columnAt(QPoint(grid.header()->sectionViewportPosition(GridTestModel::Name) + 5, 3)),
              GridTestModel::Name);
}

TEST_F(TaskGridTest, focusAndSelection_surviveAResetByKey)
{
    // Focus and selection are given by key, and the later checks look for them by key after the
    // rows have been rebuilt.
    grid.setFocusedKey("{D}");
    grid.setSelectedKeys({"{B}", "{D}"}, false);
    ASSERT_EQ(grid.focusedKey(), "{D}");

    auto tasks = test::fiveTasks();
    std::reverse(tasks.begin(), tasks.end());
    // Reversing and then dropping the first element removes {E}, the former last task, and puts
    // {D} at source row 0.
    tasks.erase(tasks.begin()); // {E} is gone, the others moved
    // After the reset, the grid must find the focused and selected rows again by key; their old
    // row numbers now point at other tasks.
    model.resetTasks(tasks);
    EXPECT_EQ(grid.focusedKey(), "{D}");
    EXPECT_EQ(grid.focusedSourceRow(), 0);
    QStringList selected = grid.selectedKeys();
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"{B}", "{D}"}));

    // Grouping rebuilds the rows too; the focused row is shown inside its expanded group.
    grid.groupBy(GridTestModel::Category);
    EXPECT_EQ(grid.focusedKey(), "{D}");
    // The parent of {D}'s index is its group row. That group must be expanded so the focused row
    // can be seen.
    EXPECT_TRUE(grid.view()->isExpanded(cell("{D}", 0).parent()));
    EXPECT_EQ(grid.selectedSourceRows().size(), 2u);

    // Removing the focused task leaves no focused row (-1), and the selection keeps only the key
    // that still exists.
    model.removeTask(rowOf("{D}"));
    EXPECT_EQ(grid.focusedSourceRow(), -1);
    EXPECT_EQ(grid.selectedKeys(), QStringList{"{B}"});
}

TEST_F(TaskGridTest, doneCheckBox_togglesThroughSetDataByClickAndSpace)
{
    const QModelIndex done = cell("{A}", GridTestModel::Done);
    const QRect rect = grid.view()->visualRect(done);
    // A single click inside the Done cell toggles the task through exactly one setData call. The
    // Name cell of the same row then reports StrikeOut.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_TRUE(model.tasks()[0].done);
    EXPECT_EQ(model.setDataCalls, 1);
    EXPECT_TRUE(cell("{A}", GridTestModel::Name).data(DataGridRole::StrikeOut).toBool());

    // A click elsewhere on the row only focuses it.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                      grid.view()->visualRect(cell("{C}", GridTestModel::Name)).center());
    EXPECT_EQ(grid.focusedKey(), "{C}");
    EXPECT_EQ(model.setDataCalls, 1);
    // Space toggles Done on the focused row, {C} at model row 2. Pressing it twice restores false
    // and brings setDataCalls to 3.
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_TRUE(model.tasks()[2].done);
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_FALSE(model.tasks()[2].done);

    // Group rows have no check box.
    grid.groupBy(GridTestModel::Category);
    // After grouping, proxy row 0 is a group row. Space there must not call setData, so the count
    // stays at 3.
    grid.view()->setCurrentIndex(grid.proxy()->index(0, 0));
    QTest::keyClick(grid.view(), Qt::Key_Space);
    EXPECT_EQ(model.setDataCalls, 3);
}

TEST_F(TaskGridTest, headerClicks_sortByOneOrSeveralColumns)
{
    // Each step is one header click and the complete sort list expected after it. A plain click on
    // the sorted column flips its order. Shift adds a secondary column. A plain click on another
    // column replaces the list. Note is not sortable and leaves the list alone. Ctrl on a sorted
    // column clears sorting.
    struct Step {
        int column;
        Qt::KeyboardModifiers modifiers;
        std::vector<Sort> sorting;
    } steps[] = {
        {GridTestModel::Priority, Qt::NoModifier, {{GridTestModel::Priority, DataGridSortOrder::Ascending}}},
        {GridTestModel::Priority, Qt::NoModifier, {{GridTestModel::Priority, DataGridSortOrder::Descending}}},
        {GridTestModel::Name,
         Qt::ShiftModifier,
         {{GridTestModel::Priority, DataGridSortOrder::Descending},
          {GridTestModel::Name, DataGridSortOrder::Ascending}}},
        {GridTestModel::Due, Qt::NoModifier, {{GridTestModel::Due, DataGridSortOrder::Ascending}}},
        {GridTestModel::Note, Qt::NoModifier, {{GridTestModel::Due, DataGridSortOrder::Ascending}}}, // not sortable
        {GridTestModel::Due, Qt::ControlModifier, {}},
    };
    for (const Step& step : steps) {
        grid.headerClicked(step.column, step.modifiers);
        // The column is added to the failure message so the steps can be told apart.
        EXPECT_EQ(grid.sorting(), step.sorting) << step.column;
    }
    // A real click on the header sorts, and the rows follow.
    const int x = grid.header()->sectionViewportPosition(GridTestModel::Name) + 10;
    QTest::mouseClick(grid.header()->viewport(), Qt::LeftButton, {}, QPoint(x, grid.header()->height() / 2));
    EXPECT_EQ(grid.sorting(), (std::vector<Sort>{{GridTestModel::Name, DataGridSortOrder::Ascending}}));
    EXPECT_EQ(grid.proxy()->index(0, GridTestModel::Name).data().toString(), "Buy milk");
}

TEST_F(TaskGridTest, groupByBox_takesDroppedHeadersAndGivesThemBack)
{
    // Builds a column-drag payload holding the column number as text. It sends a drag-enter and
    // then a drop with the same data and position to the target, and reports whether the drop was
    // accepted.
    auto drop = [](QWidget* target, int column, QPoint at) {
        QMimeData mime;
        mime.setData(kTaskGridColumnMime, QByteArray::number(column));
        QDropEvent event(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(drop(grid.groupBox(), GridTestModel::Category, {5, 5}));
    EXPECT_EQ(grid.groupColumns(), std::vector<int>{GridTestModel::Category});
    // With Category grouped, proxy row 1 is a group row. Its caption joins the column caption and
    // the group's path.
    EXPECT_EQ(grid.proxy()->index(1, 0).data().toString(), "Category: My Tasks / Work");
    // Dropped left of the first group, the due date becomes the outer grouping.
    EXPECT_TRUE(drop(grid.groupBox(), GridTestModel::Due, {1, 5}));
    EXPECT_EQ(grid.groupColumns(), (std::vector<int>{GridTestModel::Due, GridTestModel::Category}));
    ASSERT_EQ(grid.groupBox()->items().size(), 2u);
    EXPECT_EQ(grid.groupBox()->items()[0].caption, "Due Date&Time");
    // The Done column cannot be grouped by.
    drop(grid.groupBox(), GridTestModel::Done, {500, 5});
    EXPECT_EQ(grid.groupColumns().size(), 2u);
    // Back onto the header: ungrouped.
    EXPECT_TRUE(drop(grid.header()->viewport(), GridTestModel::Due, {50, 5}));
    EXPECT_EQ(grid.groupColumns(), std::vector<int>{GridTestModel::Category});
}

TEST_F(TaskGridTest, headerMenu_groupsHidesAndTogglesParts)
{
    QMenu* menu = grid.showHeaderMenu(GridTestModel::Priority, {});
    findAction(menu, "Group By This Field")->trigger();
    menu->close();
    EXPECT_EQ(grid.groupColumns(), std::vector<int>{GridTestModel::Priority});

    menu = grid.showHeaderMenu(GridTestModel::Priority, {});
    // Once Priority is grouped, its menu no longer offers grouping, so the lookup returns null.
    EXPECT_EQ(findAction(menu, "Group By This Field"), nullptr);
    // Sorting a grouped column descending orders its groups, which puts the highest priority
    // group, "Urgent", first.
    findAction(menu, "Sort Descending")->trigger();
    menu->close();
    EXPECT_EQ(grid.proxy()->index(0, 0).data().toString(), "Priority: Urgent");

    // Each toggle pairs a menu action with a reader of the state it flips. The state is read
    // before the menu opens, so only a change is required, whatever the starting value.
    struct Toggle {
        const char* action;
        std::function<bool()> state;
    } toggles[] = {
        {"Footer", [&] { return grid.isFooterVisible(); }},
        {"Group By Box", [&] { return grid.isGroupByBoxVisible(); }},
        {"Group Footers", [&] { return grid.groupFootersVisible(); }},
    };
    for (const Toggle& toggle : toggles) {
        const bool before = toggle.state();
        menu = grid.showHeaderMenu(GridTestModel::Name, {});
        findAction(menu, toggle.action)->trigger();
        menu->close();
        EXPECT_NE(toggle.state(), before) << toggle.action;
    }

    menu = grid.showHeaderMenu(GridTestModel::Name, {});
    findAction(menu, "Remove This Column")->trigger();
    menu->close();
    EXPECT_FALSE(grid.isColumnVisible(GridTestModel::Name));
    menu = grid.showHeaderMenu(GridTestModel::Due, {});
    findAction(menu, "Align Right")->trigger();
    menu->close();
    EXPECT_TRUE(grid.columns()[GridTestModel::Due].alignment & Qt::AlignRight);
    menu = grid.showHeaderMenu(GridTestModel::Due, {});
    // The field chooser lists hidden columns by caption; triggering "Name" shows that column
    // again.
    findAction(menu, "Name")->trigger(); // the field chooser shows it again
    menu->close();
    EXPECT_TRUE(grid.isColumnVisible(GridTestModel::Name));
}

TEST_F(TaskGridTest, groups_expandCollapseAlwaysExpandAndRememberAcrossRefresh)
{
    // Focus is set before grouping, so the group holding {C} opens and the others stay closed.
    grid.setFocusedKey("{C}"); // in the first group, which the focus keeps open
    grid.groupBy(GridTestModel::Category);
    QTreeView* view = grid.view();
    const auto expanded = [&](int group) { return view->isExpanded(grid.proxy()->index(group, 0)); };
    EXPECT_TRUE(expanded(0));
    EXPECT_FALSE(expanded(1));
    view->expand(grid.proxy()->index(1, 0));
    // refresh rebuilds the rows but keeps the expansion that was chosen by hand: group 1 stays
    // open and group 2 stays closed.
    grid.refresh();
    EXPECT_TRUE(expanded(1));
    EXPECT_FALSE(expanded(2));

    grid.expandAll();
    EXPECT_TRUE(expanded(0) && expanded(2));
    grid.collapseAll();
    EXPECT_FALSE(expanded(0) || expanded(1));

    // With always-expand on, every group opens at once. Neither collapseAll nor collapsing a
    // single group closes any of them.
    grid.setAlwaysExpand(true);
    EXPECT_TRUE(expanded(0) && expanded(1) && expanded(2));
    grid.collapseAll();
    view->collapse(grid.proxy()->index(1, 0));
    EXPECT_TRUE(expanded(1));
    // A grouping level added while always-expand is on also opens its nested groups.
    grid.groupBy(GridTestModel::Due, 0);
    EXPECT_TRUE(view->isExpanded(grid.proxy()->index(0, 0, grid.proxy()->index(1, 0))));
}

TEST_F(TaskGridTest, groupRows_reachAcrossTheWholeRowWhenPlacedHitAndPainted)
{
    grid.groupBy(GridTestModel::Category);
    grid.groupBy(GridTestModel::Priority);
    grid.expandAll();
    DataGridView* view = grid.view();
    const QHeaderView* header = view->header();
    const QModelIndex group = grid.proxy()->index(1, 0);
    const QModelIndex inner = grid.proxy()->index(0, 0, group);
    ASSERT_TRUE(grid.proxy()->isGroupRow(group) && grid.proxy()->isGroupRow(inner));

    // Every cell of a group row covers the row; the first starts after the branches.
    const QRect first = view->visualRect(group);
    // A top-level group row's first cell starts one indentation in, because the root is decorated.
    // It ends on the header's last pixel, at length - 1.
    EXPECT_EQ(first.left(), view->indentation()); // the root is decorated
    EXPECT_EQ(first.right(), header->length() - 1);
    // Later cells of a group row also span the whole row, starting at x 0.
    const QRect other = view->visualRect(group.siblingAtColumn(GridTestModel::Hyperlink));
    EXPECT_EQ(other.left(), 0);
    EXPECT_EQ(other.right(), header->length() - 1);
    // A nested group's first cell starts two indentations in, one for each level.
    EXPECT_EQ(view->visualRect(inner).left(), 2 * view->indentation());

    // Any point of the row, even right of the last column, is the group row's first cell.
    const int y = first.center().y();
    EXPECT_EQ(view->indexAt({header->sectionViewportPosition(GridTestModel::Hyperlink) + 5, y}), group);
    // Points past the last column still hit the group row's first cell. The same x on a data row
    // hits nothing.
    EXPECT_EQ(view->indexAt({header->length() + 20, y}), group);
    const QModelIndex data = cell("{A}", 0);
    EXPECT_FALSE(view->indexAt({header->length() + 20, view->visualRect(data).center().y()}).isValid());

    // A click on the group's text far from the first column makes it the current row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      {header->sectionViewportPosition(GridTestModel::Category), y});
    // The click lands at the start of the Category section, far from column 0. It must still make
    // the group current and select its row.
    EXPECT_EQ(view->currentIndex(), group);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(group.row(), group.parent()));

    // Selected, it is highlighted to the end of the last column, its text not cut at the first.
    QApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    // A pixel counts as highlighted when the summed RGB difference from the palette highlight is
    // under 24. For example, differences of 10, 8 and 5 sum to 23 and still count.
    const auto highlighted = [&](int x, int atY) { // the style shades the highlight a little
        const QColor pixel = image.pixelColor(x, atY);
        return std::abs(pixel.red() - highlight.red()) + std::abs(pixel.green() - highlight.green()) +
                   std::abs(pixel.blue() - highlight.blue()) <
               24;
    };
    // Sampling 3 pixels inside and 3 pixels outside the header's end shows that the highlight
    // stops at the last column.
    EXPECT_TRUE(highlighted(header->length() - 3, y));
    EXPECT_FALSE(highlighted(header->length() + 3, y));
    // Counts pixels that are not highlight colour between the end of section 0 and the start of
    // Priority, within the cell height minus a 2-pixel margin. Any such pixel is group text that
    // is not clipped to the first column.
    int inked = 0;
    for (int x = header->sectionSize(0) + 2; x < header->sectionViewportPosition(GridTestModel::Priority); ++x)
        for (int row = first.top() + 2; row < first.top() + view->cellHeight() - 2; ++row)
            inked += highlighted(x, row) ? 0 : 1;
    EXPECT_GT(inked, 0);

    // An inner group's expander that lies past a narrow first column still opens and closes it.
    view->header()->resizeSection(0, view->indentation() + 4);
    QApplication::processEvents();
    const QPoint expander(2 * view->indentation() - view->indentation() / 2, view->visualRect(inner).center().y());
    ASSERT_NE(header->logicalIndexAt(expander.x()), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, expander);
    EXPECT_FALSE(view->isExpanded(inner));
    // Clicking the expander only toggles it; the current index stays on the outer group.
    EXPECT_EQ(view->currentIndex(), group); // the click selected nothing
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, expander);
    EXPECT_TRUE(view->isExpanded(inner));
}

TEST_F(TaskGridTest, incrementalSearch_findsRowsInCollapsedGroups)
{
    grid.groupBy(GridTestModel::Category);
    grid.view()->setFocus();
    // "cal" matches {D} although its group starts collapsed. The search focuses the row and
    // expands its group.
    QTest::keyClicks(grid.view(), "cal");
    EXPECT_EQ(grid.focusedKey(), "{D}");
    EXPECT_TRUE(grid.view()->isExpanded(cell("{D}", 0).parent()));
    // "x" extends the search text to "calx", which matches no row.
    QTest::keyClicks(grid.view(), "x");
    EXPECT_EQ(grid.focusedKey(), "{D}"); // "calx" matches nothing: the row stays
}

TEST_F(TaskGridTest, activationAndHyperlinks_reportTheSourceRow)
{
    QSignalSpy activated(&grid, &DataGrid::rowActivated);
    QSignalSpy links(&grid, &DataGrid::hyperlinkClicked);
    grid.setFocusedKey("{B}");
    // Return on the focused row emits rowActivated with the source row number.
    QTest::keyClick(grid.view(), Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated[0][0].toInt(), rowOf("{B}"));

    const QRect link = grid.view()->visualRect(cell("{C}", GridTestModel::Hyperlink));
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, link.center());
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links[0][0].toInt(), rowOf("{C}"));
    // The second argument is the text held in the clicked hyperlink cell.
    EXPECT_EQ(links[0][1].toString(), "https://example.org/plan");
    // An empty hyperlink cell reports nothing.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                      grid.view()->visualRect(cell("{A}", GridTestModel::Hyperlink)).center());
    // The click on {A}'s empty hyperlink cell adds no signal, so the count stays at one.
    EXPECT_EQ(links.count(), 1);

    QSignalSpy empty(&grid, &DataGrid::emptyAreaDoubleClicked);
    // The double click is 10 pixels in and 5 pixels above the viewport's bottom. The test relies
    // on the rows ending above that point.
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, QPoint(10, grid.view()->viewport()->height() - 5));
    EXPECT_EQ(empty.count(), 1);
}

TEST_F(TaskGridTest, rows_holdAPreviewLineAndPaintEveryCellKind)
{
    // A row with a preview is one cell height plus the preview height. Hiding previews sets
    // previewHeight to 0 and shrinks the row to one cell.
    const int withPreview = grid.view()->visualRect(cell("{B}", 0)).height();
    EXPECT_EQ(withPreview, grid.view()->cellHeight() + grid.view()->previewHeight());
    EXPECT_GT(grid.view()->previewHeight(), 0);
    grid.setPreviewVisible(false);
    // Lets the view lay out again before the heights are read.
    QApplication::processEvents();
    EXPECT_EQ(grid.view()->previewHeight(), 0);
    EXPECT_EQ(grid.view()->visualRect(cell("{B}", 0)).height(), grid.view()->cellHeight());
    grid.setPreviewVisible(true);

    // Every painting path runs: check boxes, progress, hyperlinks, struck-out and red rows,
    // group rows with their summaries, preview lines, the footer and the group-by box.
    model.tasks()[0].done = true;
    grid.groupBy(GridTestModel::Category);
    grid.expandAll();
    grid.setSelectedKeys({"{B}"}, false);
    const QImage image = grid.grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The preview line of "{B}" is drawn: its area is not blank.
    const QRect row = grid.view()->visualRect(cell("{B}", GridTestModel::Name));
    const QImage viewImage = grid.view()->viewport()->grab().toImage();
    // The background is sampled 2 pixels from the right edge, inside the preview band. A scan of
    // the left half at mid-preview height looks for any pixel of a different colour.
    const QColor background = viewImage.pixelColor(viewImage.width() - 2, row.bottom() - 2);
    bool inked = false;
    for (int x = 0; x < viewImage.width() / 2 && !inked; ++x)
        inked = viewImage.pixelColor(x, row.bottom() - grid.view()->previewHeight() / 2) != background;
    EXPECT_TRUE(inked);
}

TEST_F(TaskGridTest, columns_showHideSizeMoveAndBestFit)
{
    grid.setColumnVisible(GridTestModel::Priority, false);
    // A width set while the column is hidden is kept and applied once the column is shown.
    grid.setColumnWidth(GridTestModel::Priority, 140);
    EXPECT_EQ(grid.columnWidth(GridTestModel::Priority), 140);
    grid.setColumnVisible(GridTestModel::Priority, true);
    EXPECT_EQ(grid.header()->sectionSize(GridTestModel::Priority), 140);

    grid.moveColumn(GridTestModel::Due, 0);
    EXPECT_EQ(grid.columnPosition(GridTestModel::Due), 0);
    // Positions are visual: after the move, the logical column at position 1 is Done.
    EXPECT_EQ(grid.columnAtPosition(1), GridTestModel::Done);

    grid.setColumnWidth(GridTestModel::Name, 10);
    // Starting from a width of 10, best fit must widen Name to at least the advance of "Write
    // report".
    grid.bestFit(GridTestModel::Name);
    EXPECT_GE(grid.columnWidth(GridTestModel::Name), grid.fontMetrics().horizontalAdvance("Write report"));
    // Done has a fixed width of 55, which best fit does not change.
    grid.bestFit(GridTestModel::Done); // fixed width: untouched
    EXPECT_EQ(grid.columnWidth(GridTestModel::Done), 55);
}

} // namespace
} // namespace orlo
