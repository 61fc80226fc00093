#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "model/core/TMServices.h"

namespace orlo {

class ITMKernel;
class ITMTask;
class TFrmReminder;

// The reminded tasks and the reminder window. Tasks are listed in the order they fired, each
// once (identity text compared without letter case); they are kept by identity, so a task
// deleted elsewhere simply is not found any more. The window's actions act on the task of the
// focused row, inside the facade's update bracket where the task changes.
class TTMReminderController : public QObject {
    Q_OBJECT
public:
    explicit TTMReminderController(ITMKernel& kernel, QObject* parent = nullptr);
    ~TTMReminderController() override;

    // Offered before Check, Delete and Edit: a pending change of the note panel.
    std::function<void()> OfferNoteSave;
    // Opens the task in the task editor.
    std::function<void(ITMTask*)> EditTask;

    void Add(ITMTask* task);
    // Shows the window (not modal) when tasks are listed and it is hidden.
    void Show();
    void BringToFront();
    // Empties the list and resets the window.
    void Clear();
    int Count() const { return static_cast<int>(ids_.size()); }
    // The listed task at `index`; none out of range or when the task is gone.
    ITMTask* Task(int index) const;
    TFrmReminder& Window() const { return *window_; }

    // The window's actions, also used by a notification's buttons (by identity text).
    void SnoozeIn(const QString& id, double days);
    void SnoozeAt(const QString& id, TDateTime moment);
    void Check(const QString& id);
    void Delete(const QString& id);
    void Edit(const QString& id);

private:
    ITMTask* Find(const QString& id) const;
    int IndexOf(const QString& id) const;
    // The row and the list entry go; the window closes when nothing is left.
    void Drop(const QString& id);
    void ShowTaskInfo(const QString& id);
    void Snooze(const QString& id, TDateTime moment);

    ITMKernel& kernel_;
    QStringList ids_;
    std::unique_ptr<TFrmReminder> window_;
};

} // namespace orlo
