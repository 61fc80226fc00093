/*
 * Prints, previews and exports the task grid, the category tree and the note panel's text, and
 * keeps the chosen style sheet and the printer's page settings between sessions. The constructor
 * loads the predefined sheets followed by the user's own, fills the optional style box, restores
 * the page settings and binds the commands. Each print or preview first builds a report table,
 * then sets the shared printer's orientation in PreparePrinter, then paints with CurrentStyle.
 * Store writes the settings after each print or preview and on destruction.
 */
#include "forms/printing/Printing.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QTextEdit>
#include <QTreeView>

#include "controllers/framework/CommandSet.h"
#include "controllers/notes/TMTaskNoteController.h"
#include "model/core/TMKernel.h"
#include "model/tasks/ITMTask.h"
#include "widgets/editors/ChoiceBoxAction.h"
#include "widgets/report/GridReportPainter.h"
#include "widgets/report/GridReportSnapshot.h"
#include "widgets/datagrid/DataGrid.h"

namespace orlo {
namespace {

// Both names are joined to the settings folder by File(); with no settings folder neither file is
// read or written.
constexpr const char* PrintFileName = "Print.dsk";
constexpr const char* StyleFileName = "print_style.dsk";

// Portrait printable width of the printer's page, for the choice of a page on its side.
double PortraitWidthInches(const QPrinter& printer)
{
    // The shorter side of the paper is taken, so the result does not depend on the current
    // orientation; A4 (8.27 × 11.69 in) with 0.5 in side margins gives 7.27.
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Inch);
    const QMarginsF margins = layout.margins(QPageLayout::Inch);
    return std::min(paper.width(), paper.height()) - margins.left() - margins.right();
}

} // namespace

// Order matters: styles_ is complete before the box gets its names, and the box is connected
// before Restore, so a restored style index also selects the box entry.
TPrinting::TPrinting(const TParts& parts)
    : QObject(parts.Window), parts_(parts), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName("Printing");
    styles_ = PredefinedReportStyles();
    // Marks where the user's sheets begin, so Store writes back only styles_[predefined_] onward.
    predefined_ = styles_.size();
    if (!parts_.SettingsFolder.isEmpty())
        for (TReportStyle& style : ReadReportStyles(File(StyleFileName)))
            styles_.push_back(std::move(style));
    if (parts_.StyleBox) {
        parts_.StyleBox->SetEntries(StyleNames());
        // Starts at "System"; Restore may pick a stored sheet afterwards.
        parts_.StyleBox->SetCurrent(0);
        connect(parts_.StyleBox, &TChoiceBoxAction::chosen, this, &TPrinting::ChooseStyle);
    }
    Restore();
    BindCommands();
}

TPrinting::~TPrinting()
{
    // Saves the page settings, the preview size and the chosen sheet even when nothing was
    // printed.
    Store();
}

QString TPrinting::File(const char* name) const
{
    return QDir(parts_.SettingsFolder).filePath(QString::fromLatin1(name));
}

QStringList TPrinting::StyleNames() const
{
    // "System" is not in styles_, so box entry i is styles_[i - 1] for i ≥ 1.
    QStringList names{tr("System")};
    for (const TReportStyle& style : styles_)
        names << style.Name;
    return names;
}

const TReportStyle& TPrinting::CurrentStyle() const
{
    // Built once, on the first call; returned whenever chosen_ is 0 or out of range.
    static const TReportStyle system = SystemReportStyle();
    return chosen_ > 0 && chosen_ <= static_cast<int>(styles_.size()) ? styles_[static_cast<std::size_t>(chosen_ - 1)]
                                                                      : system;
}

void TPrinting::ChooseStyle(int index)
{
    // An index outside 1..styles_.size() falls back to System; with three sheets, index 5 becomes
    // 0.
    chosen_ = index > 0 && index <= static_cast<int>(styles_.size()) ? index : 0;
    // nullptr asks the grid for its System look.
    ApplyReportStyle(*parts_.Grid, chosen_ > 0 ? &CurrentStyle() : nullptr);
    if (parts_.StyleBox)
        parts_.StyleBox->SetCurrent(chosen_);
}

TReportTable TPrinting::GridReport() const
{
    return GridReportTable(*parts_.Grid, GridCaption());
}

