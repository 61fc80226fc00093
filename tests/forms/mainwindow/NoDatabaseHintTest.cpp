// A database that fails to load must not look like an empty one: the main window says in the
// grid's place why no database is open, with the same text as the message box.

#include <gtest/gtest.h>

#include <QLabel>

#include "MainWindowFixture.h"
#include "forms/mainwindow/FrmMain.h"
#include "forms/mainwindow/NoDatabaseHint.h"
#include "model/core/TMFacade.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo::test {
namespace {

class NoDatabaseHintTest : public MainWindowFixture {
protected:
    std::unique_ptr<TFrmMain> Open(std::vector<std::uint8_t> bytes)
    {
        facade.SetLoadErrorDetails([](const std::string& reason) { return reason + "\nFile: /tmp/x.otdb"; });
        UseDatabase(std::move(bytes));
        auto window = NewWindow();
        window->show();
        return window;
    }
    static TNoDatabaseHint* Hint(TFrmMain& window)
    {
        return window.Grid().view()->viewport()->findChild<TNoDatabaseHint*>();
    }
};

TEST_F(NoDatabaseHintTest, aFailedLoadIsExplainedInTheGridsPlace)
{
    auto window = Open({22, 0, 0, 0, 0, 0, 40, 0, 0, 0, 'a'}); // a text longer than the data left
    ASSERT_EQ(services.Prompt.Errors.size(), 1u);
    const std::string& box = services.Prompt.Errors[0];
    EXPECT_EQ(box.rfind("Error while reading file.\n", 0), 0u) << box;
    EXPECT_NE(box.find(facade.GetLastLoadError()), std::string::npos) << box;
    EXPECT_NE(box.find("/tmp/x.otdb"), std::string::npos) << box;

    TNoDatabaseHint* hint = Hint(*window);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text().toStdString(), box);
    EXPECT_EQ(hint->geometry(), window->Grid().view()->viewport()->rect());
}

TEST_F(NoDatabaseHintTest, anOpenDatabaseShowsNoHint)
{
    auto window = Open(DatabaseWith({}));
    EXPECT_TRUE(services.Prompt.Errors.empty());
    const TNoDatabaseHint* hint = Hint(*window);
    EXPECT_TRUE(hint == nullptr || !hint->isVisible());
}

} // namespace
} // namespace orlo::test
