#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <map>

#include "forms/mainwindow/MainWindowTable.h"

class QAction;
class QMenu;
class QWidget;

namespace orlo {

class TCommandSet;

// The entries of menus, toolbars and context menus that are more than a command: boxes,
// sub-menus and the "Show Notes" button. Each is made once; a box shown in several places gets
// a widget of its own in each (QWidgetAction). The window supplies the sub-menus' contents.
class TMainBars : public QObject {
    Q_OBJECT
public:
    TMainBars(TCommandSet& commands, QWidget* window);

    // Fills a menu, toolbar, context menu or navigation group with the entries of a place.
    void Fill(QWidget& container, const TMainPlace& place);
    // The actions of a place in order; a separator is an action owned by `separatorOwner`.
    QList<QAction*> Actions(const TMainPlace& place, QObject* separatorOwner);

    // The action that stands for a non-command entry (a sub-menu's own action for sub-menus).
    QAction* Action(TMainWidget widget);
    // The sub-menu behind an entry, or null for boxes and buttons.
    QMenu* Submenu(TMainWidget widget);

    QAction& ShowNotes() const { return *showNotes_; }

private:
    QAction* Make(TMainWidget widget);
    QMenu* MakeMenu(const QString& name, const QString& caption);

    TCommandSet& commands_;
    QWidget* window_;
    QAction* showNotes_;
    std::map<TMainWidget, QAction*> actions_;
};

} // namespace orlo
