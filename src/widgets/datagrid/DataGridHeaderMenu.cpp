/*
 * Builds the grid's two context menus, each a QMenu parented to the grid. The header menu reads
 * the clicked column's sort order, grouping, alignment and visibility once, at build time, to set
 * each item's checked and enabled state. Each item's lambda then calls back into the grid with the
 * captured column. The footer menu offers one exclusive summary kind per column. A column outside
 * 0..columnCount()-1 leaves the column-specific items disabled, while the grid-wide ones still
 * work.
 */
#include "widgets/datagrid/DataGridHeaderMenu.h"

#include <QActionGroup>
#include <QMenu>

#include "widgets/datagrid/DataGrid.h"

namespace orlo {

namespace {

// Adds a checkable item whose run receives the new checked state from QAction::triggered. The menu
// is the connection's context object, so the connection goes away with the menu. The action is
// returned so that a caller can put it in an action group.
QAction* addCheckable(QMenu* menu, const QString& text, bool checked, bool enabled, std::function<void(bool)> run)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, menu, std::move(run));
    return action;
}

} // namespace

QMenu* createHeaderMenu(DataGrid& grid, int column)
{
    auto* menu = new QMenu(&grid);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool hasColumn = column >= 0 && column < grid.columnCount();
    const DataGridColumn& binding = columnAt(grid.columns(), column);
    // With no valid column the order stays None, which keeps Clear Sorting disabled even though
    // its lambda captures the invalid column.
    const DataGridSortOrder order = hasColumn ? grid.sortOrder(column) : DataGridSortOrder::None;
    const bool sortable = hasColumn && binding.sortable;

    addCheckable(menu, QObject::tr("Sort Ascending"), order == DataGridSortOrder::Ascending, sortable,
                 [&grid, column](bool) { grid.setSortOrder(column, DataGridSortOrder::Ascending); });
    addCheckable(menu, QObject::tr("Sort Descending"), order == DataGridSortOrder::Descending, sortable,
                 [&grid, column](bool) { grid.setSortOrder(column, DataGridSortOrder::Descending); });
    menu->addAction(QObject::tr("Clear Sorting"), menu,
                    [&grid, column] { grid.setSortOrder(column, DataGridSortOrder::None); })
        ->setEnabled(order != DataGridSortOrder::None);
    menu->addSeparator();
    // A column already in the grouping offers removal instead of grouping, so only one of the two
    // items appears.
    if (hasColumn && grid.groupIndex(column) >= 0)
        menu->addAction(QObject::tr("Remove from grouping"), menu, [&grid, column] { grid.ungroup(column); });
    else
        menu->addAction(QObject::tr("Group By This Field"), menu, [&grid, column] { grid.groupBy(column); })
            ->setEnabled(hasColumn && binding.groupable);
    addCheckable(menu, QObject::tr("Group By Box"), grid.isGroupByBoxVisible(), true,
                 [&grid](bool on) { grid.setGroupByBoxVisible(on); });
    menu->addSeparator();
    addCheckable(menu, QObject::tr("Footer"), grid.isFooterVisible(), true,
                 [&grid](bool on) { grid.setFooterVisible(on); });
    addCheckable(menu, QObject::tr("Group Footers"), grid.groupFootersVisible(), true,
                 [&grid](bool on) { grid.setGroupFootersVisible(on); });
    menu->addSeparator();
    QMenu* alignment = menu->addMenu(QObject::tr("Alignment"));
    alignment->setEnabled(hasColumn);
    // Only the horizontal bits are compared, so a column aligned AlignRight | AlignVCenter still
    // checks Align Right.
    const Qt::Alignment current = binding.alignment & Qt::AlignHorizontal_Mask;
    const std::pair<QString, Qt::Alignment> alignments[] = {
        {QObject::tr("Align Left"), Qt::AlignLeft},
        {QObject::tr("Align Right"), Qt::AlignRight},
        {QObject::tr("Align Center"), Qt::AlignHCenter},
    };
    for (const auto& [text, flag] : alignments)
        addCheckable(alignment, text, current == flag, true,
                     [&grid, column, flag = flag](bool) { grid.setColumnAlignment(column, flag); });
    menu->addAction(QObject::tr("Remove This Column"), menu, [&grid, column] { grid.setColumnVisible(column, false); })
        ->setEnabled(hasColumn);
    QMenu* chooser = menu->addMenu(QObject::tr("Field Chooser"));
    // The chooser lists every column by its caption, shown or hidden, so a removed column can be
    // brought back here.
    for (int c = 0; c < grid.columnCount(); ++c)
        addCheckable(chooser, grid.columnCaption(c), grid.isColumnVisible(c), true,
                     [&grid, c](bool on) { grid.setColumnVisible(c, on); });
    menu->addSeparator();
    menu->addAction(QObject::tr("Best Fit"), menu, [&grid, column] { grid.bestFit(column); })->setEnabled(hasColumn);
    menu->addAction(QObject::tr("Best Fit (all columns)"), menu, [&grid] { grid.bestFitAll(); });
    return menu;
}

QMenu* createFooterMenu(DataGrid& grid, int column)
{
    auto* menu = new QMenu(&grid);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* group = new QActionGroup(menu);
    const DataGridSummaryKind current = grid.summaries()->footerKind(column);
    const std::pair<QString, DataGridSummaryKind> kinds[] = {
        {QObject::tr("None"), DataGridSummaryKind::None},   {QObject::tr("Sum"), DataGridSummaryKind::Sum},
        {QObject::tr("Min"), DataGridSummaryKind::Min},     {QObject::tr("Max"), DataGridSummaryKind::Max},
        {QObject::tr("Count"), DataGridSummaryKind::Count}, {QObject::tr("Average"), DataGridSummaryKind::Average},
    };
    // The action group makes the kinds exclusive; with a column below 0 every kind is listed but
    // disabled.
    for (const auto& [text, kind] : kinds)
        group->addAction(addCheckable(menu, text, kind == current, column >= 0,
                                      [&grid, column, kind = kind](bool) { grid.setFooterSummary(column, kind); }));
    return menu;
}

} // namespace orlo
