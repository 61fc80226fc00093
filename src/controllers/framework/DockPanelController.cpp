/*
 * Fills a menu with one check item per registered dock panel and keeps each item and its panel's
 * visibility in step both ways. The controller is a child of the menu, which is emptied on
 * construction so that it holds only panel items.
 */
#include "controllers/framework/DockPanelController.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>

namespace orlo {

TDockPanelController::TDockPanelController(QMainWindow& window, QMenu& menu)
    : QObject(&menu), window_(window), menu_(menu)
{
    menu_.clear();
}

TDockPanelController::~TDockPanelController() = default;

void TDockPanelController::Register(QDockWidget* panel)
{
    panels_.emplace_back(panel);
    // A panel without a parent is given the window, so it is destroyed together with it.
    if (!panel->parent())
        panel->setParent(&window_);
    auto* item = menu_.addAction(panel->windowTitle());
    item->setObjectName(panel->objectName() + "MenuItem");
    item->setCheckable(true);
    // The item's data is the panel's index in panels_, in registration order.
    item->setData(static_cast<int>(panels_.size()) - 1);
    item->setChecked(!panel->isHidden());
    connect(item, &QAction::toggled, panel, [panel](bool on) {
        // A panel already in the wanted state is left alone. Showing also raises the panel, which
        // brings it to the front of a tab group.
        if (panel->isVisible() == on)
            return;
        panel->setVisible(on);
        if (on)
            panel->raise();
    });
    // Follows the panel however it is shown or closed (its own close button, a tabbed sibling,
    // a restored layout).
    connect(panel, &QDockWidget::visibilityChanged, item, [panel, item](bool) {
        // The blocker stops setChecked from emitting toggled, which would otherwise call
        // setVisible back on the panel.
        const QSignalBlocker block(item);
        item->setChecked(!panel->isHidden());
    });
}

} // namespace orlo
