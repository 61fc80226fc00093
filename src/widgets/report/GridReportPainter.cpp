/*
 * Paints a layout made by LayOutReport, and writes reports and rich-text notes to printers or PDF
 * files. PrintReport opens a painter on the device and lays the table out in its printable area,
 * with the origin at the area's corner. It then calls PaintReportPage for each page, with newPage
 * in between. PaintReportPage draws the title and footer bands, then clips each placed line to its
 * own rectangle and dispatches by item kind to the row, group or footer painter. Row geometry here
 * mirrors the measuring in LayOutReport (padding, indentation, mark width, preview font), so a
 * change on one side needs the same change on the other.
 */
#include "widgets/report/GridReportPainter.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

namespace orlo {
namespace {

constexpr int WrapFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere;

// Rectangle of one column within a placed line; a column past the widths gets zero width at the
// right edge.
QRectF Cell(const TReportLayout& layout, std::size_t column, const TPlacedLine& line)
{
    return {layout.ColumnLeft(column), line.Top, column < layout.ColumnWidths.size() ? layout.ColumnWidths[column] : 0,
            line.Height};
}

// Pen width is a twelfth of the box, at least 1. The tick's three points are fractions of the box,
// so it scales with the font.
void PaintCheck(QPainter& painter, const QRectF& box, bool ticked, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, std::max(1.0, box.width() / 12)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    if (ticked) {
        const QPointF points[] = {{box.left() + box.width() * 0.2, box.top() + box.height() * 0.55},
                                  {box.left() + box.width() * 0.42, box.top() + box.height() * 0.78},
                                  {box.left() + box.width() * 0.82, box.top() + box.height() * 0.22}};
        painter.drawPolyline(points, 3);
    }
    painter.restore();
}

// Each header cell is filled, outlined, and given its caption wrapped inside the padding, centred
// vertically in the height of the tallest caption.
void PaintHeaders(QPainter& painter, const TReportTable& table, const TReportLayout& layout, const TReportStyle& style,
                  const TPlacedLine& line)
{
    painter.setFont(style.HeaderFont);
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        const QRectF cell = Cell(layout, c, line);
        painter.fillRect(cell, style.HeaderBack);
        painter.setPen(style.Lines);
        painter.drawRect(cell);
        painter.setPen(style.HeaderText);
        painter.drawText(cell.adjusted(layout.Padding, layout.Padding, -layout.Padding, -layout.Padding),
                         static_cast<int>(table.Columns[c].Alignment | Qt::AlignVCenter) | WrapFlags,
                         table.Columns[c].Caption);
    }
}

void PaintRow(QPainter& painter, const TReportTable& table, const TReportLayout& layout, const TReportStyle& style,
              const TPlacedLine& line, const TReportItem& item, bool alternate)
{
    const double pad = layout.Padding;
    const QRectF whole(layout.Area.left(), line.Top, layout.Area.width(), line.Height);
    // RowAltBack is used only when the style sets one; otherwise every row gets RowBack.
    painter.fillRect(whole, alternate && style.RowAltBack.isValid() ? style.RowAltBack : style.RowBack);
    QFont font = style.RowFont;
    font.setStrikeOut(item.StruckOut);
    painter.setFont(font);
    // Row-font height on the painter's device; it sizes the check box or icon and the room kept
    // for it, like metrics.height() in ItemHeight.
    const double lineHeight = painter.fontMetrics().height();
    // Without a preview the cells reach the line's bottom.
    double previewTop = line.Top + line.Height;
    if (!item.Preview.isEmpty()) {
        QFont previewFont = style.RowFont;
        previewFont.setItalic(true);
        const double indent = layout.Indent * (item.Level + 1);
        // The same rectangle ItemHeight measures: one step deeper than the item, with a 1e9 height
        // so only the width wraps.
        const QRectF area(layout.Area.left() + indent + pad, 0, layout.Area.width() - indent - 2 * pad, 1e9);
        const QFontMetricsF metrics(previewFont, painter.device());
        // Capped at PreviewLines lines; the text is drawn into exactly this height, so any further
        // lines are cut off.
        const double height = std::min(metrics.boundingRect(area, WrapFlags, item.Preview).height(),
                                       PreviewLines * metrics.lineSpacing());
        // The preview sits one padding above the line's bottom, and the cells above end where it
        // begins.
        previewTop = line.Top + line.Height - pad - height;
        painter.save();
        painter.setFont(previewFont);
        painter.setPen(style.PreviewText);
        painter.drawText(QRectF(area.left(), previewTop, area.width(), height), Qt::AlignLeft | WrapFlags,
                         item.Preview);
        painter.restore();
    }
    for (std::size_t c = 0; c < item.Cells.size() && c < table.Columns.size(); ++c) {
        QRectF cell = Cell(layout, c, line);
        // Cells end at the top of the preview, so their text cannot run into it.
        cell.setBottom(previewTop);
        QRectF inner = cell.adjusted(pad, pad, -pad, -pad);
        // Only the first column is indented by depth.
        if (c == 0)
            inner.setLeft(inner.left() + layout.Indent * item.Level);
        const TReportCell& value = item.Cells[c];
        // The mark is 80% of a line tall, centred in the first line. E.g. a 20 px line gives a 16
        // px square 2 px below the text top.
        const QRectF mark(inner.left(), inner.top() + (lineHeight - lineHeight * 0.8) / 2, lineHeight * 0.8,
                          lineHeight * 0.8);
        // A check box wins over an icon; either one shifts the text right by a line height plus
        // padding.
        if (value.Check >= 0) {
            PaintCheck(painter, mark, value.Check == 1, style.RowText);
            inner.setLeft(inner.left() + lineHeight + pad);
        } else if (!value.Icon.isNull()) {
            value.Icon.paint(&painter, mark.toRect());
            inner.setLeft(inner.left() + lineHeight + pad);
        }
        painter.setPen(style.RowText);
        // Top alignment makes multi-line cells start level with the mark.
        painter.drawText(inner, static_cast<int>(table.Columns[c].Alignment | Qt::AlignTop) | WrapFlags, value.Text);
    }
    painter.setPen(style.Lines);
    // Vertical separators go at each column's left, then the right and bottom edges close the row;
    // its top edge is the bottom of the line above or of the headers.
    for (std::size_t c = 0; c < table.Columns.size(); ++c)
        painter.drawLine(QPointF(layout.ColumnLeft(c), line.Top),
                         QPointF(layout.ColumnLeft(c), line.Top + line.Height));
    painter.drawLine(whole.topRight(), whole.bottomRight());
    painter.drawLine(whole.bottomLeft(), whole.bottomRight());
}

// Draws the non-empty cell texts right-aligned. A column whose padded left lies before
// captionRight is skipped, so a summary never overprints the caption.
void PaintSummaries(QPainter& painter, const TReportTable& table, const TReportLayout& layout, const TPlacedLine& line,
                    const TReportItem& item, double captionRight)
{
    for (std::size_t c = 0; c < item.Cells.size() && c < table.Columns.size(); ++c) {
        if (item.Cells[c].Text.isEmpty())
            continue;
        const QRectF cell =
            Cell(layout, c, line).adjusted(layout.Padding, layout.Padding, -layout.Padding, -layout.Padding);
        if (cell.left() < captionRight)
            continue; // the group caption runs there
        painter.drawText(cell, Qt::AlignRight | Qt::AlignTop | WrapFlags, item.Cells[c].Text);
    }
}

void PaintGroup(QPainter& painter, const TReportTable& table, const TReportLayout& layout, const TReportStyle& style,
                const TPlacedLine& line, const TReportItem& item)
{
    const QRectF whole(layout.Area.left(), line.Top, layout.Area.width(), line.Height);
    painter.fillRect(whole, style.GroupBack);
    painter.setPen(style.Lines);
    painter.drawRect(whole);
    painter.setFont(style.GroupFont);
    painter.setPen(style.GroupText);
    // The caption starts at the item's indentation and may wrap over the full width; used receives
    // the rectangle the text actually took.
    const QRectF text =
        whole.adjusted(layout.Padding + layout.Indent * item.Level, layout.Padding, -layout.Padding, -layout.Padding);
    QRectF used;
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | WrapFlags, item.GroupText, &used);
    painter.setFont(style.RowFont);
    // Summaries may begin only one indentation step right of where the caption ended.
    PaintSummaries(painter, table, layout, line, item, used.right() + layout.Indent);
}

