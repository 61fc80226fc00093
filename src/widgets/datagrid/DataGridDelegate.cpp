/*
 * Paints each grid cell and handles clicks on it by its column's kind, read through columnAt from
 * the view's column list, so an unbound column draws as text. paint sends group rows to
 * paintGroupRow and data rows to a painter for their kind. Before that, initStyleOption strips the
 * text and indicators that the kind does not draw. Every row is the view's cell height plus its
 * preview height tall, and cell contents are kept to the cell height. Tooltips fall back to text
 * that the cell cuts off, and editorEvent turns left-button releases into check toggles or
 * hyperlink signals.
 */
#include "widgets/datagrid/DataGridDelegate.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/datagrid/DataGridRoles.h"
#include "widgets/datagrid/DataGridSummary.h"
#include "widgets/datagrid/DataGridView.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {

namespace {

// The style of the widget the option names, else the application style.
QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// The whole cell of a column in a row, from its header section: in the tree's first column the
// item's own rectangle starts after the grouping indentation, which at two or more levels can
// leave a narrow column no room at all. A check box is drawn and hit in this rectangle.
QRect sectionCell(const DataGridView& view, const QModelIndex& index, const QRect& itemRect)
{
    const QHeaderView* header = view.header();
    // The height is the cell height only, so the preview strip under the row is never part of the
    // cell.
    return {header->sectionViewportPosition(index.column()), itemRect.y(), header->sectionSize(index.column()),
            view.cellHeight()};
}

} // namespace

// Parented to the view, which therefore owns the delegate; the summaries object it references must
// outlive it.
DataGridDelegate::DataGridDelegate(DataGridView& view, DataGridSummaries& summaries)
    : QStyledItemDelegate(&view), view_(view), summaries_(summaries)
{}

QSize DataGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The base height is discarded: every row is cellHeight plus previewHeight tall, whatever its
    // content.
    size.setHeight(view_.cellHeight() + view_.previewHeight());
    // A group row reaches across all columns: fitting a column to its contents leaves it out.
    if (index.data(DataGridRole::IsGroupRow).toBool())
        size.setWidth(0);
    return size;
}

void DataGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const DataGridColumn& column = columnAt(view_.columns(), index.column());
    option->displayAlignment = column.alignment;
    if (index.data(DataGridRole::StrikeOut).toBool())
        option->font.setStrikeOut(true);
    if (column.kind == DataGridCellKind::Hyperlink) {
        option->font.setUnderline(true);
        // An explicit foreground from the model wins; otherwise the text takes the palette's link
        // colour.
        if (!index.data(Qt::ForegroundRole).isValid())
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
    }
    // Only the text-like kinds keep their display text. Check box, progress and image cells draw
    // their own contents, so the text and the standard check indicator are dropped, and
    // CE_ItemViewItem and cutOffText then ignore them.
    if (column.kind != DataGridCellKind::ImageText && column.kind != DataGridCellKind::Text &&
        column.kind != DataGridCellKind::Hyperlink) {
        option->text.clear();
        option->features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator);
    }
    // An image cell draws its decoration itself in paintImage, and a check box cell shows none.
    if (column.kind == DataGridCellKind::CheckBox || column.kind == DataGridCellKind::Image)
        option->features &= ~QStyleOptionViewItem::HasDecoration;
}

void DataGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(DataGridRole::IsGroupRow).toBool()) {
        paintGroupRow(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Background across the whole row height (the preview line included), contents above it.
    styleOf(opt)->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    // From here on the rect covers only the cell line, leaving the lower strip of the row
    // untouched by contents.
    opt.rect.setHeight(view_.cellHeight());
    switch (columnAt(view_.columns(), index.column()).kind) {
    case DataGridCellKind::CheckBox:
        // The check box takes the whole header section, so first-column indentation cannot squeeze
        // it out.
        opt.rect = sectionCell(view_, index, opt.rect);
        paintCheckBox(painter, opt, index);
        return;
    case DataGridCellKind::Progress:
        paintProgress(painter, opt, index);
        return;
    case DataGridCellKind::Image:
        paintImage(painter, opt, index);
        return;
    default:
        styleOf(opt)->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }
}

void DataGridDelegate::paintGroupRow(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // Uses the base initStyleOption directly, skipping this class's per-kind changes; the caption
    // is drawn by hand below.
    QStyledItemDelegate::initStyleOption(&opt, index);
    opt.text.clear();
    styleOf(opt)->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont bold = opt.font;
    bold.setBold(true);
    painter->setFont(bold);
    const QRect textRect = opt.rect.adjusted(4, 0, -4, 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(bold).elidedText(text, Qt::ElideRight, textRect.width()));
    // This is the right edge of the caption at its full, unelided width. A summary whose cell
    // starts less than 8 px past it is skipped. For example, a caption ending at 150 suppresses
    // summaries in columns whose inset cell starts before 158.
    const int textRight = textRect.left() + QFontMetrics(bold).horizontalAdvance(text);
    if (groupSummaries_) {
        // Each group summary sits right-aligned in its own column, unless the caption is there.
        painter->setFont(opt.font);
        const QHeaderView* header = view_.header();
        // Walks logical columns, and placement comes from each section's viewport position, so
        // moved columns keep their summaries.
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QString summary = summaries_.groupText(index, column);
            // Empty when the column has no group summary.
            if (summary.isEmpty())
                continue;
            QRect cell(header->sectionViewportPosition(column), opt.rect.y(), header->sectionSize(column),
                       opt.rect.height());
            cell.adjust(2, 0, -2, 0);
            if (cell.left() < textRight + 8)
                continue;
            painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                              opt.fontMetrics.elidedText(summary, Qt::ElideRight, cell.width()));
        }
    }
    painter->restore();
}

