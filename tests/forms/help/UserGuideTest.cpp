// The user guide the Help command opens: every page it links to exists, every anchor it jumps to
// is there, and every picture says in words what it shows.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "forms/help/HelpCommands.h"

namespace orlo::test {

namespace {

// The folder comes from the ORLOTASK_TEST_SOURCE_DIR environment variable; when it is unset,
// qEnvironmentVariable gives an empty string and the path becomes the bare "/docs/help".
QString GuideFolder()
{
    return qEnvironmentVariable("ORLOTASK_TEST_SOURCE_DIR") + "/docs/help";
}

QString ReadPage(const QString& name)
{
    QFile file(QDir(GuideFolder()).filePath(name));
    // A page that cannot be opened reads as empty text, so the link check treats it the same as an
    // empty file: as a missing target.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Collects capture group 1 of every non-overlapping match, in text order; each pattern passed in
// must have at least one group.
QStringList Captures(const QString& text, const QString& pattern)
{
    QStringList found;
    auto matches = QRegularExpression(pattern).globalMatch(text);
    while (matches.hasNext())
        found.append(matches.next().captured(1));
    return found;
}

TEST(UserGuide, everyLinkOfEveryPageLeadsSomewhere)
{
    ASSERT_TRUE(QFile::exists(UserGuideFile(GuideFolder()))) << GuideFolder().toStdString();
    const QStringList pages = QDir(GuideFolder()).entryList({"*.html"}, QDir::Files);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        const QString text = ReadPage(page);
        EXPECT_TRUE(text.contains("<title>")) << page.toStdString();
        // For example, "tasks.html#filter" gives target "tasks.html" and anchor "filter", while
        // "#top" has an empty part before the '#' and so points at the current page with anchor
        // "top".
        for (const QString& href : Captures(text, "href=\"([^\"]*)\"")) {
            // The startsWith("http") check skips both http and https links.
            if (href.startsWith("http") || href.startsWith("mailto:"))
                continue;
            const QString target = href.section('#', 0, 0).isEmpty() ? page : href.section('#', 0, 0);
            const QString anchor = href.section('#', 1);
            const QString targetText = ReadPage(target);
            EXPECT_FALSE(targetText.isEmpty()) << page.toStdString() << " links to missing " << href.toStdString();
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(targetText.contains("id=\"" + anchor + "\""))
                    << page.toStdString() << " links to missing anchor " << href.toStdString();
            }
        }
        // Every img tag needs an alt text of at least 10 characters with no double quote inside
        // it.
        for (const QString& image : Captures(text, "(<img [^>]*>)"))
            EXPECT_TRUE(QRegularExpression("alt=\"[^\"]{10,}\"").match(image).hasMatch())
                << page.toStdString() << ": " << image.toStdString();
    }
}

TEST(UserGuide, everyPageIsReachableFromTheFirstPage)
{
    // Walks breadth-first from index.html; each page is queued once, because it is marked reached
    // before it is queued.
    QSet<QString> reached{"index.html"};
    QStringList pending{"index.html"};
    while (!pending.isEmpty()) {
        const QString page = pending.takeFirst();
        // The pattern is not anchored at the closing quote, so "tasks.html#x" still yields
        // "tasks.html"; names with digits, capitals or folders are not followed.
        for (const QString& href : Captures(ReadPage(page), "href=\"([a-z-]+\\.html)")) {
            if (!reached.contains(href)) {
                reached.insert(href);
                pending.append(href);
            }
        }
    }
    // Every .html file in the folder must have been reached by the walk.
    for (const QString& page : QDir(GuideFolder()).entryList({"*.html"}, QDir::Files))
        EXPECT_TRUE(reached.contains(page)) << page.toStdString();
}

} // namespace

} // namespace orlo::test
