/*
 * Tests the find dialog against state kept on disk. Each test points the settings folder shared by
 * all forms at a fresh temporary folder, so what one dialog instance saves on Ok is read back by
 * the next instance's SetParam. Search runs one full use of the dialog (SetParam, show, typing,
 * Ok) and returns the parameters it produced. The tests cover the starting text, the ten-entry
 * recent list, the remembered scope and note flag, and punctuation surviving the settings file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "TestDoubles.h"
#include "forms/findandlayouts/FrmFind.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// The dialog's state lives in "TFrmFind.dsk" of a temporary settings folder.
class FindDialogTest : public ::testing::Test {
protected:
    // The folder member is built before this body runs, so its path already exists when it is
    // handed over.
    FindDialogTest() { TFrmBase::SetSettingsFolder(QString::fromStdString(folder.Path().string())); }
    // Clearing the folder on teardown keeps one test's settings path from carrying into the next
    // test.
    ~FindDialogTest() override { TFrmBase::SetSettingsFolder(QString()); }

    // One use of the dialog: shows `given`, types `typed` (when not empty) and closes with Ok.
    TFindTaskParam Search(const std::string& given, const std::string& typed)
    {
        TFrmFind dialog;
        TFindTaskParam param;
        param.Text = given;
        dialog.SetParam(param);
        dialog.show();
        if (!typed.empty())
            dialog.TextBox()->setEditText(QString::fromStdString(typed));
        // Clicking the button, rather than calling accept, goes through its enabled state: with
        // both texts empty Ok stays disabled and nothing is saved.
        dialog.OkButton()->click();
        return dialog.Param();
    }

    TTempDir folder;
};

TEST_F(FindDialogTest, startsWithTheGivenText_orTheLastSearchedOne)
{
    {
        TFrmFind dialog;
        // An empty parameter with no saved state leaves the text box empty and Ok disabled.
        dialog.SetParam({});
        EXPECT_EQ(dialog.TextBox()->currentText(), "");
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        EXPECT_TRUE(dialog.InNoteBox()->isChecked()); // searching notes is the default
        dialog.TextBox()->setEditText("x");
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        dialog.reject();
    }
    // The saved "groceries" becomes the starting text when the given text is empty, while a
    // non-empty given text (below) takes its place.
    Search("", "groceries");
    TFrmFind dialog;
    dialog.SetParam({});
    EXPECT_EQ(dialog.TextBox()->currentText(), "groceries");
    TFindTaskParam given;
    given.Text = "focused task";
    dialog.SetParam(given);
    EXPECT_EQ(dialog.TextBox()->currentText(), "focused task");
    dialog.reject();
}

TEST_F(FindDialogTest, theEleventhTextPushesOutTheOldest_andTheStateIsKeptBetweenUses)
{
    // Eleven searches against a ten-entry list: "text 11" ends up first and "text 1" drops out,
    // leaving "text 2" last.
    for (int n = 1; n <= 11; ++n)
        Search("", "text " + std::to_string(n));
    TFrmFind dialog;
    dialog.SetParam({});
    dialog.show();
    ASSERT_EQ(dialog.RecentTexts().size(), 10u);
    EXPECT_EQ(dialog.RecentTexts().front(), "text 11");
    EXPECT_EQ(dialog.RecentTexts().back(), "text 2");
    EXPECT_EQ(dialog.TextBox()->count(), 10);
    EXPECT_EQ(dialog.TextBox()->itemText(0), "text 11");

    // Scope and note flag come back too.
    dialog.SetScope(TFindTaskParam::UndoneTasks);
    dialog.InNoteBox()->setChecked(false);
    // Ok saves the scope and note flag together with the text, so a fresh dialog reads them back.
    dialog.OkButton()->click();
    TFrmFind next;
    next.SetParam({});
    EXPECT_EQ(next.Param().Scope, TFindTaskParam::UndoneTasks);
    EXPECT_FALSE(next.Param().InNote);
    next.reject();
}

TEST_F(FindDialogTest, aRecentTextWithCommasAndQuotes_survivesTheSettingsFile)
{
    // The raw string holds a comma and quotes that the settings file must store and read back
    // unchanged.
    Search("", R"(milk, "fresh" eggs)");
    TFrmFind dialog;
    dialog.SetParam({});
    EXPECT_EQ(dialog.RecentTexts(), (std::vector<std::string>{R"(milk, "fresh" eggs)"}));
    dialog.reject();
}

} // namespace
