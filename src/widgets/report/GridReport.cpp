/*
 * Measures a report table against a paint device and splits its lines into pages. LayOutReport
 * derives padding, indentation and band heights from the device's resolution, then scales the
 * on-screen column widths to fill the printable width. It measures every item with ItemHeight,
 * which wraps texts through TextHeight. It then places items top-down, opening a new page headed
 * by a headers line whenever the next item, or a group row together with its first row, would pass
 * the body's bottom. The painter reads the same widths, tops and heights, so fonts and padding
 * must agree on both sides.
 */
#include "widgets/report/GridReport.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <numeric>

namespace orlo {
namespace {

constexpr double ScreenDpi = 96.0;
constexpr int WrapFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere;

// Height of a text wrapped into `width`, at least one line.
double TextHeight(const QFontMetricsF& metrics, const QString& text, double width)
{
    // No text, or a width of 1 or less (a column narrower than its padding), measures as one line,
    // so every cell keeps at least a line's height.
    if (text.isEmpty() || width <= 1)
        return metrics.height();
    // The 1e9 height leaves wrapping bounded only by the width, and the result is never below one
    // line.
    return std::max(metrics.height(), metrics.boundingRect(QRectF(0, 0, width, 1e9), WrapFlags, text).height());
}

// The four fonts measured on the layout's device, built once per layout and handed to every
// ItemHeight call.
struct TMeasures {
    QFontMetricsF Header, Group, Row, Preview;
};

// The italic row font, built the same way PaintRow builds its preview font; if the two differ, the
// measured and painted preview heights differ.
QFont PreviewFont(const TReportStyle& style)
{
    QFont font = style.RowFont;
    font.setItalic(true);
    return font;
}

double ItemHeight(const TReportItem& item, const TReportLayout& layout, const TMeasures& m)
{
    const double pad = layout.Padding;
    double height = 0;
    // Group rows measure with the group font; data rows and the footer use the row font.
    const QFontMetricsF& metrics = item.Kind == TReportLineKind::Group ? m.Group : m.Row;
    if (item.Kind == TReportLineKind::Group) {
        // The caption runs across the whole area from its indentation, not within one column.
        const double width = layout.Area.width() - layout.Indent * item.Level - 2 * pad;
        height = TextHeight(metrics, item.GroupText, width);
    }
    for (std::size_t c = 0; c < item.Cells.size() && c < layout.ColumnWidths.size(); ++c) {
        double width = layout.ColumnWidths[c] - 2 * pad;
        // Only data rows lose the indentation in their first column, which matches the cut
        // PaintRow takes there.
        if (c == 0 && item.Kind == TReportLineKind::Row)
            width -= layout.Indent * item.Level;
        const TReportCell& cell = item.Cells[c];
        // An icon or check box takes one line height plus padding before the text, the same room
        // PaintRow skips.
        if (!cell.Icon.isNull() || cell.Check >= 0)
            width -= metrics.height() + pad;
        // Empty group summaries are not measured; the caption and the one-line minimum below
        // already cover them.
        if (item.Kind == TReportLineKind::Group && cell.Text.isEmpty())
            continue;
        height = std::max(height, TextHeight(metrics, cell.Text, width));
    }
    // At least one line tall even with no cells, then padding above and below.
    height = std::max(height, metrics.height()) + 2 * pad;
    if (!item.Preview.isEmpty()) {
        // The preview spans the area one indentation step deeper than the item, the rectangle
        // PaintRow draws it in.
        const double width = layout.Area.width() - layout.Indent * (item.Level + 1) - 2 * pad;
        // Capped at PreviewLines lines; the extra padding separates the preview from the row's
        // bottom edge.
        height += std::min(TextHeight(m.Preview, item.Preview, width), PreviewLines * m.Preview.lineSpacing()) + pad;
    }
    return height;
}

} // namespace

// Sums the on-screen widths, read as pixels at 96 per inch. E.g. columns totalling 700 px are
// about 7.3 in, more than a 7.09 in portrait A4 body, so the page turns on its side.
bool TReportTable::WantsLandscape(double portraitWidthInches) const
{
    const int total = std::accumulate(Columns.begin(), Columns.end(), 0,
                                      [](int sum, const TReportColumn& column) { return sum + column.Width; });
    return total / ScreenDpi > portraitWidthInches;
}

// Area's left plus the widths of the columns before it; an index past the end gives the right edge
// of the last column.
double TReportLayout::ColumnLeft(std::size_t column) const
{
    double left = Area.left();
    for (std::size_t c = 0; c < column && c < ColumnWidths.size(); ++c)
        left += ColumnWidths[c];
    return left;
}

TReportLayout LayOutReport(const TReportTable& table, const TReportStyle& style, QPaintDevice& device,
                           const QRectF& area)
{
    TReportLayout layout;
    layout.Area = area;
    // Falls back to 72 when the device reports no vertical resolution, so padding and indentation
    // stay positive.
    layout.Dpi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 72;
    const TMeasures m{QFontMetricsF(style.HeaderFont, &device), QFontMetricsF(style.GroupFont, &device),
                      QFontMetricsF(style.RowFont, &device), QFontMetricsF(PreviewFont(style), &device)};
    // At 300 dpi padding is 6.25 px and one indentation step 50 px; the max keeps padding at 1 px
    // or more on coarse devices.
    layout.Padding = std::max(1.0, layout.Dpi / 48); // half a millimetre or so
    layout.Indent = layout.Dpi / 6;
    QFont titleFont = style.HeaderFont;
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    // The title font is 1.5 times the header size, the same font PaintBands draws the caption
    // with, plus three paddings.
    layout.TitleHeight = QFontMetricsF(titleFont, &device).height() + 3 * layout.Padding;
    layout.FooterHeight = m.Row.height() + 3 * layout.Padding;

    // The columns keep their proportions on screen and fill the page's width.
    const double total = std::accumulate(table.Columns.begin(), table.Columns.end(), 0.0,
                                         [](double sum, const TReportColumn& c) { return sum + std::max(1, c.Width); });
    // Each column gets its share of the area; widths below 1 count as 1, so a zero-width column
    // still shows. E.g. 100 and 300 px on a 2000 px area give 500 and 1500.
    for (const TReportColumn& column : table.Columns)
        layout.ColumnWidths.push_back(total > 0 ? area.width() * std::max(1, column.Width) / total : 0);

    // Header height is that of the tallest wrapped caption plus padding; it is repeated at the top
    // of every page.
    double headerHeight = 0;
    for (std::size_t c = 0; c < table.Columns.size(); ++c)
        headerHeight = std::max(
            headerHeight, TextHeight(m.Header, table.Columns[c].Caption, layout.ColumnWidths[c] - 2 * layout.Padding));
    headerHeight = std::max(headerHeight, m.Header.height()) + 2 * layout.Padding;

    const double bodyTop = layout.BodyTop();
    const double bodyBottom = layout.BodyBottom();
    // A line taller than a whole page is cut to one page: the one case a line cannot be kept whole.
    const double tallest = std::max(1.0, bodyBottom - bodyTop - headerHeight);
    // Next free top on the current page; newPage resets it to just under the headers.
    double y = 0;
    const auto newPage = [&] {
        layout.Pages.emplace_back();
        layout.Pages.back().Lines.push_back({TPlacedLine::Headers, bodyTop, headerHeight});
        y = bodyTop + headerHeight;
    };
    newPage();
    // All heights are measured first so a group row can look at the height of the item after it.
    std::vector<double> heights;
    heights.reserve(table.Items.size());
    for (const TReportItem& item : table.Items)
        heights.push_back(std::min(tallest, ItemHeight(item, layout, m)));
    for (std::size_t i = 0; i < table.Items.size(); ++i) {
        const double height = heights[i];
        // A group row stays with its first row: a group row alone at the foot of a page says nothing.
        const bool withNext = table.Items[i].Kind == TReportLineKind::Group && i + 1 < table.Items.size();
        // A group row asks for room for itself and the next item, capped at one page so the pair
        // can still fit on a fresh page.
        const double needed = withNext ? std::min(tallest, height + heights[i + 1]) : height;
        // A page that holds only its headers takes the item anyway, so an item that does not fit
        // never opens empty page after empty page.
        if (y + needed > bodyBottom && layout.Pages.back().Lines.size() > 1)
            newPage();
        // The item's index is stored as an int; PaintReportPage looks the item up by it.
        layout.Pages.back().Lines.push_back({static_cast<int>(i), y, height});
        y += height;
    }
    return layout;
}

} // namespace orlo
