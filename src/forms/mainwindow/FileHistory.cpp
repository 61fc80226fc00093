/*
 * Presents the database file history as a menu: paths are shortened for display, and each entry
 * calls back with its full file name. BindFileHistoryMenu rebuilds the menu from the options each
 * time it is about to show, so it always lists the current history.
 */
#include "forms/mainwindow/FileHistory.h"

#include <QAction>
#include <QMenu>

#include "settings/TMApplicationPropManager.h"

namespace orlo {

namespace {
constexpr qsizetype LongestWholePath = 45;
constexpr qsizetype ShownTail = 46;
} // namespace

QString ShortenHistoryPath(const QString& path)
{
    // A 45-character path stays whole; a 46-character one becomes "... " plus all of its 46
    // characters.
    if (path.size() <= LongestWholePath)
        return path;
    return QStringLiteral("... ") + path.right(ShownTail);
}

void FillFileHistoryMenu(QMenu& menu, const std::vector<std::string>& history, const TOpenHistoryFile& open)
{
    menu.clear();
    for (const std::string& file : history) {
        const QString path = QString::fromStdString(file);
        QString caption = ShortenHistoryPath(path);
        // Doubling "&" keeps a path such as "R&D" from being shown as "RD" with an underlined D.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = menu.addAction(caption);
        entry->setToolTip(path);
        entry->setStatusTip(path);
        // The entry captures its own copy of the full name, not the shortened caption; an empty
        // callback makes the entry do nothing.
        QObject::connect(entry, &QAction::triggered, &menu, [open, file] {
            if (open)
                open(file);
        });
    }
}

void BindFileHistoryMenu(QMenu& menu, const TTMApplicationPropManager& options, TOpenHistoryFile open)
{
    // The menu and options are captured by reference, so both must outlive the connection; the
    // callback is moved into the lambda.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &options, open = std::move(open)] {
        FillFileHistoryMenu(menu, options.GetFileHistory(), open);
    });
}

} // namespace orlo
