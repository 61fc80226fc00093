#pragma once

#include <QIcon>
#include <QRectF>
#include <QString>

#include <vector>

#include "widgets/report/ReportStyle.h"

class QPaintDevice;

// A table laid out for printed pages: the report of the task grid (and of the category tree).
// The table is a snapshot of what the view shows: its columns in their order and widths, and
// its lines in their order (group rows, data rows with their note preview, the footer). The
// layout decides which line goes on which page and how tall it is; painting follows it. Lines
// are never cut by a page break, the column headers head every page, long texts wrap within
// their column.

namespace orlo {

enum class TReportLineKind { Row, Group, Footer };

struct TReportCell {
    QString Text;
    QIcon Icon; // drawn before the text
    int Check = -1; // a check box: -1 none, 0 clear, 1 ticked
};

struct TReportItem {
    TReportLineKind Kind = TReportLineKind::Row;
    int SourceRow = -1; // data rows: the row of the view's model
    int Level = 0; // indentation steps (group depth)
    bool StruckOut = false; // a done task
    QString GroupText; // group rows: the caption across the row
    std::vector<TReportCell> Cells; // one per report column (group rows and the footer: summaries)
    QString Preview; // the note line under a data row (wrapped, at most PreviewLines lines)
};

// A long note under a row is cut after this many lines, so that one note does not push its row
// onto a page of its own.
inline constexpr int PreviewLines = 4;

struct TReportColumn {
    QString Caption;
    int Width = 100; // as wide as on screen, in screen pixels
    Qt::Alignment Alignment = Qt::AlignLeft;
};

struct TReportTable {
    QString Caption; // the document caption: the print job's name and the title of every page
    std::vector<TReportColumn> Columns;
    std::vector<TReportItem> Items;
    // Whether the columns, as wide as on screen, need a page on its side.
    bool WantsLandscape(double portraitWidthInches) const;
};

// One line on a page: an item of the table, or the column headers.
struct TPlacedLine {
    static constexpr int Headers = -1;
    int Item = Headers;
    double Top = 0; // device pixels from the top of the printable area
    double Height = 0;
};

struct TReportPage {
    std::vector<TPlacedLine> Lines;
};

struct TReportLayout {
    QRectF Area; // printable area of a page, device pixels
    double Dpi = 72; // the device's resolution
    double TitleHeight = 0; // band over the lines: the caption
    double FooterHeight = 0; // band under the lines: date and page number
    double Indent = 0; // one indentation step
    double Padding = 0; // inside a cell
    std::vector<double> ColumnWidths; // fill the area's width
    std::vector<TReportPage> Pages;

    double BodyTop() const { return Area.top() + TitleHeight; }
    double BodyBottom() const { return Area.bottom() - FooterHeight; }
    double ColumnLeft(std::size_t column) const;
};

// Lays the table out on pages of `area` (device pixels of `device`, which gives the fonts'
// measures). A table without items still gets one page with its headers.
TReportLayout LayOutReport(const TReportTable& table, const TReportStyle& style, QPaintDevice& device,
                           const QRectF& area);

} // namespace orlo
