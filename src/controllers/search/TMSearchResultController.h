#pragma once

#include <QDockWidget>
#include <QListWidget>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

#include "controllers/search/TaskSearch.h"
#include "model/tasks/ITaskEventListener.h"

namespace orlo {

class ITMTask;
class ITMTaskManager;
class ITMUserPrompt;
class TTMTaskViewController;

// "Find Task(s)": asks for a text and a scope, searches the task names (and on request the
// plain-text notes), lists the matching tasks in the "Search result" panel and opens a listed
// task in the task editor. A task about to be deleted leaves the results; so do all of them
// when the task list is cleared.
class TTMSearchResultController : public QObject, public ITaskEventListener {
    Q_OBJECT
public:
    explicit TTMSearchResultController(QObject* owner = nullptr);
    ~TTMSearchResultController() override;

    // Registers as the task manager's listener (and leaves the previous one).
    void SetTaskManager(ITMTaskManager* manager);
    void SetTaskView(TTMTaskViewController* view) { taskView_ = view; }
    // The result list box and its panel, both the main window's.
    void SetResultList(QListWidget* list);
    void SetPanel(QDockWidget* panel);
    QListWidget* ResultList() const { return List(); }

    // The find dialog: starts with the given parameters and returns the chosen ones; false
    // when cancelled.
    std::function<bool(TFindTaskParam& param)> ShowFindDialog;
    // Where "not found" is said.
    ITMUserPrompt* Prompt = nullptr;

    // The command.
    void FindTasks();
    bool CanFind() const;
    // The tasks in task-manager order that match, without touching the results.
    std::vector<ITMTask*> Search(const TFindTaskParam& param) const;
    // Runs the search and shows its results as the command does after the dialog.
    void ShowSearch(const TFindTaskParam& param);
    const std::vector<ITMTask*>& Results() const { return results_; }
    // Focuses the selected result's task in the grid and opens it in the task editor.
    void OpenSelected();

    // ITaskEventListener: only deletions concern the results.
    void TaskAdded(ITMTask*, int) override {}
    void TaskDeleted(int) override {}
    void TaskDeleting(ITMTask* task, int index) override;
    void TaskChanged(ITMTask*) override {}
    void TasksMoved(int, int) override {}
    void TasksCleared() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The list and the panel while they live. They are watched as plain objects: events reach
    // the filter while the list is being destroyed, when it is no QListWidget any more.
    QListWidget* List() const { return listAlive_ ? list_ : nullptr; }
    QDockWidget* Panel() const { return panelAlive_ ? panel_ : nullptr; }
    bool InScope(ITMTask& task, int index, std::int32_t scope) const;
    void FillList();

    ITMTaskManager* taskManager_ = nullptr;
    QPointer<TTMTaskViewController> taskView_;
    QListWidget* list_ = nullptr;
    QPointer<QObject> listAlive_;
    QDockWidget* panel_ = nullptr;
    QPointer<QObject> panelAlive_;
    std::vector<ITMTask*> results_; // not owned, in task-manager order
};

} // namespace orlo