void PaintFooter(QPainter& painter, const TReportTable& table, const TReportLayout& layout, const TReportStyle& style,
                 const TPlacedLine& line, const TReportItem& item)
{
    const QRectF whole(layout.Area.left(), line.Top, layout.Area.width(), line.Height);
    painter.fillRect(whole, style.HeaderBack.lighter(140));
    painter.setPen(style.Lines);
    painter.drawRect(whole);
    painter.setFont(style.RowFont);
    painter.setPen(style.RowText);
    // The footer has no caption, so every column from the area's left can show its summary.
    PaintSummaries(painter, table, layout, line, item, layout.Area.left());
}

// The title font must match the one LayOutReport measured for TitleHeight, or the caption
// overflows its band.
void PaintBands(QPainter& painter, const TReportTable& table, const TReportLayout& layout, const TReportStyle& style,
                std::size_t page, const QDate& printed)
{
    QFont title = style.HeaderFont;
    title.setPointSizeF(title.pointSizeF() * 1.5);
    painter.setFont(title);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(layout.Area.left(), layout.Area.top(), layout.Area.width(), layout.TitleHeight),
                     Qt::AlignLeft | Qt::AlignTop, table.Caption);
    QFont footer = style.RowFont;
    // Strike-out is cleared so the date and page count are plain whatever the row font carries.
    footer.setStrikeOut(false);
    painter.setFont(footer);
    // The band starts one padding under the body and ends at the area's bottom.
    const QRectF band(layout.Area.left(), layout.BodyBottom() + layout.Padding, layout.Area.width(),
                      layout.FooterHeight - layout.Padding);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignBottom, QLocale().toString(printed, QLocale::ShortFormat));
    painter.drawText(band, Qt::AlignRight | Qt::AlignBottom,
                     QObject::tr("Page %1 of %2").arg(page + 1).arg(layout.Pages.size()));
}

} // namespace