TReportTable TPrinting::CategoryReport() const
{
    // Without a category tree the report is an empty table.
    return parts_.CategoryTree ? TreeReportTable(*parts_.CategoryTree, CategoriesCaption()) : TReportTable{};
}

bool TPrinting::NoteAvailable() const
{
    // All four must hold: an open file, a note controller, a task shown in it and a note box.
    return parts_.Facade->IsOpen() && parts_.Note && parts_.Note->GetTask() && parts_.NoteBox;
}

void TPrinting::BindCommands()
{
    TCommandSet& commands = *parts_.Commands;
    // Print, preview and export are enabled only while the kernel reports an open file.
    const auto open = [this] { return parts_.Facade->IsOpen(); };
    commands.Define(TCommand::Print, std::function<bool()>(open), [this] { PrintGrid(); });
    commands.Define(TCommand::PrintPreview, std::function<bool()>(open), [this] { PreviewGrid(); });
    commands.Define(TCommand::ExportToPdf, std::function<bool()>(open), [this] { ExportGrid(); });
    const auto note = [this] { return NoteAvailable(); };
    commands.Define(TCommand::PrintNote, std::function<bool()>(note), [this] { PrintNote(); });
    commands.Define(TCommand::PreviewNote, std::function<bool()>(note), [this] { PreviewNote(); });
}

void TPrinting::Restore()
{
    if (parts_.SettingsFolder.isEmpty())
        return;
    QSettings ini(File(PrintFileName), QSettings::IniFormat);
    ini.beginGroup("Page");
    const QString size = ini.value("PaperSize").toString();
    // An empty PaperSize means no page was stored, and the printer keeps its defaults.
    if (!size.isEmpty()) {
        // "Custom" is restored from its millimetre size; any other key is restored from
        // PaperSizeId, defaulting to A4. An invalid size is not applied.
        const QPageSize stored(ini.value("PaperSize").toString() == "Custom"
                                   ? QPageSize(ini.value("PaperSizeMM").toSizeF(), QPageSize::Millimeter)
                                   : QPageSize(QPageSize::PageSizeId(ini.value("PaperSizeId", QPageSize::A4).toInt())));
        if (stored.isValid())
            printer_->setPageSize(stored);
    }
    if (ini.contains("Margins")) {
        // Stored as "left,top,right,bottom" in millimetres; a text with any other number of parts
        // is ignored.
        const QStringList margins = ini.value("Margins").toString().split(',');
        if (margins.size() == 4)
            printer_->setPageMargins(
                QMarginsF(margins[0].toDouble(), margins[1].toDouble(), margins[2].toDouble(), margins[3].toDouble()),
                QPageLayout::Millimeter);
    }
    const QString printerName = ini.value("Printer").toString();
    if (!printerName.isEmpty())
        printer_->setPrinterName(printerName);
    ini.endGroup();
    previewGeometry_ = ini.value("Preview/Geometry").toByteArray();
    // A stale index, such as one left from a deleted user sheet, is clamped to System by
    // ChooseStyle.
    const int style = ini.value("Style/Current", 0).toInt();
    if (style > 0)
        ChooseStyle(style);
}

void TPrinting::Store() const
{
    if (parts_.SettingsFolder.isEmpty())
        return;
    QSettings ini(File(PrintFileName), QSettings::IniFormat);
    ini.beginGroup("Page");
    const QPageSize size = printer_->pageLayout().pageSize();
    const bool custom = size.id() == QPageSize::Custom;
    ini.setValue("PaperSize", custom ? QStringLiteral("Custom") : size.key());
    ini.setValue("PaperSizeId", static_cast<int>(size.id()));
    if (custom)
        ini.setValue("PaperSizeMM", size.size(QPageSize::Millimeter));
    const QMarginsF m = printer_->pageLayout().margins(QPageLayout::Millimeter);
    ini.setValue("Margins", QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()));
    // The printer name is kept only for native output, not for PDF output.
    if (printer_->outputFormat() == QPrinter::NativeFormat)
        ini.setValue("Printer", printer_->printerName());
    ini.endGroup();
    // An empty geometry does not overwrite one stored earlier.
    if (!previewGeometry_.isEmpty())
        ini.setValue("Preview/Geometry", previewGeometry_);
    ini.setValue("Style/Current", chosen_);
    ini.sync();
    std::vector<TReportStyle> user(styles_.begin() + static_cast<std::ptrdiff_t>(predefined_), styles_.end());
    // The file is rewritten even with no user sheets when it exists, so deleting the last sheet
    // empties it; with no sheets and no file nothing is created.
    if (!user.empty() || QFile::exists(File(StyleFileName)))
        WriteReportStyles(File(StyleFileName), user);
}

