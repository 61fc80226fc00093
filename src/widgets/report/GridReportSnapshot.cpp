/*
 * Turns a live grid or tree view into a TReportTable for printing. GridReportTable collects the
 * visible columns in visual order, with their captions, widths and horizontal alignment. TGridWalk
 * then recurses through the grouping proxy, emitting each group item before its children and
 * converting row cells by column kind; a footer item is appended when any summary text exists.
 * TreeReportTable does the same for a plain tree model through AddTreeNodes, with depth as the
 * level. Every item holds one cell per collected column, in the same order as the table's columns.
 */
#include "widgets/report/GridReportSnapshot.h"

#include <QHeaderView>
#include <QPixmap>
#include <QTreeView>

#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/DataGridSummary.h"
#include "widgets/datagrid/DataGridView.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {
namespace {

QIcon IconOf(const QVariant& value)
{
    // Accepts an icon, pixmap or image from the decoration role; anything else gives a null icon,
    // which the painter treats as no mark.
    if (value.canConvert<QIcon>() && value.userType() == QMetaType::QIcon)
        return value.value<QIcon>();
    if (value.userType() == QMetaType::QPixmap)
        return QIcon(value.value<QPixmap>());
    if (value.userType() == QMetaType::QImage)
        return QIcon(QPixmap::fromImage(value.value<QImage>()));
    return {};
}

TReportCell TextCell(const QString& text)
{
    TReportCell cell;
    cell.Text = text;
    return cell;
}

TReportCell CellOf(const QModelIndex& cell, DataGridCellKind kind)
{
    TReportCell out;
    switch (kind) {
    // Any state other than unchecked, partial included, prints as ticked; with no state Check
    // stays -1 and no box is drawn.
    case DataGridCellKind::CheckBox: {
        const QVariant state = cell.data(Qt::CheckStateRole);
        if (state.isValid())
            out.Check = state.toInt() == Qt::Unchecked ? 0 : 1;
        break;
    }
    case DataGridCellKind::Progress: {
        const QVariant value = cell.data(Qt::EditRole);
        // The edit value becomes a percentage, e.g. 42 prints as 42%.
        if (value.isValid())
            out.Text = QStringLiteral("%1%").arg(value.toInt());
        break;
    }
    case DataGridCellKind::Image:
        out.Icon = IconOf(cell.data(Qt::DecorationRole));
        break;
    case DataGridCellKind::ImageText:
        out.Icon = IconOf(cell.data(Qt::DecorationRole));
        out.Text = cell.data(Qt::DisplayRole).toString();
        break;
    case DataGridCellKind::Text:
    case DataGridCellKind::Hyperlink:
        out.Text = cell.data(Qt::DisplayRole).toString();
        break;
    }
    return out;
}

// Holds what the recursive walk needs: the shown columns, the table it appends to, and whether
// group summaries and previews are shown.
struct TGridWalk {
    const DataGrid& Grid;
    const GroupingProxy& Proxy;
    const std::vector<int>& Columns; // logical, in visual order
    TReportTable& Table;
    bool Summaries;
    bool Preview;
    int PreviewColumn;

    // Depth-first over the proxy's rows: a group row is pushed, then its children. Rows are read
    // from the model, so children are included whatever the view has expanded.
    void Walk(const QModelIndex& parent)
    {
        const int rows = Proxy.rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = Proxy.index(row, 0, parent);
            TReportItem item;
            item.Level = Proxy.groupLevel(index);
            if (Proxy.isGroupRow(index)) {
                item.Kind = TReportLineKind::Group;
                // Negative proxy levels are raised to 0 for group rows; data rows keep the proxy's
                // value.
                item.Level = std::max(0, item.Level);
                item.GroupText = index.data(Qt::DisplayRole).toString();
                // One cell per column even when summaries are hidden, keeping cells aligned with
                // the columns.
                for (int column : Columns)
                    item.Cells.push_back(TextCell(Summaries ? Grid.summaries()->groupText(index, column) : QString()));
                Table.Items.push_back(std::move(item));
                Walk(index);
                continue;
            }
            item.SourceRow = Proxy.sourceRow(index);
            item.StruckOut = index.data(DataGridRole::StrikeOut).toBool();
            // Each shown column's cell is read from this proxy row and converted by that column's
            // kind.
            for (int column : Columns)
                item.Cells.push_back(CellOf(index.siblingAtColumn(column), columnAt(Grid.columns(), column).kind));
            if (Preview) {
                item.Preview = index.siblingAtColumn(PreviewColumn).data(Qt::DisplayRole).toString().trimmed();
                // One running text, as the grid shows it.
                item.Preview.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
            }
            Table.Items.push_back(std::move(item));
        }
    }
};

