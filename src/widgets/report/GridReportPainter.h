#pragma once

#include <QDate>

#include "widgets/report/GridReport.h"

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace orlo {

// Paints one laid-out page of a report: the caption over the lines, the column headers, the
// lines, and under them the date on the left and "Page n of m" on the right.
void PaintReportPage(QPainter& painter, const TReportTable& table, const TReportLayout& layout,
                     const TReportStyle& style, std::size_t page, const QDate& printed);

// Lays the report out for the device's printable area and paints every page on it, starting
// new pages as it goes (a printer, a PDF writer). False when the device cannot be painted on.
bool PrintReport(QPagedPaintDevice& device, const TReportTable& table, const TReportStyle& style, const QDate& printed);

// A report as a PDF file, on A4 pages (on their side when the columns need it); false when the
// file cannot be written.
bool WriteReportPdf(const QString& file, const TReportTable& table, const TReportStyle& style, const QDate& printed);

// A rich-text document (a note) printed with its formatting, under a caption; on the device,
// or as a PDF file.
void PrintDocument(QPagedPaintDevice& device, const QTextDocument& document, const QString& caption);
bool WriteDocumentPdf(const QString& file, const QTextDocument& document, const QString& caption);

} // namespace orlo
