/*
 * Tests the category dialog TFrmCategory, the category panel's tree and the TFrmCategoryTree
 * drop-down chooser. The dialog tests drive the dialog with a TScriptedPrompt that records
 * information messages, and a TCategoryDataObject that the dialog fills only when accept() passes
 * validation. The panel tests use CategoryViewFixture. The real-dialog test installs TFrmCategory
 * in the edit controller and answers the modal dialog from a zero-delay timer. FrmCategoryTreeTest
 * wires a second tree controller into the drop-down form and checks its rows, commands, keys and
 * chosen callback, while a QAbstractItemModelTester watches the drop-down's model.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "CategoryViewFixture.h"
#include "forms/categories/FrmCategory.h"
#include "controllers/framework/IdleActionUpdater.h"
#include "forms/categories/FrmCategoryTree.h"

namespace orlo::test {
namespace {

using Mode = TTMCategoryEditController::TDialogMode;

TEST(FrmCategoryTest, emptyName_isRefusedWithTheMessageAndFocus)
{
    TScriptedPrompt prompt;
    TCategoryDataObject data;
    TFrmCategory dialog(data, Mode::Create, prompt);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Create Category");
    EXPECT_EQ(dialog.NameEdit()->text(), "");
    EXPECT_EQ(dialog.ImageCombo()->currentData().toInt(), 0);
    EXPECT_EQ(dialog.ImageCombo()->count(), CategoryImageCount);

    // Focus starts on the combo, so the final check shows that refusing a name moves the focus to
    // the name field.
    dialog.ImageCombo()->setFocus();
    // A name made only of spaces is refused just like an empty one.
    for (const char* name : {"", "   "}) {
        // Cleared on each pass so that each attempt must raise exactly one message of its own.
        prompt.Informations.clear();
        dialog.NameEdit()->setText(name);
        dialog.accept();
        // A refused accept() leaves the result Rejected and keeps the dialog open.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << '"' << name << '"';
        EXPECT_EQ(prompt.Informations, std::vector<std::string>{"You must fill 'Name'"});
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(dialog.focusWidget(), dialog.NameEdit());
    // On refusal nothing is written back to the data object.
    EXPECT_EQ(data.Name, "");
}

TEST(FrmCategoryTest, okTakesNameAndImage)
{
    TScriptedPrompt prompt;
    TCategoryDataObject data;
    TFrmCategory dialog(data, Mode::Create, prompt);
    dialog.show();
    QTest::keyClicks(dialog.NameEdit(), "Garden");
    EXPECT_TRUE(dialog.IsModified());
    // The combo's rows are in image order: row 4 gives image index 4, and in edit mode image 7 is
    // current for data holding 7.
    dialog.ImageCombo()->setCurrentIndex(4);
    // Accepting copies the name and the chosen image index into the data object without any
    // message.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(data.Name, "Garden");
    EXPECT_EQ(data.ImageIndex, 4);
    EXPECT_TRUE(prompt.Informations.empty());
}

TEST(FrmCategoryTest, editModeShowsTheValuesAndLimitsTheName)
{
    TScriptedPrompt prompt;
    TCategoryDataObject data{"R&D", 7};
    TFrmCategory dialog(data, Mode::Edit, prompt);
    EXPECT_EQ(dialog.windowTitle(), "Edit Category");
    EXPECT_EQ(dialog.NameEdit()->text(), "R&D");
    EXPECT_EQ(dialog.ImageCombo()->currentData().toInt(), 7);
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(dialog.NameEdit()->maxLength(), 100);
    dialog.show();
    // 120 typed characters are cut to the line edit's 100-character limit.
    QTest::keyClicks(dialog.NameEdit(), QString(120, QLatin1Char('x')));
    EXPECT_EQ(dialog.NameEdit()->text().size(), 100);
    // Accessible names are the visible captions.
    EXPECT_EQ(dialog.NameEdit()->accessibleName(), "Name");
    EXPECT_EQ(dialog.ImageCombo()->accessibleName(), "Image");
    // Each button in the dialog's button box must carry an accessible name as well.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* button : buttons->buttons())
        EXPECT_FALSE(button->accessibleName().isEmpty());
}

TEST(FrmCategoryTest, editingALongerStoredName_keepsItWhole)
{
    TScriptedPrompt prompt;
    // 130 characters exceed the edit's 100-character limit, yet accepting without touching the
    // name must write the stored name back whole.
    const std::string stored(130, 'n');
    TCategoryDataObject data{stored, 1};
    TFrmCategory dialog(data, Mode::Edit, prompt);
    dialog.ImageCombo()->setCurrentIndex(3);
    dialog.accept();
    EXPECT_EQ(data.Name, stored);
    EXPECT_EQ(data.ImageIndex, 3);
}

TEST_F(CategoryViewFixture, panel_namesItsTreeAndOffersItsContextMenu)
{
    EXPECT_EQ(View().objectName(), "CategoryTree");
    EXPECT_EQ(View().accessibleName(), "Categories Bar");
    EXPECT_EQ(View().contextMenuPolicy(), Qt::CustomContextMenu);
    std::vector<QPoint> requests;
    // Records each position the panel passes on when its view asks for a context menu.
    QObject::connect(&panel, &TCategoryPanel::ContextMenuRequested,
                     [&requests](const QPoint& pos) { requests.push_back(pos); });
    emit View().customContextMenuRequested(QPoint(5, 5));
    ASSERT_EQ(requests.size(), 1u);
    // The panel passes the point on in global coordinates, mapped from the viewport's local ones.
    EXPECT_EQ(requests[0], View().viewport()->mapToGlobal(QPoint(5, 5)));
}

TEST_F(CategoryViewFixture, realDialog_createsTheCategoryThroughTheEditController)
{
    // Puts the real TFrmCategory in place of the fixture's scripted dialog, prompting through the
    // fixture's scripted prompt.
    InstallCategoryDialog(edit, services.Prompt);
    // The dialog runs modally inside trigger(), so the answer is queued on a zero-delay timer that
    // fires inside the dialog's event loop and finds the dialog as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TFrmCategory*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->NameEdit()->setText("R&D");
        dialog->ImageCombo()->setCurrentIndex(2);
        dialog->accept();
    });
    Update();
    Command(TCommand::AddCategory).trigger();
    // The new category is appended after My Tasks and selected.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "R&D"}));
    EXPECT_EQ(SelectedName(), "R&D");
    EXPECT_EQ(tree.GetSelectedCategory()->GetImageIndex(), 2);
}

// The drop-down chooser of the task editor, with a tree controller of its own that is not
// attached to the facade.
class FrmCategoryTreeTest : public CategoryViewFixture {
protected:
    FrmCategoryTreeTest()
    {
        // The drop-down controller gets the category manager and the shared edit controller
        // directly, not the facade.
        dropDown.SetCategoryManager(&facade.GetCategoryManager());
        dropDown.SetEditController(&edit);
        // Records the name of each category the drop-down reports as chosen, so tests can check
        // that Escape chooses nothing.
        dropDown.OnCategoryChosen = [this](TTMCategoryTreeController& c) {
            Chosen.push_back(c.GetSelectedCategory()->GetName());
        };
        form.SetController(&dropDown);
        // Fatal mode stops the test at once on any breach of the model's consistency rules.
        dropDownTester = std::make_unique<QAbstractItemModelTester>(
            dropDown.GetTreeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    ~FrmCategoryTreeTest() override
    {
        // The tester goes first, so detaching the controller from the form does not run under its
        // checks.
        dropDownTester.reset();
        form.SetController(nullptr);
    }
    QTreeView& DropTree() { return *form.Tree(); }
    std::string DropSelected()
    {
        const ITMCategory* category = dropDown.GetSelectedCategory();
        // Reports "(none)" when the drop-down has no selected category.
        return category ? category->GetName() : std::string("(none)");
    }
    std::vector<std::string> DropRows()
    {
        // Reads only top-level rows, column 0.
        std::vector<std::string> names;
        for (int row = 0; row < DropTree().model()->rowCount(); ++row)
            names.push_back(DropTree().model()->index(row, 0).data().toString().toStdString());
        return names;
    }

    TTMCategoryTreeController dropDown;
    TFrmCategoryTree form;
    std::unique_ptr<QAbstractItemModelTester> dropDownTester;
    std::vector<std::string> Chosen;
};

TEST_F(FrmCategoryTreeTest, showsNamesOnlyAndCommandsWhileOpen)
{
    ITMCategory* work = AddCategory("Work");
    EXPECT_EQ(DropTree().model()->columnCount(), 2);
    EXPECT_TRUE(DropTree().isHeaderHidden());
    EXPECT_EQ(DropRows(), (std::vector<std::string>{"My Tasks", "Work"}));
    EXPECT_EQ(form.MainToolBar()->windowTitle(), "Main");
    // Six commands: index 0 adds, index 2 deletes with Ctrl+Delete, and 3 and 4 move up and down.
    ASSERT_EQ(form.Commands().size(), 6u);
    EXPECT_EQ(form.Commands()[0]->text(), "Add Category");
    EXPECT_EQ(form.Commands()[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    form.Popup(nullptr, work);
    EXPECT_TRUE(dropDown.GetDropDownOpen());
    EXPECT_EQ(DropSelected(), "Work");
    // The idle updater is run by hand so that the command states reflect the open drop-down.
    TIdleActionUpdater::Instance().UpdateAll();
    EXPECT_TRUE(form.Commands()[0]->isEnabled());
    EXPECT_TRUE(form.Commands()[3]->isEnabled()); // up
    EXPECT_FALSE(form.Commands()[4]->isEnabled()); // down: Work is last
    // The drop-down never draws the filtered style.
    dropDown.ToggleCategoryFilter(Qt::NoModifier);
    // No font role on the current row means the filtered style is not drawn, even right after the
    // filter is toggled through the drop-down's controller.
    EXPECT_FALSE(DropTree().currentIndex().data(Qt::FontRole).isValid());

    form.hide();
    // Hiding the form closes the drop-down, and its commands turn off at the next update.
    EXPECT_FALSE(dropDown.GetDropDownOpen());
    TIdleActionUpdater::Instance().UpdateAll();
    EXPECT_FALSE(form.Commands()[0]->isEnabled());
}

TEST_F(FrmCategoryTreeTest, enterChoosesAndClosesEscapeOnlyCloses)
{
    ITMCategory* work = AddCategory("Work");
    form.Popup(nullptr, work);
    // Escape hides the form and chooses nothing.
    QTest::keyClick(&DropTree(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Chosen.empty());

    form.Popup(nullptr, myTasks);
    // Down moves the selection from My Tasks to Work; Return then reports Work once and closes.
    QTest::keyClick(&DropTree(), Qt::Key_Down);
    EXPECT_EQ(DropSelected(), "Work");
    QTest::keyClick(&DropTree(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Chosen, std::vector<std::string>{"Work"});
    // Choosing in the drop-down never filters the task list.
    EXPECT_TRUE(FilteredNames().empty());
}

TEST_F(FrmCategoryTreeTest, ctrlKeysEditMoveDeleteAndAreSwallowed)
{
    AddCategory("Work");
    ITMCategory* home = AddCategory("Home");
    form.Popup(nullptr, home);

    // Ctrl+Up moves Home above Work and keeps it selected; Ctrl+Down puts it back.
    QTest::keyClick(&DropTree(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(DropRows(), (std::vector<std::string>{"My Tasks", "Home", "Work"}));
    EXPECT_EQ(DropSelected(), "Home");
    QTest::keyClick(&DropTree(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(DropRows(), (std::vector<std::string>{"My Tasks", "Work", "Home"}));

    // Scripts the fixture's edit dialog, so Ctrl+E renames the selected Home to House.
    DialogAnswers.push_back({"House", 1});
    QTest::keyClick(&DropTree(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(home->GetName(), "House");

    // Ctrl+C belongs to nobody here: nothing is copied, nothing changes.
    services.Clipboard.SetTaskData({});
    QTest::keyClick(&DropTree(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(DropSelected(), "House");
    EXPECT_TRUE(services.Prompt.Questions.empty());

    // A single yes answers the delete question; the category is gone from both the drop-down and
    // the panel's tree.
    services.Prompt.Answers = {true};
    QTest::keyClick(&DropTree(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(DropRows(), (std::vector<std::string>{"My Tasks", "Work"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "Work"}));
}

TEST_F(FrmCategoryTreeTest, insertAddsACategory)
{
    form.Popup(nullptr, myTasks);
    DialogAnswers.push_back({"Errands", 0});
    // Insert adds a category through the edit controller with the scripted answer; it shows in
    // both trees and is selected in the drop-down.
    QTest::keyClick(&DropTree(), Qt::Key_Insert);
    EXPECT_EQ(DropRows(), (std::vector<std::string>{"My Tasks", "Errands"}));
    EXPECT_EQ(DropSelected(), "Errands");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "Errands"}));
}

} // namespace
} // namespace orlo::test