void TPrinting::PreparePrinter(const TReportTable* table)
{
    // Resets to native output with no file name, so output settings left on the shared printer do
    // not carry over into the dialog.
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setOutputFileName({});
    // Landscape when the table reports that it needs more than the portrait width; the note (null
    // table) always prints portrait.
    printer_->setPageOrientation(table && table->WantsLandscape(PortraitWidthInches(*printer_))
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
    printer_->setDocName(table ? table->Caption : NoteCaption());
}

void TPrinting::PrintGrid()
{
    const TReportTable table = GridReport();
    PreparePrinter(&table);
    QPrintDialog dialog(printer_.get(), parts_.Window);
    dialog.setObjectName("PrintDialog");
    // A cancelled dialog returns before Store, so the dialog's choices are not kept.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!PrintReport(*printer_, table, CurrentStyle(), QDate::currentDate()))
        QMessageBox::critical(parts_.Window, tr("Print"), tr("The task list could not be printed."));
    Store();
}

void TPrinting::Preview(const std::function<void(QPrinter&)>& paint, const QString& caption)
{
    QPrintPreviewDialog dialog(printer_.get(), parts_.Window);
    dialog.setObjectName("PrintPreviewDialog");
    dialog.setWindowTitle(tr("Print Preview") + QStringLiteral(" - ") + caption);
    dialog.setAccessibleName(tr("Print Preview"));
    if (!previewGeometry_.isEmpty())
        dialog.restoreGeometry(previewGeometry_);
    else
        dialog.resize(900, 700);
    // paint is captured by reference; it is only called during exec(), which returns before
    // Preview does. The dialog may ask to repaint several times, for example after a page-setup
    // change.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&paint](QPrinter* printer) { paint(*printer); });
    dialog.exec();
    // Kept even when the preview is closed without printing.
    previewGeometry_ = dialog.saveGeometry();
    Store();
}

void TPrinting::PreviewGrid()
{
    const TReportTable table = GridReport();
    PreparePrinter(&table);
    // The sheet and date are fixed once, so every repaint of the preview shows the same values.
    const TReportStyle style = CurrentStyle();
    const QDate today = QDate::currentDate();
    Preview([&](QPrinter& printer) { PrintReport(printer, table, style, today); }, table.Caption);
}

void TPrinting::PreviewCategories()
{
    const TReportTable table = CategoryReport();
    PreparePrinter(&table);
    const TReportStyle style = CurrentStyle();
    const QDate today = QDate::currentDate();
    Preview([&](QPrinter& printer) { PrintReport(printer, table, style, today); }, table.Caption);
}

bool TPrinting::ExportGridTo(const QString& file)
{
    // Writes the PDF without the shared printer, so its page settings are not used here.
    return WriteReportPdf(file, GridReport(), CurrentStyle(), QDate::currentDate());
}

void TPrinting::ExportGrid()
{
    QFileDialog dialog(parts_.Window, tr("Export to PDF"), QDir::homePath(), tr("PDF files (*.pdf)"));
    dialog.setObjectName("ExportPdfDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(GridCaption() + QStringLiteral(".pdf"));
    // Cancelling or choosing no file leaves without writing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    if (!ExportGridTo(file))
        QMessageBox::critical(parts_.Window, tr("Export to PDF"),
                              tr("The file could not be written:\n'%1'").arg(QDir::toNativeSeparators(file)));
}

void TPrinting::PrintNote()
{
    // Checked again, since the command's enabled state may be stale when it runs.
    if (!NoteAvailable())
        return;
    // A null table gives portrait orientation and the document name "Note".
    PreparePrinter(nullptr);
    QPrintDialog dialog(printer_.get(), parts_.Window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintDocument(*printer_, *parts_.NoteBox->document(), NoteCaption());
    Store();
}

void TPrinting::PreviewNote()
{
    if (!NoteAvailable())
        return;
    PreparePrinter(nullptr);
    const QTextDocument& note = *parts_.NoteBox->document();
    Preview([&](QPrinter& printer) { PrintDocument(printer, note, NoteCaption()); }, NoteCaption());
}

} // namespace orlo
