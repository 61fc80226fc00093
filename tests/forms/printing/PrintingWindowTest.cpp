// The printing commands of the real main window: the note commands follow the note panel's task,
// the export writes the grid's report, the "Style Sheets" box dresses the grid.

#include <QComboBox>
#include <QTreeView>

#include "NotePanelFixture.h"
#include "PdfText.h"
#include "forms/printing/Printing.h"
#include "widgets/editors/ChoiceBoxAction.h"
#include "widgets/report/GridReport.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo::test {
namespace {

// Finds the window's TPrinting child by its object name.
class PrintingWindowTest : public NotePanelFixture {
protected:
    TPrinting& Printing()
    {
        auto* printing = window->findChild<TPrinting*>("Printing");
        EXPECT_NE(printing, nullptr);
        return *printing;
    }
};

// Focusing the second task gives the note panel a task. UpdateCommands is called before each
// check, so the enabled states reflect the current focus.
TEST_F(PrintingWindowTest, printNoteAndPreviewNote_areEnabledExactlyWhileTheNotePanelHasATask)
{
    Open({{"Buy milk", "Semi-skimmed", ""}, {"Call Ann", "", ""}});
    FocusTask(1);
    ASSERT_NE(note->GetTask(), nullptr);
    UpdateCommands();
    EXPECT_TRUE(Command(TCommand::PrintNote)->isEnabled());
    EXPECT_TRUE(Command(TCommand::PreviewNote)->isEnabled());

    // Focus is cleared in both the view and the note panel, so the note panel has no task.
    View().SetFocusedTask(nullptr);
    note->FocusedTaskChanged(nullptr);
    UpdateCommands();
    ASSERT_EQ(note->GetTask(), nullptr);
    EXPECT_FALSE(Command(TCommand::PrintNote)->isEnabled());
    EXPECT_FALSE(Command(TCommand::PreviewNote)->isEnabled());
    // The grid's own printing does not depend on the note.
    EXPECT_TRUE(Command(TCommand::Print)->isEnabled());
    EXPECT_TRUE(Command(TCommand::PrintPreview)->isEnabled());
    EXPECT_TRUE(Command(TCommand::ExportToPdf)->isEnabled());
}

TEST_F(PrintingWindowTest, exportToPdf_writesTheGridsReportWithEveryTaskName)
{
    Open({{"Buy milk", "Semi-skimmed", ""}, {"Call Ann", "", ""}, {"Write report", "", ""}});
    const QString file = QString::fromStdString(dir.File("tasks.pdf"));
    // The export must succeed, and the PDF must contain the caption and every task name.
    ASSERT_TRUE(Printing().ExportGridTo(file));
    QString error;
    const QString text = PdfText(file, &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    for (const char* name : {"Orlodesk", "Buy milk", "Call Ann", "Write report"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(name))) << name;

    // A path inside a folder that does not exist cannot be written, so the export must return
    // false.
    EXPECT_FALSE(Printing().ExportGridTo(QString::fromStdString(dir.File("no such folder/tasks.pdf"))))
        << "a file that cannot be written is refused";
}

TEST_F(PrintingWindowTest, theCategoryReport_listsTheCategoryTree)
{
    Open({{"Buy milk", "", ""}});
    const TReportTable table = Printing().CategoryReport();
    EXPECT_EQ(table.Caption, QStringLiteral("Categories"));
    ASSERT_FALSE(table.Items.empty());
    ASSERT_FALSE(table.Items.front().Cells.empty());
    // The first cell of the first row is the category tree's top entry.
    EXPECT_EQ(table.Items.front().Cells.front().Text, QStringLiteral("My Tasks"));
}

TEST_F(PrintingWindowTest, theStyleSheetsBox_listsSystemAndTheSheets_andChoosingOneDressesTheGrid)
{
    Open({{"Buy milk", "", ""}});
    auto* styles = window->findChild<TChoiceBoxAction*>("dxBarComboGridStyle");
    ASSERT_NE(styles, nullptr);
    // Expects "System" first, followed by at least two sheets.
    ASSERT_GE(styles->Entries().size(), 3);
    EXPECT_EQ(styles->Entries().front(), QStringLiteral("System"));
    EXPECT_EQ(styles->Current(), 0);
    const TReportStyle sheet = PredefinedReportStyles()[0];
    // Emitting chosen acts like a user's pick. Index 1 is the first predefined sheet, because
    // index 0 is "System".
    emit styles->chosen(1);
    EXPECT_EQ(Printing().ChosenStyle(), 1);
    EXPECT_EQ(styles->Current(), 1);
    EXPECT_EQ(window->Grid().view()->palette().color(QPalette::Base), sheet.RowBack);
    emit styles->chosen(0);
    EXPECT_EQ(Printing().ChosenStyle(), 0);
}

} // namespace
} // namespace orlo::test