// Appends each node, then its children one level deeper; every node becomes a data row with the
// text and decoration of each shown column.
void AddTreeNodes(const QAbstractItemModel& model, const QModelIndex& parent, int level,
                  const std::vector<int>& columns, TReportTable& table)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        TReportItem item;
        item.Level = level;
        for (int column : columns) {
            const QModelIndex cell = index.siblingAtColumn(column);
            TReportCell out = TextCell(cell.data(Qt::DisplayRole).toString());
            out.Icon = IconOf(cell.data(Qt::DecorationRole));
            item.Cells.push_back(std::move(out));
        }
        table.Items.push_back(std::move(item));
        AddTreeNodes(model, index, level + 1, columns, table);
    }
}

} // namespace

TReportTable GridReportTable(const DataGrid& grid, const QString& caption)
{
    TReportTable table;
    table.Caption = caption;
    std::vector<int> columns;
    for (int position = 0; position < grid.columnCount(); ++position) {
        const int column = grid.columnAtPosition(position);
        // Positions with no column, and hidden columns, are skipped.
        if (column < 0 || !grid.isColumnVisible(column))
            continue;
        columns.push_back(column);
        // Only the horizontal part of the alignment is kept; the painters add the vertical one.
        table.Columns.push_back({grid.columnCaption(column), grid.columnWidth(column),
                                 columnAt(grid.columns(), column).alignment & Qt::AlignHorizontal_Mask});
    }
    const GroupingProxy* proxy = grid.proxy();
    // Without a proxy or source model the table keeps its columns but no items, and LayOutReport
    // still gives one page of headers.
    if (!proxy || !proxy->sourceModel())
        return table;
    TGridWalk walk{grid,
                   *proxy,
                   columns,
                   table,
                   grid.groupFootersVisible(),
                   grid.isPreviewVisible(),
                   grid.view()->previewColumn()};
    walk.Walk({});
    if (grid.isFooterVisible()) {
        TReportItem footer;
        footer.Kind = TReportLineKind::Footer;
        // The footer is added only when at least one column has summary text.
        bool any = false;
        for (int column : columns) {
            footer.Cells.push_back(TextCell(grid.summaries()->footerText(column)));
            any = any || !footer.Cells.back().Text.isEmpty();
        }
        if (any)
            table.Items.push_back(std::move(footer));
    }
    return table;
}

TReportTable TreeReportTable(const QTreeView& tree, const QString& caption)
{
    TReportTable table;
    table.Caption = caption;
    const QHeaderView& header = *tree.header();
    std::vector<int> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        // Hidden sections are left out of both the columns and the cells.
        if (header.isSectionHidden(column))
            continue;
        columns.push_back(column);
        const QAbstractItemModel* model = tree.model();
        // With no model the captions stay empty, but columns are still listed.
        table.Columns.push_back({model ? model->headerData(column, Qt::Horizontal).toString() : QString(),
                                 header.sectionSize(column), Qt::AlignLeft});
    }
    if (tree.model())
        AddTreeNodes(*tree.model(), tree.rootIndex(), 0, columns, table);
    return table;
}

} // namespace orlo
