// The file-history pop-up: long paths shown by their end, entries in history order, the chosen
// entry opening the full file name.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "forms/mainwindow/FileHistory.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo::test {

namespace {

// A path of exactly `length` characters ending in "tasks.otdb".
QString PathOfLength(qsizetype length)
{
    // Pads "/home/user" with letters that cycle by the current size until the tail fits; for
    // example, at size 10 the next letter is 'k'. 21 (10 + 11) is the shortest length it can
    // produce, and asking for less still gives 21 characters.
    const QString tail = QStringLiteral("/tasks.otdb");
    QString path = QStringLiteral("/home/user");
    while (path.size() + tail.size() < length)
        path += QLatin1Char('a' + static_cast<char>(path.size() % 26));
    return path + tail;
}

std::vector<QString> EntryTexts(const QMenu& menu)
{
    std::vector<QString> texts;
    for (const QAction* action : menu.actions())
        texts.push_back(action->text());
    return texts;
}

} // namespace

// The cases sit on both sides of the 45/46 boundary; a shortened path is "... " plus its last 46
// characters, 4 + 46 = 50 characters, so the file name at the end survives.
TEST(FileHistoryTest, shortenHistoryPath_keepsUpTo45CharactersAndShowsTheLast46OfLongerOnes)
{
    struct TCase {
        qsizetype Length;
        bool Shortened;
    };
    for (const TCase c :
         {TCase{21, false}, TCase{44, false}, TCase{45, false}, TCase{46, true}, TCase{50, true}, TCase{200, true}}) {
        SCOPED_TRACE(c.Length);
        const QString path = PathOfLength(c.Length);
        ASSERT_EQ(path.size(), c.Length);
        const QString shown = ShortenHistoryPath(path);
        if (c.Shortened) {
            EXPECT_EQ(shown, QStringLiteral("... ") + path.right(46));
            EXPECT_EQ(shown.size(), 50);
            EXPECT_TRUE(shown.endsWith(QStringLiteral("/tasks.otdb")));
        } else {
            EXPECT_EQ(shown, path);
        }
    }
    // An empty path stays empty instead of becoming "... ".
    EXPECT_EQ(ShortenHistoryPath({}), QString());
}

TEST(FileHistoryTest, fillFileHistoryMenu_oneEntryPerFileInOrderAndOpensTheFullName)
{
    const std::string longPath = PathOfLength(50).toStdString();
    // "R&D" checks that a literal '&' is doubled in the menu text, so Qt shows it instead of
    // reading it as an accelerator mark.
    const std::vector<std::string> history{"/data/R&D.otdb", longPath, "/data/old.otdb"};
    QMenu menu;
    std::vector<std::string> opened;
    FillFileHistoryMenu(menu, history, [&opened](const std::string& file) { opened.push_back(file); });

    const std::vector<QString> expected{QStringLiteral("/data/R&&D.otdb"),
                                        ShortenHistoryPath(QString::fromStdString(longPath)),
                                        QStringLiteral("/data/old.otdb")};
    EXPECT_EQ(EntryTexts(menu), expected);
    // The tooltip keeps the full path of an entry whose caption was shortened.
    EXPECT_EQ(menu.actions().at(1)->toolTip().toStdString(), longPath);

    // The entries are triggered out of order so the callback is shown to receive each entry's
    // full, unshortened name in trigger order.
    menu.actions().at(1)->trigger();
    menu.actions().at(0)->trigger();
    EXPECT_EQ(opened, (std::vector<std::string>{longPath, "/data/R&D.otdb"}));

    // Filled again: the old entries go.
    FillFileHistoryMenu(menu, {"/data/only.otdb"}, {});
    // Filling the menu again replaces the earlier entries instead of adding to them.
    EXPECT_EQ(EntryTexts(menu), std::vector<QString>{QStringLiteral("/data/only.otdb")});
}

// The bound menu rebuilds on aboutToShow, so a database name set after binding appears the next
// time the menu opens, with the newest name first.
TEST(FileHistoryTest, bindFileHistoryMenu_rebuildsFromTheOptionsEachTimeItOpens)
{
    TTMApplicationPropManager options;
    options.SetDatabaseName("/data/first.otdb");
    QMenu menu;
    BindFileHistoryMenu(menu, options, {});
    emit menu.aboutToShow();
    EXPECT_EQ(EntryTexts(menu), std::vector<QString>{QStringLiteral("/data/first.otdb")});

    options.SetDatabaseName("/data/second.otdb");
    emit menu.aboutToShow();
    EXPECT_EQ(EntryTexts(menu),
              (std::vector<QString>{QStringLiteral("/data/second.otdb"), QStringLiteral("/data/first.otdb")}));
}

} // namespace orlo::test
