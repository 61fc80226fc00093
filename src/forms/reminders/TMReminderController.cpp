/*
 * Keeps the list of reminded task identities in step with the reminder window's rows. The window's
 * signals reach this class through the connections made in the constructor. Each action finds its
 * task again by identity text, so a task that no longer exists simply does nothing. Snooze, Check
 * and Delete change the task inside an edit scope or update bracket, and Drop then removes the row
 * and the list entry and rejects the window once no rows are left.
 */
#include "forms/reminders/TMReminderController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "forms/reminders/FrmReminder.h"
#include "controllers/framework/DateConversion.h"
#include "model/core/TMKernel.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo {
namespace {

// An empty line list gives an empty string, which ShowTaskInfo uses to fall back from the RTF note
// to the plain note.
QString JoinLines(const TTMLines& lines)
{
    QStringList joined;
    joined.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        joined << QString::fromStdString(line);
    return joined.join(QLatin1Char('\n'));
}

} // namespace

TTMReminderController::TTMReminderController(ITMKernel& kernel, QObject* parent)
    : QObject(parent), kernel_(kernel), window_(std::make_unique<TFrmReminder>())
{
    TFrmReminder* window = window_.get();
    connect(window, &TFrmReminder::RowFocused, this, &TTMReminderController::ShowTaskInfo);
    connect(window, &TFrmReminder::SnoozeInRequested, this, &TTMReminderController::SnoozeIn);
    connect(window, &TFrmReminder::SnoozeAtRequested, this,
            [this](const QString& id, const QDateTime& moment) { SnoozeAt(id, FromQDateTime(moment)); });
    connect(window, &TFrmReminder::CheckRequested, this, &TTMReminderController::Check);
    connect(window, &TFrmReminder::DeleteRequested, this, &TTMReminderController::Delete);
    connect(window, &TFrmReminder::EditRequested, this, &TTMReminderController::Edit);
    connect(window, &TFrmReminder::WindowClosed, this, &TTMReminderController::Clear);
    // Starts with an empty list and a window reset to the clock's current time.
    Clear();
}

TTMReminderController::~TTMReminderController() = default;

