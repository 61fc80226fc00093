#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

// A style sheet of the task grid and its printed report: the fonts and colours of the column
// headers, the group rows and the data rows. "System" is no sheet at all: the grid keeps the
// platform's look and the report prints in neutral greys.

namespace orlo {

class DataGrid;

struct TReportStyle {
    QString Name;
    QFont HeaderFont;
    QColor HeaderBack;
    QColor HeaderText;
    QFont GroupFont;
    QColor GroupBack;
    QColor GroupText;
    QFont RowFont;
    QColor RowBack;
    QColor RowAltBack; // every second data row; invalid: the same as RowBack
    QColor RowText;
    QColor PreviewText; // the note line under a row
    QColor Lines; // cell borders
};

// The look of the report without a style sheet.
TReportStyle SystemReportStyle();
// The sheets that come with the program, in the order the "Style Sheets" box lists them.
std::vector<TReportStyle> PredefinedReportStyles();

// Style sheets the user keeps in an INI file, one section per sheet (colours as #rrggbb, fonts
// in QFont's text form). Sheets that cannot be read are skipped; a missing file holds none.
std::vector<TReportStyle> ReadReportStyles(const QString& file);
// Writes the sheets, replacing the file; false when it cannot be written.
bool WriteReportStyles(const QString& file, const std::vector<TReportStyle>& styles);

// Shows the grid with a sheet's fonts and colours, or with the platform's look again (null).
void ApplyReportStyle(DataGrid& grid, const TReportStyle* style);

} // namespace orlo
