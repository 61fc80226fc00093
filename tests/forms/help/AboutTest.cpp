// The About box: the version and build line, the links to the support address and the home
// page, and the ways it closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "forms/help/FrmAbout.h"
#include "forms/help/ProductFacts.h"

namespace orlo::test {

namespace {

// Fixed facts: version, comments, support address and home page, in the order the tests read them
// back.
const TProductFacts Facts{"2.5.17", "A to-do list manager", "help@example.org", "https://example.org/orlo"};

// Pulls the first href value out of the label's rich text, or an empty string if there is none, so
// a test can emit linkActivated with the link a click would carry.
QString Href(const QLabel* label)
{
    const QRegularExpressionMatch match = QRegularExpression("href=\"([^\"]*)\"").match(label->text());
    return match.hasMatch() ? match.captured(1) : QString();
}

TEST(About, versionLineShowsTheBuildAsTheLastComponent)
{
    struct Case {
        const char* version;
        const char* comments;
        const char* expected;
    };
    const Case cases[] = {
        {"0.1.0", "A to-do list manager", "Version: 0.1  (Build: 0) A to-do list manager"},
        {"1.2.3.45", "", "Version: 1.2.3  (Build: 45) "},
        {"", "ignored", "Version: "}, // no version known
        {"7", "one part", "Version: 7 one part"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFrmAbout::VersionText(c.version, c.comments), c.expected) << c.version;
}

TEST(About, theProgramsOwnFactsComeFromTheBuild)
{
    // Checks the facts compiled into the program rather than the fixed ones.
    const TProductFacts& facts = ProgramFacts();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(facts.Version).hasMatch())
        << facts.Version.toStdString();
    EXPECT_TRUE(facts.HomePage.startsWith("https://")) << facts.HomePage.toStdString();
    EXPECT_TRUE(facts.SupportEmail.contains('@')) << facts.SupportEmail.toStdString();
    EXPECT_FALSE(facts.Comments.isEmpty());
}

TEST(About, captionVersionAndLinks)
{
    const QString displayName = QApplication::applicationDisplayName();
    // The caption is read while the box is built, so the display name is set only around
    // construction and then restored for other tests.
    QApplication::setApplicationDisplayName("Orlotask");
    std::vector<QUrl> opened;
    // The second argument replaces URL opening; here it records each URL and reports success.
    TFrmAbout box(Facts, [&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    QApplication::setApplicationDisplayName(displayName);

    EXPECT_EQ(box.windowTitle(), "About Orlotask");
    EXPECT_EQ(box.VersionLabel()->text(), "Version: 2.5  (Build: 17) A to-do list manager");
    EXPECT_TRUE(box.SupportLink()->text().contains(">help@example.org<"));
    EXPECT_EQ(box.SupportLink()->accessibleName(), "help@example.org");
    EXPECT_EQ(box.HomePageLink()->accessibleName(), "https://example.org/orlo");
    EXPECT_EQ(box.OkButton()->accessibleName(), "Ok");

    emit box.SupportLink()->linkActivated(Href(box.SupportLink()));
    emit box.HomePageLink()->linkActivated(Href(box.HomePageLink()));
    ASSERT_EQ(opened.size(), 2u);
    // The support link is opened as a mailto URL built from the address.
    EXPECT_EQ(opened[0], QUrl("mailto:help@example.org"));
    EXPECT_EQ(opened[1], QUrl("https://example.org/orlo"));
}

TEST(About, closesOnOkAndOnAClickOnTheBackground)
{
    // Both ways of closing must end with Accepted, not Rejected.
    for (const bool onBackground : {false, true}) {
        TFrmAbout box(Facts, [](const QUrl&) { return true; });
        box.show();
        ASSERT_TRUE(box.isVisible());
        if (onBackground)
            QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(3, 3));
        else
            QTest::mouseClick(box.OkButton(), Qt::LeftButton);
        EXPECT_FALSE(box.isVisible()) << (onBackground ? "background" : "Ok");
        EXPECT_EQ(box.result(), QDialog::Accepted);
    }
}

TEST(About, hasAFixedSize)
{
    TFrmAbout box(Facts, [](const QUrl&) { return true; });
    box.show();
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
}

} // namespace

} // namespace orlo::test