int TTMReminderController::IndexOf(const QString& id) const
{
    // Linear, case-insensitive search: "ab12" matches a listed "AB12".
    for (int i = 0; i < ids_.size(); ++i)
        if (ids_[i].compare(id, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ITMTask* TTMReminderController::Find(const QString& id) const
{
    // An empty id or a closed kernel finds nothing, and the task manager is not touched.
    if (id.isEmpty() || !kernel_.IsOpen())
        return nullptr;
    ITMTaskManager& tasks = kernel_.GetTaskManager();
    // An exact lookup comes first; the case-insensitive scan below runs only when it fails.
    if (ITMTask* task = tasks.FindByID(id.toStdString()))
        return task;
    // Identity texts are compared without letter case.
    for (std::size_t i = 0; i < tasks.GetCount(); ++i) {
        ITMTask* task = tasks.GetTask(i);
        if (QString::fromStdString(task->GetIDString()).compare(id, Qt::CaseInsensitive) == 0)
            return task;
    }
    return nullptr;
}

void TTMReminderController::Add(ITMTask* task)
{
    if (task == nullptr)
        return;
    const QString id = QString::fromStdString(task->GetIDString());
    // A task that fires again while it is still listed is not added a second time.
    if (IndexOf(id) >= 0)
        return;
    ids_ << id;
    window_->AddRow(id, QString::fromStdString(task->GetName()));
}

void TTMReminderController::Show()
{
    // When nothing is listed, or the window is already shown, nothing happens, so a visible window
    // keeps its position.
    if (ids_.isEmpty() || window_->isVisible())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window on the available area of the primary screen.
        window_->move(area.center() - window_->rect().center());
    }
    window_->show();
    BringToFront();
}

void TTMReminderController::BringToFront()
{
    if (!window_->isVisible())
        return;
    // A timeout of 0 keeps the alert going until the window is activated.
    QApplication::alert(window_.get(), 0);
    window_->raise();
    window_->activateWindow();
}

void TTMReminderController::Clear()
{
    ids_.clear();
    window_->Reset(ToQDateTime(kernel_.GetServices().Clock.Now()));
}

ITMTask* TTMReminderController::Task(int index) const
{
    return index >= 0 && index < ids_.size() ? Find(ids_[index]) : nullptr;
}

void TTMReminderController::Drop(const QString& id)
{
    // The row goes first, then the list entry; both are matched without letter case.
    window_->RemoveRow(id);
    const int index = IndexOf(id);
    if (index >= 0)
        ids_.removeAt(index);
    if (window_->RowCount() == 0 && window_->isVisible())
        window_->reject(); // hides it and clears the list
}

void TTMReminderController::ShowTaskInfo(const QString& id)
{
    ITMTask* task = Find(id);
    if (task == nullptr) {
        window_->ShowTaskInfo(QString(), QString());
        return;
    }
    // The due date is shown in the system locale's short format, or left empty when the task has
    // none.
    const QString due = task->GetHasDueDate()
                            ? QLocale::system().toString(ToQDateTime(task->GetDueDate()), QLocale::ShortFormat)
                            : QString();
    const QString rich = JoinLines(task->GetNoteRTF());
    window_->ShowTaskInfo(due, rich.isEmpty() ? JoinLines(task->GetNote()) : rich);
}

void TTMReminderController::SnoozeIn(const QString& id, double days)
{
    // Zero or negative intervals do nothing; with a positive value, days = 0.5 moves the alarm
    // twelve hours past now.
    if (days <= 0)
        return;
    Snooze(id, kernel_.GetServices().Clock.Now() + days);
}

void TTMReminderController::SnoozeAt(const QString& id, TDateTime moment)
{
    // A moment that is not in the future is ignored without a word.
    if (moment <= kernel_.GetServices().Clock.Now())
        return;
    Snooze(id, moment);
}

void TTMReminderController::Snooze(const QString& id, TDateTime moment)
{
    ITMTask* task = Find(id);
    if (task == nullptr)
        return;
    {
        TTMEditScope edit(kernel_, "Snooze the reminder of '" + task->GetName() + "'");
        // Re-enables the reminder so that the new alarm time fires even if the reminder had been
        // turned off.
        task->SetReminderEnabled(true);
        task->SetAlarmTime(moment);
        // Drop runs inside the edit scope, before the change is announced.
        Drop(id);
        kernel_.GetTaskManager().NotifyChanged(task);
    }
}

void TTMReminderController::Check(const QString& id)
{
    // Any pending note panel change is offered first, before the task is looked up.
    if (OfferNoteSave)
        OfferNoteSave();
    ITMTask* task = Find(id);
    if (task == nullptr)
        return;
    {
        const TTMEditScope edit(kernel_, "Tick '" + task->GetName() + "' done");
        // The row is removed before the task is marked done and observers are notified.
        Drop(id);
        task->SetDone(true);
        kernel_.GetTaskManager().NotifyChanged(task);
    }
}

void TTMReminderController::Delete(const QString& id)
{
    if (OfferNoteSave)
        OfferNoteSave();
    // This check comes before the bracket opens, so a missing task opens no bracket.
    if (Find(id) == nullptr)
        return;
    bool deleted = false;
    {
        const TTMUpdateBracket bracket(kernel_);
        ITMTaskManager& tasks = kernel_.GetTaskManager();
        // The task is found again inside the bracket, and its exact identity text gives the
        // manager's index.
        const int index = tasks.IndexOf(Find(id)->GetIDString());
        deleted = index >= 0 && tasks.DeleteTask(index, true);
    }
    // The row stays when the task has no index or the delete fails.
    if (deleted)
        Drop(id);
}

void TTMReminderController::Edit(const QString& id)
{
    if (OfferNoteSave)
        OfferNoteSave();
    ITMTask* task = Find(id);
    if (task == nullptr || !EditTask)
        return;
    EditTask(task);
    // The info panel is refreshed only when the edited task is still in the focused row.
    if (window_->FocusedId().compare(id, Qt::CaseInsensitive) == 0)
        ShowTaskInfo(id);
}

} // namespace orlo
