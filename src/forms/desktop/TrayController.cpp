/*
 * Owns a tray icon and its context menu for one main window, and watches the window's state
 * changes through an event filter. Minimize, Restore and the click handlers decide between hiding
 * to the tray and minimising normally, based on MinimizesToTray, which combines the option with
 * tray availability. RunTrayHint counts down a number kept in the placement file and shows the
 * balloon while that number stays positive. The constructor installs real defaults for
 * IsTrayAvailable and ShowBalloon, which callers may replace afterwards.
 */
#include "forms/desktop/TrayController.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>

#include "controllers/framework/CommandSet.h"
#include "forms/desktop/ProgramIcon.h"
#include "model/core/TMProduct.h"
#include "settings/CfgSet.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo {

TTrayController::TTrayController(QMainWindow& window, TCommandSet& commands, const TTMApplicationPropManager& options,
                                 std::string placementFile, QObject* parent)
    : QObject(parent), window_(window), commands_(commands), options_(options),
      placementFile_(std::move(placementFile)), menu_(std::make_unique<QMenu>()), icon_(new QSystemTrayIcon(this))
{
    IsTrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    ShowBalloon = [this](const QString& title, const QString& text) {
        icon_->showMessage(title, text, QSystemTrayIcon::Information, BalloonMs);
    };

    const QIcon appIcon = QApplication::windowIcon();
    // The program's own icon is the fallback when the application has no window icon.
    icon_->setIcon(appIcon.isNull() ? ProgramIcon() : appIcon);
    icon_->setToolTip(QApplication::applicationDisplayName());
    BuildMenu();
    icon_->setContextMenu(menu_.get());
    // A single click (Trigger) goes to Clicked and a double click goes to DoubleClicked. Other
    // reasons, such as a context-menu request, are ignored here.
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Clicked();
        else if (reason == QSystemTrayIcon::DoubleClick)
            DoubleClicked();
    });
    // The window's own minimise button hides it to the tray as well.
    window_.installEventFilter(this);
}

TTrayController::~TTrayController()
{
    // The icon still points at the menu. Members such as menu_ are destroyed before the QObject
    // base deletes the icon, so the icon must let go of the menu first.
    window_.removeEventFilter(this);
    icon_->setContextMenu(nullptr);
}

QString TTrayController::BalloonText()
{
    return QStringLiteral("Double Click on this icon to Restore");
}

void TTrayController::BuildMenu()
{
    menu_->setObjectName(QStringLiteral("PopupMenuTray"));
    menu_->setAccessibleName(QApplication::applicationDisplayName());
    // "New Task" is its own action rather than the command's action, so it can switch to the task
    // list before triggering the command.
    newTask_ = menu_->addAction(QStringLiteral("New Task"));
    newTask_->setObjectName(QStringLiteral("TrayNewTask"));
    QAction* createTask = commands_.Action(TCommand::NewTask);
    newTask_->setEnabled(createTask->isEnabled());
    connect(createTask, &QAction::changed, newTask_,
            [this, createTask] { newTask_->setEnabled(createTask->isEnabled()); });
    connect(newTask_, &QAction::triggered, this, [this, createTask] {
        if (ActivateTaskLevel)
            ActivateTaskLevel();
        createTask->trigger();
    });
    menu_->addSeparator();
    menu_->addAction(commands_.Action(TCommand::Minimize));
    menu_->addAction(commands_.Action(TCommand::Restore));
    menu_->addSeparator();
    menu_->addAction(commands_.Action(TCommand::Help));
    menu_->addAction(commands_.Action(TCommand::WebPage));
    menu_->addSeparator();
    menu_->addAction(commands_.Action(TCommand::Exit));
    // The menu opens from the tray while the window may be hidden: take the commands' states
    // now rather than from the last idle moment.
    connect(menu_.get(), &QMenu::aboutToShow, &commands_, [this] { commands_.UpdateAll(); });
}

bool TTrayController::MinimizesToTray() const
{
    // A null IsTrayAvailable counts as "no tray".
    return options_.GetMinimizeToTray() && IsTrayAvailable && IsTrayAvailable();
}

bool TTrayController::IsMinimizedOrHidden() const
{
    // When minimising to the tray, only a hidden window is out of sight. A minimised but visible
    // window counts as in sight, so Clicked calls Minimize, which hides it to the tray.
    if (MinimizesToTray())
        return !window_.isVisible();
    return window_.isMinimized() || !window_.isVisible();
}

void TTrayController::ShowIcon()
{
    if (IsTrayAvailable && IsTrayAvailable())
        icon_->show();
}

void TTrayController::Minimize()
{
    // Hiding to the tray happens only for a visible window, and normal minimising happens only
    // when the window is not minimised already.
    if (MinimizesToTray()) {
        if (window_.isVisible())
            HideToTray();
    } else if (!window_.isMinimized()) {
        window_.showMinimized();
    }
}

void TTrayController::HideToTray()
{
    ShowIcon();
    window_.hide();
    RunTrayHint();
}

void TTrayController::Restore()
{
    const Qt::WindowStates state = window_.windowState();
    // Only the minimised flag is cleared, so a window that was maximised before minimising comes
    // back maximised.
    if (state & Qt::WindowMinimized)
        window_.setWindowState(state & ~Qt::WindowMinimized);
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void TTrayController::ShowAtStartUp()
{
    ShowIcon();
    if (!options_.GetMinimizeOnStartUp()) {
        Restore();
        return;
    }
    // When minimising to the tray, the window is simply never shown, and the tray icon above is
    // its only way back.
    if (!MinimizesToTray())
        window_.showMinimized();
    // Without a tray there is no icon to carry the balloon, so the hint is skipped.
    if (IsTrayAvailable && IsTrayAvailable())
        RunTrayHint();
}

void TTrayController::RunTrayHint()
{
    TSettings placement(placementFile_);
    std::int32_t count = DefaultHintCount;
    placement.Read("Tray", "HintCount", count, DefaultHintCount);
    // The count is lowered before it is checked. From the default of 5, the balloon shows at 4, 3,
    // 2 and 1, which makes four showings; a stored negative value is clamped to 0.
    count = std::max<std::int32_t>(count - 1, 0);
    placement.Write("Tray", "HintCount", count);
    // A placement file that cannot be written only means the balloon may show again.
    (void)placement.Save();
    if (count > 0 && ShowBalloon)
        ShowBalloon(QString::fromLatin1(ProductName), BalloonText());
}

void TTrayController::Clicked()
{
    // The choice depends on IsMinimizedOrHidden, so it follows the same tray rule as the Minimize
    // command.
    if (IsMinimizedOrHidden())
        Restore();
    else
        Minimize();
}

void TTrayController::DoubleClicked()
{
    Restore();
}

bool TTrayController::eventFilter(QObject* watched, QEvent* event)
{
    // Only minimising the watched window while the tray option is in force is handled here.
    if (watched == &window_ && event->type() == QEvent::WindowStateChange && window_.isMinimized() &&
        MinimizesToTray()) {
        // Hiding from inside the state change confuses some window managers: hide once the
        // change is done, if the window is still minimised then.
        QTimer::singleShot(0, this, [this] {
            // The visible check keeps a window that was already hidden, for example by the
            // Minimize command, from being hidden to the tray a second time.
            if (window_.isMinimized() && window_.isVisible() && MinimizesToTray())
                HideToTray();
        });
    }
    // The event is never consumed, so the window still handles its own state change.
    return QObject::eventFilter(watched, event);
}

} // namespace orlo
