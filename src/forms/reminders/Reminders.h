#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

#include "model/tasks/IReminderListener.h"

class QDBusConnection;

namespace orlo {

class ITMKernel;
class ITMTask;
class TDesktopNotifier;
class TTMReminderController;

// What firing reminders reaches in the program.
struct TReminderSetup {
    ITMKernel& Kernel;
    // The mail queue: one message queued per fired task with addresses, all sent after the pass.
    std::function<void(const std::string& recipients, const std::string& subject,
                       const std::vector<std::string>& lines)>
        QueueMail;
    std::function<void()> SendQueuedMail;
    std::function<bool()> ShowNotifications; // none: always shown
    std::function<void(ITMTask*)> EditTask; // the task editor
    std::function<void()> OfferNoteSave; // a pending change of the note panel
    std::function<void(const std::string&)> PlaySound; // none: played in the background
};

// The program's reminder listener: for each fired task it plays the task's sound, queues its
// e-mail, shows a desktop notification and lists the task in the reminder window; when the
// check pass is done it sends the queued mail and shows the window. A task whose "Show message
// box" is off gets its sound, mail and notification but stays out of the window.
class TReminders : public QObject, public IReminderListener {
    Q_OBJECT
public:
    // Registers itself as the task manager's reminder listener.
    TReminders(TReminderSetup setup, const QDBusConnection& bus, QObject* parent = nullptr);
    ~TReminders() override;

    void RemindDone() override;
    void Remind(ITMTask* task) override;

    // "Reminder: <category>\<name> (Due on: <due date text>)"
    static std::string MailSubject(ITMTask& task);

    TTMReminderController& Controller() const { return *controller_; }
    TDesktopNotifier& Notifier() const { return *notifier_; }
    // A notification's action for the task of identity text `id`.
    void NotificationAction(const QString& id, const QString& action);

protected:
    // The main window coming into sight brings a shown reminder window along.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TReminderSetup setup_;
    TTMReminderController* controller_;
    TDesktopNotifier* notifier_;
};

// Installs the reminders for the program's run, as a child of `owner`, and fires at once the
// reminders whose moment passed while the program was not running.
TReminders& InstallReminders(QObject& owner, TReminderSetup setup);

} // namespace orlo