void PaintReportPage(QPainter& painter, const TReportTable& table, const TReportLayout& layout,
                     const TReportStyle& style, std::size_t page, const QDate& printed)
{
    // A page index past the layout paints nothing.
    if (page >= layout.Pages.size())
        return;
    painter.save();
    PaintBands(painter, table, layout, style, page, printed);
    // Counts data rows on this page only, so shading restarts on each page and group or footer
    // lines do not shift it.
    int dataRow = 0;
    for (const TPlacedLine& line : layout.Pages[page].Lines) {
        if (line.Item == TPlacedLine::Headers) {
            PaintHeaders(painter, table, layout, style, line);
            continue;
        }
        const TReportItem& item = table.Items[static_cast<std::size_t>(line.Item)];
        painter.save();
        // The clip is widened by a pixel on each side so border lines are not cut, while
        // overflowing text cannot spill into the next line.
        painter.setClipRect(
            QRectF(layout.Area.left(), line.Top, layout.Area.width(), line.Height).adjusted(-1, -1, 1, 1));
        switch (item.Kind) {
        case TReportLineKind::Row:
            PaintRow(painter, table, layout, style, line, item, (dataRow++ % 2) == 1);
            break;
        case TReportLineKind::Group:
            PaintGroup(painter, table, layout, style, line, item);
            break;
        case TReportLineKind::Footer:
            PaintFooter(painter, table, layout, style, line, item);
            break;
        }
        painter.restore();
    }
    painter.restore();
}

bool PrintReport(QPagedPaintDevice& device, const TReportTable& table, const TReportStyle& style, const QDate& printed)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The printable area in device pixels at the device's own resolution.
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // The painter's origin is the printable area's corner.
    const TReportLayout layout = LayOutReport(table, style, device, QRectF(QPointF(0, 0), area.size()));
    for (std::size_t page = 0; page < layout.Pages.size(); ++page) {
        // The device already stands on its first page, so newPage comes only before the second and
        // later ones.
        if (page > 0)
            device.newPage();
        PaintReportPage(painter, table, layout, style, page, printed);
    }
    return painter.end();
}

bool WriteReportPdf(const QString& file, const TReportTable& table, const TReportStyle& style, const QDate& printed)
{
    QPdfWriter writer(file);
    writer.setTitle(table.Caption);
    writer.setCreator(QStringLiteral("Orlotask"));
    // 300 dpi is the resolution LayOutReport reads for padding, indentation and font measures.
    writer.setResolution(300);
    // A4 is 210 mm wide; less the 15 mm margins on each side that leaves 180 mm, about 7.09 in for
    // the columns.
    const bool landscape = table.WantsLandscape((210.0 - 2 * 15) / 25.4);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    return PrintReport(writer, table, style, printed) && QFile(file).size() > 0;
}

void PrintDocument(QPagedPaintDevice& device, const QTextDocument& document, const QString& caption)
{
    // The note printed as it is formatted, under its caption; the box's own document is not touched.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setMetaInformation(QTextDocument::DocumentTitle, caption);
    QTextCursor cursor(copy.get());
    cursor.movePosition(QTextCursor::Start);
    // Inserts an empty block at the start, then returns to it, so the caption gets a block of its
    // own before the note's first paragraph.
    cursor.insertBlock();
    cursor.movePosition(QTextCursor::Start);
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(14);
    QTextBlockFormat block;
    block.setBottomMargin(8);
    // Eight points of space under the caption block.
    cursor.setBlockFormat(block);
    cursor.insertText(caption, title);
    copy->print(&device);
}

bool WriteDocumentPdf(const QString& file, const QTextDocument& document, const QString& caption)
{
    {
        QPdfWriter writer(file);
        writer.setTitle(caption);
        writer.setCreator(QStringLiteral("Orlotask"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        PrintDocument(writer, document, caption);
    }
    // An empty file counts as failure.
    return QFile(file).size() > 0;
}

} // namespace orlo
