/*
 * Builds the navigation panel as a QToolBox with one page per navigation group, each page a column
 * of flat tool buttons. Each button takes an action that TMainBars returns for the group as its
 * default action, so it shows and follows that action's text, icon and enabling.
 */
#include "forms/mainwindow/NavigationBar.h"

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/mainwindow/MainBars.h"
#include "forms/mainwindow/MainWindowTable.h"

namespace orlo {

TNavigationBar::TNavigationBar(TMainBars& bars, QWidget* parent) : QToolBox(parent)
{
    setObjectName("dxOutlookBar");
    setAccessibleName(tr("Navigation Bar"));
    for (const TMainPlace& group : NavigationGroups()) {
        auto* page = new QWidget(this);
        page->setObjectName(group.Name);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
        // One button per action of the group.
        for (QAction* action : bars.Actions(group, page)) {
            auto* button = new QToolButton(page);
            button->setDefaultAction(action);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setAutoRaise(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            button->setAccessibleName(action->text());
            layout->addWidget(button);
        }
        // The stretch keeps the buttons packed at the top of the page instead of spread over its
        // height.
        layout->addStretch();
        // The caption is translated here, at run time, because the table holds untranslated
        // strings.
        addItem(page, tr(group.Caption));
    }
}

} // namespace orlo
