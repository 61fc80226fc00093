#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "widgets/report/ReportStyle.h"

class QPrinter;
class QTextEdit;
class QTreeView;
class QWidget;

namespace orlo {

class ITMKernel;
class TChoiceBoxAction;
class TCommandSet;
class TTMTaskNoteController;
class DataGrid;
struct TReportTable;

// The main window's printing: "Print", "Print Preview" and "Export to PDF..." of the task grid's
// report, "Print Note" and "Preview Note" of the note panel's task, the category tree's report,
// and the "Style Sheets" box whose sheet both the grid and its report wear. The printer's page
// settings and the preview window's size are kept in "Print.dsk", the user's own style sheets in
// "print_style.dsk" (both in the settings folder).
class TPrinting : public QObject {
    Q_OBJECT
public:
    struct TParts {
        QWidget* Window;
        ITMKernel* Facade;
        TCommandSet* Commands;
        TChoiceBoxAction* StyleBox; // may be null
        DataGrid* Grid;
        TTMTaskNoteController* Note;
        QTextEdit* NoteBox;
        QTreeView* CategoryTree;
        QString SettingsFolder; // empty: nothing is stored
    };

    // Document captions of the three reports.
    static QString GridCaption() { return QStringLiteral("Orlodesk"); }
    static QString CategoriesCaption() { return QStringLiteral("Categories"); }
    static QString NoteCaption() { return QStringLiteral("Note"); }

    explicit TPrinting(const TParts& parts);
    ~TPrinting() override;

    TReportTable GridReport() const;
    TReportTable CategoryReport() const;
    const TReportStyle& CurrentStyle() const;
    // 0 "System", then the predefined sheets and the user's.
    QStringList StyleNames() const;
    void ChooseStyle(int index);
    int ChosenStyle() const { return chosen_; }

    void PrintGrid();
    void PreviewGrid();
    void ExportGrid(); // asks for the file
    bool ExportGridTo(const QString& file);
    void PrintNote();
    void PreviewNote();
    void PreviewCategories();

    // Stores the page settings, the preview's size and the chosen sheet now (also done when destroyed).
    void Store() const;

private:
    void BindCommands();
    void Restore();
    QString File(const char* name) const;
    // Prepares the printer for a report: the stored page, and a page on its side when wanted.
    void PreparePrinter(const TReportTable* table);
    void Preview(const std::function<void(QPrinter&)>& paint, const QString& caption);
    bool NoteAvailable() const;

    TParts parts_;
    std::unique_ptr<QPrinter> printer_;
    std::vector<TReportStyle> styles_; // predefined, then the user's
    std::size_t predefined_ = 0;
    int chosen_ = 0;
    QByteArray previewGeometry_;
};

} // namespace orlo
