#pragma once

#include <QDockWidget>
#include <QObject>
#include <QPointer>

#include <vector>

class QMainWindow;
class QMenu;

namespace orlo {

// The "Panels" menu: a check item per dock panel, in registration order, checked while the
// panel is shown. Checking shows the panel (docked where it was), unchecking hides it; closing
// a panel with its own button clears its item.
class TDockPanelController : public QObject {
    Q_OBJECT
public:
    TDockPanelController(QMainWindow& window, QMenu& menu);
    ~TDockPanelController() override;

    void Register(QDockWidget* panel);
    const std::vector<QPointer<QDockWidget>>& Panels() const { return panels_; }

private:
    QMainWindow& window_;
    QMenu& menu_;
    std::vector<QPointer<QDockWidget>> panels_;
};

} // namespace orlo
