/*
 * Provides report styles: a system style, a fixed set of named presets, and styles read from or
 * written to an INI file. It also applies a style's colours and fonts to the grid on screen. Sheet
 * builds each preset from colour strings, with 9-point fonts in the given family. ReadReportStyles
 * starts every section from the system style and overrides only the keys present, and
 * WriteReportStyles writes the keys in the order of Keys. An invalid RowAltBack means no
 * alternating rows, both in print and on screen.
 */
#include "widgets/report/ReportStyle.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QSettings>

#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridHeader.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo {
namespace {

// An empty family takes the application font's family.
QFont FontOf(const QString& family, int points, bool bold)
{
    QFont font(family.isEmpty() ? QApplication::font().family() : family);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

TReportStyle Sheet(const QString& name, const QString& family, const char* headerBack, const char* headerText,
                   const char* groupBack, const char* groupText, const char* rowBack, const char* rowAltBack,
                   const char* rowText, const char* lines)
{
    TReportStyle style;
    style.Name = name;
    style.HeaderFont = FontOf(family, 9, true);
    style.HeaderBack = QColor(headerBack);
    style.HeaderText = QColor(headerText);
    style.GroupFont = FontOf(family, 9, true);
    style.GroupBack = QColor(groupBack);
    style.GroupText = QColor(groupText);
    style.RowFont = FontOf(family, 9, false);
    style.RowBack = QColor(rowBack);
    // A null pointer leaves RowAltBack invalid, which means no alternate shade.
    style.RowAltBack = rowAltBack ? QColor(rowAltBack) : QColor();
    style.RowText = QColor(rowText);
    style.PreviewText = QColor("#1f4e9a");
    style.Lines = QColor(lines);
    return style;
}

// Key names in the same order as the values array in WriteReportStyles; the two must stay in step.
const char* const Keys[] = {"HeaderFont", "HeaderBack", "HeaderText", "GroupFont", "GroupBack",   "GroupText",
                            "RowFont",    "RowBack",    "RowAltBack", "RowText",   "PreviewText", "Lines"};

} // namespace

TReportStyle SystemReportStyle()
{
    // No family is given, so the application font is used, and there is no alternate row colour.
    return Sheet(QObject::tr("System"), {}, "#e4e4e4", "#000000", "#f0f0f0", "#000000", "#ffffff", nullptr, "#000000",
                 "#a0a0a0");
}

std::vector<TReportStyle> PredefinedReportStyles()
{
    return {
        Sheet(QObject::tr("Classic Blue"), {}, "#1f4e79", "#ffffff", "#dce6f2", "#1f3550", "#ffffff", "#f3f7fb",
              "#101820", "#8ea9c8"),
        Sheet(QObject::tr("Olive"), {}, "#4f6228", "#ffffff", "#ebf1de", "#3a4a1c", "#ffffff", "#f7f9f0", "#1e2410",
              "#a9bd7f"),
        Sheet(QObject::tr("Sand"), "Serif", "#7f6000", "#ffffff", "#fdf2d0", "#5c4500", "#fffdf5", nullptr, "#2b2100",
              "#c9b26b"),
        Sheet(QObject::tr("High Contrast"), {}, "#000000", "#ffffff", "#404040", "#ffffff", "#ffffff", "#e8e8e8",
              "#000000", "#000000"),
    };
}

std::vector<TReportStyle> ReadReportStyles(const QString& file)
{
    std::vector<TReportStyle> styles;
    // A missing file gives an empty list, not an error.
    if (file.isEmpty() || !QFile::exists(file))
        return styles;
    QSettings ini(file, QSettings::IniFormat);
    const TReportStyle base = SystemReportStyle();
    for (const QString& section : ini.childGroups()) {
        ini.beginGroup(section);
        // Each section starts as the system style, so keys absent from the file keep its values.
        TReportStyle style = base;
        // The name defaults to the section name; a blank name rejects the section.
        style.Name = ini.value("Name", section).toString().trimmed();
        bool valid = !style.Name.isEmpty();
        // A font key that is present but that QFont::fromString cannot parse rejects the section.
        const auto font = [&](const char* key, QFont& target) {
            if (ini.contains(key) && !target.fromString(ini.value(key).toString()))
                valid = false;
        };
        // An absent key keeps the base colour; a present key that is not a valid colour rejects
        // the section.
        const auto colour = [&](const char* key, QColor& target) {
            if (!ini.contains(key))
                return;
            const QColor read(ini.value(key).toString());
            valid = valid && read.isValid();
            target = read;
        };
        font("HeaderFont", style.HeaderFont);
        colour("HeaderBack", style.HeaderBack);
        colour("HeaderText", style.HeaderText);
        font("GroupFont", style.GroupFont);
        colour("GroupBack", style.GroupBack);
        colour("GroupText", style.GroupText);
        font("RowFont", style.RowFont);
        colour("RowBack", style.RowBack);
        colour("RowText", style.RowText);
        colour("PreviewText", style.PreviewText);
        colour("Lines", style.Lines);
        // RowAltBack skips the validity check, so an empty or unreadable value gives an invalid
        // colour, meaning no alternate shade, rather than a rejected section.
        if (ini.contains("RowAltBack"))
            style.RowAltBack = QColor(ini.value("RowAltBack").toString()); // empty: none
        ini.endGroup();
        if (valid)
            styles.push_back(style);
    }
    return styles;
}

bool WriteReportStyles(const QString& file, const std::vector<TReportStyle>& styles)
{
    // The file is removed first, so sections of styles no longer in the list do not survive.
    QFile::remove(file);
    QSettings ini(file, QSettings::IniFormat);
    int number = 0;
    for (const TReportStyle& style : styles) {
        // Sections are numbered Style1, Style2 and so on in list order; reading takes the name
        // from the Name key.
        ini.beginGroup(QStringLiteral("Style%1").arg(++number));
        // An invalid alternate colour is written as an empty string, which ReadReportStyles reads
        // back as invalid.
        const QString values[] = {style.HeaderFont.toString(),
                                  style.HeaderBack.name(),
                                  style.HeaderText.name(),
                                  style.GroupFont.toString(),
                                  style.GroupBack.name(),
                                  style.GroupText.name(),
                                  style.RowFont.toString(),
                                  style.RowBack.name(),
                                  style.RowAltBack.isValid() ? style.RowAltBack.name() : QString(),
                                  style.RowText.name(),
                                  style.PreviewText.name(),
                                  style.Lines.name()};
        ini.setValue("Name", style.Name);
        for (std::size_t i = 0; i < std::size(Keys); ++i)
            ini.setValue(Keys[i], values[i]);
        ini.endGroup();
    }
    // sync writes the file now, so status reports the outcome of this write.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void ApplyReportStyle(DataGrid& grid, const TReportStyle* style)
{
    DataGridView& view = *grid.view();
    QHeaderView& header = *grid.header();
    // A null style returns the view and header to default palettes and fonts.
    if (!style) {
        view.setPalette(QPalette());
        view.setFont(QFont());
        view.setAlternatingRowColors(false);
        header.setPalette(QPalette());
        header.setFont(QFont());
        return;
    }
    QPalette rows = view.palette();
    rows.setColor(QPalette::Base, style->RowBack);
    // Without an alternate colour, AlternateBase gets the row colour and alternation is switched
    // off.
    rows.setColor(QPalette::AlternateBase, style->RowAltBack.isValid() ? style->RowAltBack : style->RowBack);
    rows.setColor(QPalette::Text, style->RowText);
    // The preview colour is stored in the view palette's Link role.
    rows.setColor(QPalette::Link, style->PreviewText);
    view.setPalette(rows);
    view.setFont(style->RowFont);
    view.setAlternatingRowColors(style->RowAltBack.isValid());
    QPalette heads = header.palette();
    // The header background and text colours go into both the Button and Window roles and their
    // text roles.
    heads.setColor(QPalette::Button, style->HeaderBack);
    heads.setColor(QPalette::Window, style->HeaderBack);
    heads.setColor(QPalette::ButtonText, style->HeaderText);
    heads.setColor(QPalette::WindowText, style->HeaderText);
    header.setPalette(heads);
    header.setFont(style->HeaderFont);
}

} // namespace orlo