void DataGridDelegate::paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem check = option;
    const QVariant state = index.data(Qt::CheckStateRole);
    // Without a CheckStateRole value, only the background already painted shows.
    if (!state.isValid())
        return;
    check.features |= QStyleOptionViewItem::HasCheckIndicator;
    check.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    // Checked maps to On and PartiallyChecked to NoChange; any other value draws as Off.
    const auto value = static_cast<Qt::CheckState>(state.toInt());
    check.state |= value == Qt::Checked            ? QStyle::State_On
                   : value == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                   : QStyle::State_Off;
    QStyle* style = styleOf(option);
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    // The indicator is drawn at the style's indicator size, centred in the cell.
    check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
}

void DataGridDelegate::paintProgress(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    // EditRole carries the percentage; an invalid value leaves the cell blank.
    const QVariant value = index.data(Qt::EditRole);
    if (!value.isValid())
        return;
    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(2, 2, -2, -2);
    bar.minimum = 0;
    bar.maximum = 100;
    // Out-of-range values are clamped, so 130 draws a full bar labelled "100%" and -5 an empty one
    // labelled "0%".
    bar.progress = std::clamp(value.toInt(), 0, 100);
    bar.text = QString::number(bar.progress) + QLatin1Char('%');
    bar.textVisible = true;
    bar.state = option.state | QStyle::State_Horizontal;
    bar.palette = option.palette;
    bar.fontMetrics = option.fontMetrics;
    styleOf(option)->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);
}

void DataGridDelegate::paintImage(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    // Takes an icon or, failing that, a pixmap; any other decoration draws nothing.
    QIcon icon = qvariant_cast<QIcon>(decoration);
    if (icon.isNull()) {
        const QPixmap pixmap = qvariant_cast<QPixmap>(decoration);
        if (pixmap.isNull())
            return;
        icon = QIcon(pixmap);
    }
    // Drawn at the option's decoration size, centred, not stretched to the cell.
    const QRect target = QStyle::alignedRect(option.direction, Qt::AlignCenter, option.decorationSize, option.rect);
    icon.paint(painter, target);
}

bool DataGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    // Only tooltip events on data rows that have no tooltip of their own are handled here;
    // everything else goes to the base class.
    if (event->type() != QEvent::ToolTip || !index.isValid() || index.data(DataGridRole::IsGroupRow).toBool() ||
        index.data(Qt::ToolTipRole).isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = cutOffText(option, index);
    // When the text fits, any tooltip still showing is hidden and the event is ignored.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // Passing the cell's rect keeps the tooltip up only while the pointer stays inside that cell.
    QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

QString DataGridDelegate::cutOffText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    // Prepared as paint prepares it, so non-text kinds have no display text and yield an empty
    // result.
    initStyleOption(&opt, index);
    if (!(opt.features & QStyleOptionViewItem::HasDisplay) || opt.text.isEmpty())
        return {};
    opt.rect.setHeight(view_.cellHeight());
    const QRect textRect = styleOf(opt)->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // The style's own text margin on both sides, as it elides.
    const int margin = styleOf(opt)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    // For example, with an 80 px text rect and a margin of 3, any text wider than 74 px is
    // reported as cut off.
    return QFontMetrics(opt.font).horizontalAdvance(opt.text) > textRect.width() - 2 * margin ? opt.text : QString();
}

bool DataGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    const auto type = event->type();
    // Presses and moves go to the base class; only a release or a double click is acted on here.
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Other buttons and group rows are not consumed and are left to the view.
    if (mouse->button() != Qt::LeftButton || index.data(DataGridRole::IsGroupRow).toBool())
        return false;
    const DataGridCellKind kind = columnAt(view_.columns(), index.column()).kind;
    QRect cell = kind == DataGridCellKind::CheckBox ? sectionCell(view_, index, option.rect) : option.rect;
    // Only the cell line counts, so a click on the preview strip below falls through.
    cell.setHeight(view_.cellHeight());
    if (!cell.contains(mouse->position().toPoint()))
        return false;
    switch (kind) {
    case DataGridCellKind::CheckBox:
        // A double click must not tick twice or open the row.
        if (type == QEvent::MouseButtonRelease && (index.flags() & Qt::ItemIsUserCheckable))
            view_.toggleCheck(index);
        // Consumed even when the cell is not checkable, so the view never acts on a click on a
        // check box cell.
        return true;
    case DataGridCellKind::Hyperlink:
        if (type == QEvent::MouseButtonRelease) {
            // DataGridRole::Hyperlink names the target, and the display text is the fallback.
            QString target = index.data(DataGridRole::Hyperlink).toString();
            if (target.isEmpty())
                target = index.data(Qt::DisplayRole).toString();
            const auto* grouping = view_.proxy();
            if (!target.isEmpty() && grouping)
                emit hyperlinkClicked(grouping->sourceRow(index), target);
        }
        // Not consumed, so the view still handles the click as usual after the signal.
        return false;
    default:
        return false;
    }
}

} // namespace orlo
