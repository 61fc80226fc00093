/*
 * Runs a text search over the task manager's tasks and shows the matches in a list panel. Search
 * filters tasks by scope and matches the text against each name, and optionally against its note
 * lines. The found tasks are kept in results_, and FillList copies their names into the list in
 * the same order, so a row number is also an index into results_. Enter or a double-click focuses
 * the chosen task in the task view and opens it. As a task listener, the controller drops deleted
 * tasks and clears everything when the tasks are cleared.
 */
#include "controllers/search/TMSearchResultController.h"

#include <QDockWidget>
#include <QKeyEvent>
#include <QListWidget>
#include <QStringList>

#include <algorithm>

#include "controllers/taskview/TMTaskViewController.h"
#include "model/core/TMServices.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "widgets/datagrid/DataGridView.h"

namespace orlo {

TTMSearchResultController::TTMSearchResultController(QObject* owner) : QObject(owner) {}

TTMSearchResultController::~TTMSearchResultController()
{
    SetTaskManager(nullptr);
}

void TTMSearchResultController::SetTaskManager(ITMTaskManager* manager)
{
    if (manager == taskManager_)
        return;
    if (taskManager_)
        taskManager_->RemoveListener(this);
    // Results are dropped and the list emptied before the manager changes, so no row keeps a task
    // of the previous manager; passing the same manager again changes nothing.
    results_.clear();
    FillList();
    taskManager_ = manager;
    if (taskManager_)
        taskManager_->AddListener(this);
}

void TTMSearchResultController::SetResultList(QListWidget* list)
{
    // A list set earlier loses this object's filter and connections, so its keys and double-clicks
    // stop opening tasks.
    if (QListWidget* old = List()) {
        old->removeEventFilter(this);
        disconnect(old, nullptr, this, nullptr);
    }
    list_ = list;
    listAlive_ = list;
    if (!list_)
        return;
    list_->installEventFilter(this);
    // Every row is one line of text: the list need not measure tens of thousands of them.
    list_->setUniformItemSizes(true);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    FillList();
}

void TTMSearchResultController::SetPanel(QDockWidget* panel)
{
    panel_ = panel;
    panelAlive_ = panel;
}

bool TTMSearchResultController::CanFind() const
{
    // A task view alone is enough, even with no tasks; without a view, finding needs at least one
    // task.
    return taskView_ || (taskManager_ && taskManager_->GetCount() > 0);
}

bool TTMSearchResultController::InScope(ITMTask& task, int index, std::int32_t scope) const
{
    switch (scope) {
    case TFindTaskParam::DoneTasks:
        return task.GetDone();
    case TFindTaskParam::UndoneTasks:
        return !task.GetDone();
    case TFindTaskParam::FilteredTasks: {
        // The rows the grid shows after all its filtering; the grid's rows are the task
        // manager's tasks in the same order.
        const DataGrid* grid = taskView_ ? taskView_->GetTaskGridView() : nullptr;
        return grid && grid->isSourceRowShown(index);
    }
    // Any other scope value takes every task.
    default:
        return true;
    }
}

std::vector<ITMTask*> TTMSearchResultController::Search(const TFindTaskParam& param) const
{
    std::vector<ITMTask*> found;
    if (!taskManager_)
        return found;
    const std::size_t count = taskManager_->GetCount();
    for (std::size_t i = 0; i < count; ++i) {
        ITMTask* task = taskManager_->GetTask(i);
        if (!task || !InScope(*task, static_cast<int>(i), param.Scope))
            continue;
        // The note is searched only when the name does not match and the search asks for notes;
        // each note line is tried on its own.
        bool match = ContainsIgnoringAsciiCase(task->GetName(), param.Text);
        if (!match && param.InNote) {
            const TTMLines& note = task->GetNote();
            match = std::any_of(note.begin(), note.end(), [&param](const std::string& line) {
                return ContainsIgnoringAsciiCase(line, param.Text);
            });
        }
        if (match)
            found.push_back(task);
    }
    return found;
}

void TTMSearchResultController::FindTasks()
{
    if (!taskView_ || !taskManager_)
        return;
    TFindTaskParam param;
    // The dialog opens with the focused task's name as the text to find.
    if (const ITMTask* focused = taskView_->GetFocusedTask())
        param.Text = focused->GetName();
    // Nothing is searched when no dialog is set or the dialog returns false.
    if (!ShowFindDialog || !ShowFindDialog(param))
        return;
    ShowSearch(param);
}

void TTMSearchResultController::ShowSearch(const TFindTaskParam& param)
{
    results_ = Search(param);
    FillList();
    // An empty result still empties the list, and the panel is not brought forward.
    if (results_.empty()) {
        if (Prompt)
            Prompt->Information("Search task for '" + param.Text + "' not found");
        return;
    }
    if (QDockWidget* panel = Panel()) {
        panel->show();
        panel->raise();
        if (panel->isFloating())
            panel->activateWindow();
    }
    if (QListWidget* list = List())
        list->setFocus();
}

void TTMSearchResultController::FillList()
{
    QListWidget* list = List();
    if (!list)
        return;
    list->clear();
    // One insertion for all rows: a common word finds tens of thousands of tasks.
    QStringList names;
    names.reserve(static_cast<qsizetype>(results_.size()));
    for (const ITMTask* task : results_)
        names.append(QString::fromStdString(task->GetName()));
    list->addItems(names);
    // The first row is made current, so Enter opens the first match at once.
    if (!results_.empty())
        list->setCurrentRow(0);
}

void TTMSearchResultController::OpenSelected()
{
    QListWidget* list = List();
    if (!list || !taskView_)
        return;
    const int row = list->currentRow();
    if (row < 0 || row >= static_cast<int>(results_.size()))
        return;
    ITMTask* task = results_[static_cast<std::size_t>(row)];
    // The task is focused in the grid first, then opened for editing when an edit handler is set;
    // otherwise the grid takes the input focus.
    taskView_->SetFocusedTask(task);
    if (taskView_->OnEditTask)
        taskView_->OnEditTask(task);
    else if (DataGrid* grid = taskView_->GetTaskGridView())
        grid->view()->setFocus();
}

void TTMSearchResultController::TaskDeleting(ITMTask* task, int)
{
    if (!task)
        return;
    // The deleted task is found by its ID. Its index in results_ is also its row, since FillList
    // adds names in results_ order. For example, with results A, B, C, deleting B erases index 1
    // and takes row 1, leaving A, C in both.
    const std::string id = task->GetIDString();
    const auto found = std::find_if(results_.begin(), results_.end(),
                                    [&id](const ITMTask* listed) { return listed->GetIDString() == id; });
    if (found == results_.end())
        return;
    const int row = static_cast<int>(found - results_.begin());
    results_.erase(found);
    // The row is removed only if the list actually has that many rows.
    if (QListWidget* list = List(); list && row < list->count())
        delete list->takeItem(row);
}

void TTMSearchResultController::TasksCleared()
{
    results_.clear();
    if (QListWidget* list = List())
        list->clear();
}

bool TTMSearchResultController::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the list currently set are handled; everything else passes on.
    if (watched == listAlive_.data() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelected();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // The panel goes; the key goes no further (it would close a floating panel's
            // window or reach the main window).
            if (QDockWidget* panel = Panel())
                panel->hide();
            // Escape is consumed even when no panel is set.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orlo
