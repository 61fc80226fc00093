// The Help menu's commands: the user guide and the home page through the URL opener, the About
// box, the tips window on request and at the first activation of the main window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <fstream>

#include "TestDoubles.h"
#include "controllers/framework/CommandSet.h"
#include "forms/help/FrmAbout.h"
#include "forms/help/FrmTips.h"
#include "forms/help/HelpCommands.h"
#include "forms/help/ProductFacts.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo::test {

namespace {

class HelpCommandsTest : public ::testing::Test {
protected:
    HelpCommandsTest()
    {
        // Settings go to a file in the temporary folder, and the Help folder starts empty so each
        // test writes only the files it needs.
        options.SettingsFileName = dir.File("orlotask.dsk");
        std::filesystem::create_directory(dir.Path() / "Help");
        commands.IsOpen = [] { return false; }; // no database: the help commands still work
    }

    ~HelpCommandsTest() override
    {
        // Tips windows are top level and are freed by deferred deletion after closing, so
        // leftovers are closed and the pending deletions flushed before the next test.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* tips = qobject_cast<TFrmTips*>(widget))
                tips->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    THelpSetup HelpSetup()
    {
        // The opener records each URL and returns the opens flag, letting a test act as if no
        // browser were available.
        return {HelpFolder(), HelpFolder() + "/tips.txt", &options, &prompt, [this](const QUrl& url) {
                    opened.push_back(url);
                    return opens;
                }};
    }
    QString HelpFolder() const { return QString::fromStdString(dir.File("Help")); }
    void WriteHelpFile(const char* name, const char* text) const
    {
        std::ofstream((dir.Path() / "Help" / name).string()) << text;
    }
    void Run(TCommand command)
    {
        // States are refreshed first so that isEnabled reflects the current setup; the command
        // must be enabled before it is triggered.
        commands.UpdateAll();
        QAction* action = commands.Action(command);
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
    }
    // Only visible tips windows are counted, so closed but not yet deleted ones are left out.
    static std::vector<TFrmTips*> OpenTips()
    {
        std::vector<TFrmTips*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* tips = qobject_cast<TFrmTips*>(widget); tips && tips->isVisible())
                found.push_back(tips);
        return found;
    }

    TTempDir dir;
    TTMApplicationPropManager options;
    TScriptedPrompt prompt;
    TCommandSet commands;
    QWidget window;
    std::vector<QUrl> opened;
    bool opens = true;
};

TEST_F(HelpCommandsTest, helpOpensTheUserGuidesFirstPageInTheHelpFolder)
{
    WriteHelpFile("index.html", "<html></html>");
    DefineHelpCommands(commands, &window, HelpSetup());
    // UserGuideFile resolves to index.html inside the given folder.
    EXPECT_EQ(UserGuideFile(HelpFolder()), HelpFolder() + "/index.html");
    Run(TCommand::Help);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(HelpFolder() + "/index.html"));
    EXPECT_TRUE(prompt.Messages.empty());
    EXPECT_EQ(commands.Action(TCommand::Help)->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(HelpCommandsTest, aMissingGuideOrBrowserIsToldNotIgnored)
{
    DefineHelpCommands(commands, &window, HelpSetup());
    // Without index.html nothing is opened and one message says the guide is missing.
    Run(TCommand::Help);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(prompt.Informations.size(), 1u);
    EXPECT_NE(prompt.Informations[0].find("The user guide was not found"), std::string::npos);

    WriteHelpFile("index.html", "<html></html>");
    // An opener that returns false is reported as a missing browser.
    opens = false;
    Run(TCommand::Help);
    ASSERT_EQ(prompt.Informations.size(), 2u);
    EXPECT_NE(prompt.Informations[1].find("No web browser"), std::string::npos);
}

TEST_F(HelpCommandsTest, homePageOpensTheProgramsAddress)
{
    DefineHelpCommands(commands, &window, HelpSetup());
    Run(TCommand::WebPage);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(ProgramFacts().HomePage));
}

TEST_F(HelpCommandsTest, aboutShowsTheAboutBoxModally)
{
    DefineHelpCommands(commands, &window, HelpSetup());
    QString title;
    // The About box is modal, so the check runs from a zero-delay timer inside its loop; if the
    // box is not found the title stays empty and the test fails.
    QTimer::singleShot(0, [&title] {
        if (auto* box = qobject_cast<TFrmAbout*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    Run(TCommand::About);
    EXPECT_TRUE(title.startsWith("About ")) << title.toStdString();
}

TEST_F(HelpCommandsTest, tipOfTheDayShowsOneTipsWindowWhenTheFileExists)
{
    DefineHelpCommands(commands, &window, HelpSetup());
    Run(TCommand::ShowTips);
    // A missing file and a file of blank lines both open no window.
    EXPECT_TRUE(OpenTips().empty()) << "no tips file";
    WriteHelpFile("tips.txt", "\n");
    Run(TCommand::ShowTips);
    EXPECT_TRUE(OpenTips().empty()) << "a file without tips";

    WriteHelpFile("tips.txt", "one\ntwo\n");
    Run(TCommand::ShowTips);
    Run(TCommand::ShowTips); // the open window comes forward, no second one
    const std::vector<TFrmTips*> tips = OpenTips();
    ASSERT_EQ(tips.size(), 1u);
    // The tips window is parented to the main window, and with two tips Next is enabled.
    EXPECT_EQ(tips[0]->parentWidget(), &window);
    EXPECT_TRUE(tips[0]->NextButton()->isEnabled());
}

TEST_F(HelpCommandsTest, tipsAreOfferedAtTheFirstActivationWhileTheOptionIsOn)
{
    WriteHelpFile("tips.txt", "one\n");
    options.SetShowTipsAtStartup(false);
    // Tips are offered from the window's first activation, checked against the option at that
    // moment.
    ShowTipsAtFirstActivation(window, HelpSetup());
    QEvent activate(QEvent::WindowActivate);
    // The activation event is sent straight to the window, with no real window manager involved.
    QCoreApplication::sendEvent(&window, &activate);
    EXPECT_TRUE(OpenTips().empty()) << "option off";

    options.SetShowTipsAtStartup(true); // switched on later in the run: still pending
    QCoreApplication::sendEvent(&window, &activate);
    std::vector<TFrmTips*> tips = OpenTips();
    ASSERT_EQ(tips.size(), 1u);
    tips[0]->close();
    // Flushing deletion frees the closed window before the next activation is tried.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCoreApplication::sendEvent(&window, &activate);
    // A later activation does not offer tips again once they have been shown.
    EXPECT_TRUE(OpenTips().empty()) << "offered once per run";
}

} // namespace

} // namespace orlo::test
