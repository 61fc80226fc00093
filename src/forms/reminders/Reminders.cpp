/*
 * Implements the reminder listener. The constructor hands the setup's editor and note callbacks to
 * the controller, routes the desktop notifier's actions to NotificationAction and registers with
 * the task manager; the destructor unregisters. Remind takes each fired task through its sound,
 * mail, notification and window listing, and RemindDone then sends the queued mail and shows the
 * window. InstallReminders makes the object a child of the owner, filters the owner's events and
 * schedules the first reminder check for after the event loop starts.
 */
#include "forms/reminders/Reminders.h"

#include <QDBusConnection>
#include <QEvent>
#include <QTimer>

#include "forms/reminders/TMReminderController.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMKernel.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "platform/DesktopNotifier.h"
#include "platform/SoundPlayer.h"

namespace orlo {
namespace {
// The notification's snooze action delays by ten minutes, given in days: 10 / 1440 ≈ 0.00694 of a
// day.
constexpr double TenMinutesInDays = 10.0 / 1440.0;
} // namespace

TReminders::TReminders(TReminderSetup setup, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), controller_(new TTMReminderController(setup_.Kernel, this)),
      notifier_(new TDesktopNotifier(bus, this))
{
    controller_->EditTask = setup_.EditTask;
    controller_->OfferNoteSave = setup_.OfferNoteSave;
    connect(notifier_, &TDesktopNotifier::ActionInvoked, this, &TReminders::NotificationAction);
    setup_.Kernel.GetTaskManager().SetReminderListener(this);
}

TReminders::~TReminders()
{
    ITMTaskManager& tasks = setup_.Kernel.GetTaskManager();
    // The listener is cleared only while it is still this object, so a listener set later by other
    // code is left in place.
    if (tasks.GetReminderListener() == this)
        tasks.SetReminderListener(nullptr);
}

std::string TReminders::MailSubject(ITMTask& task)
{
    const ITMCategory* category = task.GetCategory();
    // A task with no category gives an empty category part, so the subject starts "Reminder: \"
    // followed by the task name.
    return "Reminder: " + (category != nullptr ? category->GetName() : std::string()) + "\\" + task.GetName() +
           " (Due on: " + task.GetDueDateText() + ")";
}

void TReminders::Remind(ITMTask* task)
{
    if (task == nullptr)
        return;
    // Each step on its own: a failing sound or mail never keeps the task from the window.
    if (!task->GetReminderSoundFile().empty()) {
        // The setup's PlaySound is used when given; without it the file is played in the
        // background.
        if (setup_.PlaySound)
            setup_.PlaySound(task->GetReminderSoundFile());
        else
            PlaySoundInBackground(QString::fromStdString(task->GetReminderSoundFile()));
    }
    if (setup_.QueueMail && !task->GetReminderEMail().empty())
        setup_.QueueMail(task->GetReminderEMail(), MailSubject(*task), task->GetNote().ToStrings());
    // When no ShowNotifications callback is given, the notification is always shown.
    if (!setup_.ShowNotifications || setup_.ShowNotifications()) {
        const std::string due = task->GetDueDateText();
        QString body = QString::fromStdString(task->GetName());
        if (!due.empty())
            body += QLatin1Char('\n') + tr("Due on: %1").arg(QString::fromStdString(due));
        // The task's identity text is the notification id, and NotificationAction gets it back to
        // find the task.
        notifier_->Notify(QString::fromStdString(task->GetIDString()), tr("Reminder"), body);
    }
    if (task->GetReminderShowMessage())
        controller_->Add(task);
}

void TReminders::RemindDone()
{
    if (setup_.SendQueuedMail)
        setup_.SendQueuedMail();
    controller_->Show();
}

void TReminders::NotificationAction(const QString& id, const QString& action)
{
    // Any action name other than these two is ignored.
    if (action == QLatin1String(TDesktopNotifier::DoneAction))
        controller_->Check(id);
    else if (action == QLatin1String(TDesktopNotifier::SnoozeAction))
        controller_->SnoozeIn(id, TenMinutesInDays);
}

bool TReminders::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == parent())
        controller_->BringToFront();
    return QObject::eventFilter(watched, event);
}

TReminders& InstallReminders(QObject& owner, TReminderSetup setup)
{
    // The kernel reference is taken before setup is moved into the new object, for use in the
    // deferred check.
    ITMKernel& kernel = setup.Kernel;
    // As a child of owner, the reminders object is deleted with it.
    auto* reminders = new TReminders(std::move(setup), QDBusConnection::sessionBus(), &owner);
    owner.installEventFilter(reminders);
    // Once the run loop has started: the windows are in place when the first ones fire.
    QTimer::singleShot(0, reminders, [&kernel] {
        // When no kernel file is open, the first check is skipped.
        if (kernel.IsOpen())
            kernel.GetTaskManager().CheckReminders();
    });
    return *reminders;
}

} // namespace orlo
