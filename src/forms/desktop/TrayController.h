#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

namespace orlo {

class TCommandSet;
class TTMApplicationPropManager;

// The main window's icon in the desktop's notification area (tray) and the window's minimised
// and hidden states. With the "MinimizeToTray" option, minimising hides the window (by the
// Minimize command or by the window's own minimise button) and the tray icon brings it back;
// without it, minimising is the usual one.
//
// Where the desktop offers no tray, minimising to the tray minimises normally instead: a
// hidden window without a tray icon could not be reached again.
//
// The icon's menu shows "New Task", "Minimize", "Restore", "Help", "Home page..." and "Exit";
// all but "New Task" are the command set's own actions, so their captions and enabled states
// are the commands'. A click restores a window that is out of sight and minimises it
// otherwise; a double click restores.
class TTrayController : public QObject {
    Q_OBJECT
public:
    // `placementFile` is the main window's placement settings file, which also keeps how many
    // more times the "double click" balloon is shown ("Tray"/"HintCount"). The window, the
    // command set and the options must outlive the controller: make the window its parent.
    TTrayController(QMainWindow& window, TCommandSet& commands, const TTMApplicationPropManager& options,
                    std::string placementFile, QObject* parent = nullptr);
    ~TTrayController() override;

    static constexpr int BalloonMs = 10000;
    static constexpr std::int32_t DefaultHintCount = 5;
    static QString BalloonText();

    // Whether the desktop has a tray now (QSystemTrayIcon's answer unless replaced, e.g. by tests).
    std::function<bool()> IsTrayAvailable;
    // Shows the balloon (title, text) on the tray icon, with the information icon for
    // BalloonMs; replaced by tests.
    std::function<void(const QString& title, const QString& text)> ShowBalloon;
    // Brings the task list forward before "New Task" runs the Create Task command.
    std::function<void()> ActivateTaskLevel;

    // True when minimising hides the window to the tray: the option is on and a tray exists.
    bool MinimizesToTray() const;
    // The window is out of sight: hidden while minimising to the tray, else minimised (a
    // hidden window counts too, so that Restore can always bring it back).
    bool IsMinimizedOrHidden() const;

    // The Minimize command: hide to the tray, or minimise the window.
    void Minimize();
    // The Restore command: show the window again, not minimised, in front.
    void Restore();
    // The first showing of the window: shown, unless "MinimizeOnStartUp" asks for it to start
    // minimised (hidden in the tray when minimising to the tray); a start minimised shows the
    // balloon.
    void ShowAtStartUp();

    // Counts the balloon down in the placement file and shows it while the count stays above 0.
    void RunTrayHint();
    // Makes the tray icon visible when the desktop has a tray.
    void ShowIcon();

    QSystemTrayIcon& Icon() const { return *icon_; }
    QMenu& Menu() const { return *menu_; }
    // The menu's "New Task" entry (the other entries are the commands' actions).
    QAction& NewTaskEntry() const { return *newTask_; }

    // The tray icon's click rules, also called by tests.
    void Clicked();
    void DoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HideToTray();
    void BuildMenu();

    QMainWindow& window_;
    TCommandSet& commands_;
    const TTMApplicationPropManager& options_;
    std::string placementFile_;
    std::unique_ptr<QMenu> menu_; // a widget: no QObject parent here
    QSystemTrayIcon* icon_;
    QAction* newTask_ = nullptr;
};

} // namespace orlo
