/*
 * Ties the task grid to the task manager. The controller owns a TTMTaskDataSource, binds it to
 * whichever DataGrid it is given, and listens to the task and category managers, passing each
 * row-level notice to the data source or falling back to a full reload. An update bracket is
 * framed by DoBeginUpdate and DoEndUpdate. DoBeginUpdate records the focus, a fallback row, the
 * selection and the anchor by task identity and holds painting. Notices inside the bracket are
 * counted, and once too many arrive or one is refused, a rebuild is flagged. DoEndUpdate reloads
 * if needed and then restores focus and selection by identity.
 */
#include "controllers/taskview/TMTaskViewController.h"

#include <QItemSelectionModel>

#include <algorithm>

#include "controllers/taskview/ITaskFocusListener.h"
#include "controllers/taskview/TaskColumnFilters.h"
#include "model/core/TMEventManager.h"
#include "model/filters/ITMFilter.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {

TTMTaskViewController::TTMTaskViewController(QObject* owner, ITMKernel& facade)
    : TTMBaseCtrl(owner), taskManager_(facade.GetTaskManager())
{
    // Inside a bracket the bracket's end rebuilds the rows: a second rebuild would double what
    // a filter change costs on a large list.
    RegisterEventHandler(FilterChanged, [this] { RebuildLater(); });
    SetFacade(&facade);
    dataSource_ = new TTMTaskDataSource(taskManager_, this);
    // Queued: the grid is still inside its click or key handling when the edit arrives.
    connect(dataSource_, &TTMTaskDataSource::DoneEdited, this, &TTMTaskViewController::DoneEditedInGrid,
            Qt::QueuedConnection);
    // Both registrations are undone in the destructor, which reaches the category manager through
    // the task manager's kernel rather than the facade.
    taskManager_.AddListener(this);
    facade.GetCategoryManager().AddListener(this);
    RegisterCommands();
}

// Grid connections are cut first, so a focus change emitted during teardown no longer reaches
// FocusedRecordChanged.
TTMTaskViewController::~TTMTaskViewController()
{
    for (auto& connection : gridConnections_)
        disconnect(connection);
    taskManager_.RemoveListener(this);
    taskManager_.GetKernel().GetCategoryManager().RemoveListener(this);
    // The facade outlives its controllers; it must not call a destroyed participant.
    SetFacade(nullptr);
}

void TTMTaskViewController::RegisterCommands()
{
    // rule turns a predicate into the action's update callback, re-evaluating it each time the
    // action is checked; run wraps an operation and ignores the action argument.
    auto rule = [](std::function<bool()> enabled) {
        return [enabled = std::move(enabled)](QAction* action) { action->setEnabled(enabled()); };
    };
    auto run = [](std::function<void()> operation) {
        return [operation = std::move(operation)](QAction*) { operation(); };
    };
    TActionPropertiesHelper& actions = GetActions();
    actions.RegisterAction(CmdNewTask, rule([this] { return CanNewTask(); }), run([this] { NewTask(); }));
    actions.RegisterAction(CmdEditTask, rule([this] { return CanEditTask(); }), run([this] { EditTask(); }));
    actions.RegisterAction(CmdDeleteTasks, rule([this] { return CanDeleteTasks(); }), run([this] { DeleteTasks(); }));
    actions.RegisterAction(CmdMoveUp, rule([this] { return CanMoveUp(); }), run([this] { MoveUp(); }));
    actions.RegisterAction(CmdMoveDown, rule([this] { return CanMoveDown(); }), run([this] { MoveDown(); }));
    actions.RegisterAction(CmdPriorityUp, rule([this] { return CanPriorityUp(); }), run([this] { PriorityUp(); }));
    actions.RegisterAction(CmdPriorityDown, rule([this] { return CanPriorityDown(); }),
                           run([this] { PriorityDown(); }));
    actions.RegisterAction(CmdClearSorting, rule([this] { return IsTaskViewActive(); }),
                           run([this] { ClearSorting(); }));
    // The date comes from the window's date box, which executes SetDueDateForSelected itself.
    actions.RegisterAction(CmdSetDueDate, rule([this] { return CanSetDueDate(); }), nullptr);
    actions.RegisterAction(ActionDuplicateTask, rule([this] { return CanDuplicateTask(); }),
                           run([this] { DuplicateTask(); }));
    actions.RegisterAction(ActionCopyTasks, rule([this] { return CanCopyTasks(); }), run([this] { CopyTasks(); }));
    actions.RegisterAction(ActionPasteTasks, rule([this] { return CanPasteTasks(); }), run([this] { PasteTasks(); }));
}

// This only ever clears enabled and never sets it, so it acts as a veto on top of each action's
// own rule.
void TTMTaskViewController::CheckActionsEnabled(bool& enabled)
{
    // Every task command needs an open database.
    if (!GetFacade() || !GetFacade()->IsOpen())
        enabled = false;
}

// --- The grid ------------------------------------------------------------------------------

void TTMTaskViewController::SetTaskGridView(DataGrid* grid)
{
    // Binding the same grid again is a no-op, so the model is not reset and the connections are
    // not duplicated.
    if (grid == grid_)
        return;
    for (auto& connection : gridConnections_)
        disconnect(connection);
    gridConnections_.clear();
    grid_ = grid;
    // With a null grid the controller stays unbound: IsTaskViewActive turns false and the rules
    // disable the grid commands.
    if (!grid_)
        return;
    grid_->setModel(dataSource_);
    // The manager index of an identity doubles as the data source record, since records follow
    // model order.
    grid_->setKeyLookup([this](const QString& key) { return taskManager_.IndexOf(key.toStdString()); });
    grid_->setRecordFilter([this](int record) { return FilterRecord(record); });
    grid_->setFilterHandler(this);
    gridConnections_.push_back(
        connect(grid_, &DataGrid::focusedRowChanged, this, &TTMTaskViewController::FocusedRecordChanged));
}

// A record passes unless the filter manager's work item sets accept to false; records outside the
// data source, or with no facade, are hidden.
bool TTMTaskViewController::FilterRecord(int record) const
{
    const ITMTask* task = dataSource_->TaskAt(record);
    if (!task || !GetFacade())
        return false;
    bool accept = true;
    if (ITMFilterItem* filter = GetFacade()->GetFilterManager().WorkItem())
        filter->FilterRecord(task, accept);
    return accept;
}

void TTMTaskViewController::Refresh()
{
    // A facade that is not idle is inside a bracket, and DoEndUpdate calls Refresh again once it
    // is over.
    if (GetFacade() && !GetFacade()->IsIdle())
        return; // the bracket's end refreshes
    if (GetFacade())
        GetFacade()->GetServices().Debug.Write("-=Task list Update=-");
    dataSource_->Reload();
}

// Listeners get null when the grid reports no focused source row.
void TTMTaskViewController::FocusedRecordChanged()
{
    ITMTask* task = GetFocusedTask();
    focusListeners_.Notify(&ITaskFocusListener::FocusedTaskChanged, task);
}

void TTMTaskViewController::AddFocusListener(ITaskFocusListener* listener)
{
    if (listener)
        focusListeners_.Add(listener);
}

void TTMTaskViewController::RemoveFocusListener(ITaskFocusListener* listener)
{
    focusListeners_.Remove(listener);
}

// --- Focus and selection -------------------------------------------------------------------

int TTMTaskViewController::GetFocusedTaskIndex() const
{
    // The result is a data source record; -1 without a grid, which TaskAt turns into null.
    return grid_ ? grid_->focusedSourceRow() : -1;
}

ITMTask* TTMTaskViewController::GetFocusedTask() const
{
    return dataSource_->TaskAt(GetFocusedTaskIndex());
}

void TTMTaskViewController::SetFocusedTaskIndex(int index)
{
    // Records outside the data source are ignored, leaving the focus where it was.
    if (!grid_ || !dataSource_->TaskAt(index))
        return;
    grid_->setFocusedSourceRow(index);
}

void TTMTaskViewController::SetFocusedTask(ITMTask* task)
{
    if (!task)
        return;
    // Inside a bracket only the identity is kept; DoEndUpdate tries it first, after the reload,
    // when the task's row exists.
    if (GetFacade() && !GetFacade()->IsIdle()) {
        refocusTask_ = task->GetIDString();
        return;
    }
    FocusTaskById(task->GetIDString());
}

void TTMTaskViewController::FocusTaskById(const std::string& id)
{
    if (id.empty())
        return;
    // An unknown identity gives -1 and the focus is left unchanged.
    const int index = taskManager_.IndexOf(id);
    if (index >= 0)
        SetFocusedTaskIndex(index);
}

bool TTMTaskViewController::IsTaskViewActive() const
{
    // The grid has one level, the task list; it is active whenever it is bound.
    return grid_ != nullptr;
}

bool TTMTaskViewController::HasSelection() const
{
    return grid_ && grid_->view()->selectionModel()->hasSelection();
}

// The list is rebuilt in the member selection_ on every call and returned by reference, so a later
// call overwrites what an earlier caller holds. With includeFocused the focused task is appended
// once, only if not already selected.
const std::vector<ITMTask*>& TTMTaskViewController::GetSelectedTasks(bool includeFocused)
{
    selection_.clear();
    if (grid_)
        for (int record : grid_->selectedSourceRows())
            if (ITMTask* task = dataSource_->TaskAt(record))
                selection_.push_back(task);
    if (includeFocused) {
        ITMTask* focused = GetFocusedTask();
        if (focused && std::find(selection_.begin(), selection_.end(), focused) == selection_.end())
            selection_.push_back(focused);
    }
    return selection_;
}

ITMTask* TTMTaskViewController::GetSelected(int index) const
{
    // Reads the list filled by the last GetSelectedTasks call; an index out of range gives null.
    return index >= 0 && index < SelectedCount() ? selection_[static_cast<std::size_t>(index)] : nullptr;
}

std::vector<std::string> TTMTaskViewController::GetSelectedIDs()
{
    std::vector<std::string> ids;
    // The focused task is not added here, so only rows the grid reports as selected count.
    for (ITMTask* task : GetSelectedTasks(false))
        ids.push_back(task->GetIDString());
    return ids;
}

std::vector<ITMTask*> TTMTaskViewController::GetSelectedList()
{
    return GetSelectedTasks(false);
}

bool TTMTaskViewController::IsTaskShown(ITMTask* task) const
{
    return task && grid_ && grid_->isSourceRowShown(taskManager_.IndexOf(task->GetIDString()));
}

void TTMTaskViewController::RestoreSelection(const std::vector<ITMTask*>& tasks, bool keepCurrent)
{
    if (!grid_)
        return;
    std::vector<int> rows;
    for (ITMTask* task : tasks) {
        // Tasks are matched by identity, and a record at or past the announced row count is
        // dropped. For example, with 10 rows announced, a task just added at manager index 10 is
        // skipped.
        const int index = task ? taskManager_.IndexOf(task->GetIDString()) : -1;
        if (index >= 0 && index < dataSource_->rowCount())
            rows.push_back(index);
    }
    grid_->setSelectedSourceRows(rows, keepCurrent);
}

bool TTMTaskViewController::IsDataRow(const QModelIndex& row) const
{
    // Invalid indexes and the grouping proxy's group rows are not task rows; the grid must be
    // bound.
    return row.isValid() && !grid_->proxy()->isGroupRow(row);
}

ITMTask* TTMTaskViewController::TaskOfRow(const QModelIndex& row) const
{
    return dataSource_->TaskAt(grid_->proxy()->sourceRow(row));
}

// --- Update brackets -----------------------------------------------------------------------

void TTMTaskViewController::DoBeginUpdate()
{
    // The bracket state is reset before the grid check, so counting and rebuild flags work without
    // a grid too.
    inBracket_ = true;
    rowChanges_ = 0;
    rebuildPending_ = false;
    if (!grid_)
        return;
    // Everything is remembered by task identity, since the rows shift while the bracket runs.
    fallbackTask_.clear();
    DataGridView& view = *grid_->view();
    QItemSelectionModel& selected = *view.selectionModel();
    const QModelIndex focused = view.currentIndex();
    focusedTask_ = IsDataRow(focused) ? TaskOfRow(focused)->GetIDString() : std::string();
    // The anchor is captured through a callback that turns a row into its task identity, with
    // group rows giving an empty one.
    anchor_.Capture(view, [this](const QModelIndex& row) {
        return IsDataRow(row) ? TaskOfRow(row)->GetIDString() : std::string();
    });
    if (focused.isValid()) {
        // The nearest data row that is neither selected nor focused, below, else above: what
        // keeps the focus sensible when the selected rows go away.
        auto candidate = [&](const QModelIndex& row) {
            return IsDataRow(row) && row.row() >= 0 && !selected.isRowSelected(row.row(), row.parent()) &&
                   row.siblingAtColumn(0) != focused.siblingAtColumn(0);
        };
        for (QModelIndex row = view.indexBelow(focused); row.isValid() && fallbackTask_.empty();
             row = view.indexBelow(row))
            if (candidate(row))
                fallbackTask_ = TaskOfRow(row)->GetIDString();
        for (QModelIndex row = view.indexAbove(focused); row.isValid() && fallbackTask_.empty();
             row = view.indexAbove(row))
            if (candidate(row))
                fallbackTask_ = TaskOfRow(row)->GetIDString();
    }
    savedSelection_.clear();
    for (ITMTask* task : GetSelectedTasks(false))
        savedSelection_.push_back(task->GetIDString());
    // The note save hook, when set, runs before any change in the bracket.
    if (OfferNoteSave)
        OfferNoteSave();
    // Painting stays held until DoEndUpdate; updatingView_ tells it to release only what was held
    // here.
    view.setPaintingHeld(true);
    updatingView_ = true;
}

void TTMTaskViewController::DoEndUpdate()
{
    inBracket_ = false;
    // If EndTaskRemoval were skipped, the data source would stay half way through a removal and
    // InSync would keep failing.
    if (removalOpen_) {
        // A removal begun and never finished: the list is what it is now, and a rebuild shows it.
        dataSource_->EndTaskRemoval();
        removalOpen_ = false;
        rebuildPending_ = true;
    }
    // A bracket that told of no task may still have changed tasks quietly: it rebuilds, as do
    // the changes rows cannot show.
    const bool rebuild = rebuildPending_ || rowChanges_ == 0 || !dataSource_->InSync();
    rowChanges_ = 0;
    rebuildPending_ = false;
    if (!grid_) {
        if (rebuild)
            Refresh();
        return;
    }
    // The rows changed under the grid during the bracket, so the selection it would carry
    // across the reload by row now names other tasks; the one remembered by task at the
    // bracket's start replaces it.
    grid_->clearSelection();
    if (rebuild)
        Refresh();
    if (updatingView_) {
        grid_->view()->setPaintingHeld(false); // repaints what changed, not the whole grid
        updatingView_ = false;
    }
    // The focus goes to the task the change named, else stays on the task it was on, and
    // only when that one is gone to the nearest row that was neither selected nor focused.
    for (const std::string* wanted : {&refocusTask_, &focusedTask_, &fallbackTask_}) {
        ITMTask* task = wanted->empty() ? nullptr : taskManager_.FindByID(*wanted);
        if (task && IsTaskShown(task)) {
            FocusTaskById(*wanted);
            break;
        }
    }
    // Tasks deleted during the bracket are no longer found and drop out. keepCurrent keeps the
    // focus just placed.
    std::vector<ITMTask*> tasks;
    for (const std::string& id : savedSelection_)
        if (ITMTask* task = taskManager_.FindByID(id))
            tasks.push_back(task);
    RestoreSelection(tasks, true);
    // The anchor comes back through identity, then manager index, then proxy index.
    anchor_.Restore(*grid_->view(), [this](const std::string& id) {
        return grid_->proxy()->indexOfSourceRow(taskManager_.IndexOf(id));
    });
    // Cleared so the next bracket starts from nothing.
    savedSelection_.clear();
    refocusTask_.clear();
    fallbackTask_.clear();
    focusedTask_.clear();
}

// --- Listener reactions --------------------------------------------------------------------

bool TTMTaskViewController::RowsFollow()
{
    // Once a rebuild is pending, every later notice is skipped too, since the reload will show it.
    if (rebuildPending_)
        return false;
    // Only notices inside a bracket are counted: the one that takes the count past MaxRowChanges
    // switches the rest of the bracket to a rebuild.
    if (inBracket_ && ++rowChanges_ > MaxRowChanges) {
        rebuildPending_ = true;
        return false;
    }
    return true;
}

void TTMTaskViewController::RebuildLater()
{
    if (inBracket_)
        rebuildPending_ = true;
    else
        Refresh();
}

void TTMTaskViewController::DoAfterLoad(TStream*, bool)
{
    RebuildLater();
}

// Counts the visible rows above the current one, group rows included. Focus on the third visible
// row gives 2, and no current row gives -1.
int TTMTaskViewController::FocusedRowNumber() const
{
    if (!grid_)
        return -1;
    const DataGridView& view = *grid_->view();
    int number = -1;
    for (QModelIndex row = view.currentIndex(); row.isValid(); row = view.indexAbove(row))
        ++number;
    return number;
}

void TTMTaskViewController::TaskAdded(ITMTask* task, int index)
{
    // RowsFollow comes first so every notice is counted. The insertion is announced only if the
    // manager really holds this task at index; otherwise the grid reloads.
    const bool shown = RowsFollow() && index >= 0 && static_cast<std::size_t>(index) < taskManager_.GetCount() &&
                       taskManager_.GetTask(static_cast<std::size_t>(index)) == task &&
                       dataSource_->TaskInserted(index);
    if (!shown)
        RebuildLater();
    SetFocusedTask(task);
    // Dropping the saved selection keeps DoEndUpdate from selecting the old rows over the new
    // task.
    savedSelection_.clear();
}

void TTMTaskViewController::TaskDeleting(ITMTask* task, int index)
{
    // A task about to go is removed from the saved selection so DoEndUpdate does not look for it.
    std::erase(savedSelection_, task->GetIDString());
    // Outside a bracket the focus keeps its row number, which is counted while the row is there.
    deletedFocusNumber_ = inBracket_ ? -1 : FocusedRowNumber();
    // removalOpen_ tells TaskDeleted whether to end an announced removal or to reload.
    removalOpen_ = RowsFollow() && dataSource_->BeginTaskRemoval(index);
}

void TTMTaskViewController::TaskDeleted(int)
{
    if (removalOpen_) {
        removalOpen_ = false;
        dataSource_->EndTaskRemoval();
    } else {
        RebuildLater();
    }
    if (!grid_ || inBracket_)
        return; // the bracket's end places the focus
    // Outside a bracket: the focus stays on the same row number, clamped to the last row.
    DataGridView& view = *grid_->view();
    const int number = deletedFocusNumber_;
    deletedFocusNumber_ = -1;
    // Walks down from the first row. For example, focus was on row number 4 of five rows and that
    // row went: the walk stops at number 3, the new last row.
    QModelIndex row = view.model()->index(0, 0);
    for (int i = 0; i < number && view.indexBelow(row).isValid(); ++i)
        row = view.indexBelow(row);
    if (number >= 0 && row.isValid()) {
        // NoUpdate moves the focus without touching the selection.
        view.selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        view.scrollTo(row);
    }
}

void TTMTaskViewController::TaskChanged(ITMTask* task)
{
    // The record is found by identity, so a task the manager has moved still updates the right
    // row.
    if (RowsFollow())
        dataSource_->TaskChangedAt(taskManager_.IndexOf(task->GetIDString()));
    else
        RebuildLater();
    SetFocusedTask(task);
}

void TTMTaskViewController::TasksMoved(int first, int second)
{
    savedSelection_.clear();
    SetFocusedTask(dataSource_->TaskAt(second));
    // The data source takes the larger position first. For example, first 2 and second 7 become
    // TaskMoved(7, 2), and a refusal falls back to a reload.
    if (!RowsFollow() || !dataSource_->TaskMoved(std::max(first, second), std::min(first, second)))
        RebuildLater();
}

void TTMTaskViewController::TasksCleared()
{
    RebuildLater();
}

// The grid's groups and sorting by category stand on the tree's positions and names: a
// changed tree rebuilds them.
void TTMTaskViewController::ItemAdded(TTMBaseItem*, int)
{
    // Cached tree positions are dropped and recomputed by the data source when next needed.
    dataSource_->InvalidateCategoryOrder();
    RebuildLater();
}

void TTMTaskViewController::ItemDeleted(int)
{
    dataSource_->InvalidateCategoryOrder();
    RebuildLater();
}

// Nothing happens before a deletion; ItemDeleted handles the change.
void TTMTaskViewController::ItemDeleting(TTMBaseItem*, int) {}

void TTMTaskViewController::ItemChanged(TTMBaseItem*, int)
{
    RebuildLater();
}

void TTMTaskViewController::CategoryMoved(ITMCategory*, int, int)
{
    dataSource_->InvalidateCategoryOrder();
    RebuildLater();
}

void TTMTaskViewController::CategoriesSorted(ITMCategory*)
{
    dataSource_->InvalidateCategoryOrder();
    RebuildLater();
}

void TTMTaskViewController::DoneEditedInGrid(const QString& taskId)
{
    // The task is looked up again by identity, since the queued edit may arrive after the task is
    // gone.
    ITMTask* task = taskManager_.FindByID(taskId.toStdString());
    if (!task || !GetFacade())
        return;
    {
        // The other views (category counts, reminders) hear of it, and the grid places the
        // row again: filtered, sorted and grouped by its new state.
        TTMUpdateBracket bracket(*GetFacade());
        // The bracket ends before DoneEdited is emitted, so listeners of the controller's signal
        // see the grid already placed.
        taskManager_.NotifyChanged(task);
    }
    emit DoneEdited();
}

// --- Commands ------------------------------------------------------------------------------

bool TTMTaskViewController::CanNewTask() const
{
    // Both callbacks are required, because EditTask falls back to a new task.
    return OnNewTask && OnEditTask && IsTaskViewActive();
}

void TTMTaskViewController::NewTask()
{
    if (OnNewTask && OnEditTask)
        OnNewTask();
}

bool TTMTaskViewController::CanEditTask() const
{
    return CanNewTask() && GetFocusedTask();
}

void TTMTaskViewController::EditTask()
{
    if (!OnNewTask || !OnEditTask)
        return;
    // With no focused task, editing becomes creating.
    if (ITMTask* task = GetFocusedTask())
        OnEditTask(task);
    else
        OnNewTask();
}

bool TTMTaskViewController::CanDeleteTasks() const
{
    return IsTaskViewActive() && (CanEditTask() || HasSelection() || GetFocusedTask());
}

void TTMTaskViewController::DeleteTasks()
{
    if (!GetFacade() || !grid_)
        return;
    // The bracket lets DoEndUpdate place the focus and restore what is left of the selection.
    TTMUpdateBracket bracket(*GetFacade());
    // Two or more selected rows are deleted by identity. Otherwise the focused task is deleted by
    // index, and a single selected row counts only if it is focused.
    if (grid_->selectedSourceRows().size() > 1)
        taskManager_.DeleteTasks(GetSelectedIDs());
    else if (GetFocusedTaskIndex() >= 0)
        taskManager_.DeleteTask(GetFocusedTaskIndex(), true);
}

bool TTMTaskViewController::CanMove(bool down) const
{
    // Moving is refused while the grid is sorted. Both rows must be task rows, so a move across a
    // group header is not offered.
    if (!IsTaskViewActive() || !grid_->sorting().empty())
        return false;
    const DataGridView& view = *grid_->view();
    const QModelIndex focused = view.currentIndex();
    const QModelIndex neighbour = down ? view.indexBelow(focused) : view.indexAbove(focused);
    return IsDataRow(focused) && IsDataRow(neighbour);
}

bool TTMTaskViewController::CanMoveUp() const
{
    return CanMove(false);
}

bool TTMTaskViewController::CanMoveDown() const
{
    return CanMove(true);
}

void TTMTaskViewController::MoveFocused(bool down)
{
    if (!grid_ || !GetFacade())
        return;
    DataGridView& view = *grid_->view();
    const QModelIndex focused = view.currentIndex();
    const QModelIndex neighbour = down ? view.indexBelow(focused) : view.indexAbove(focused);
    if (!IsDataRow(focused) || !IsDataRow(neighbour))
        return;
    ITMTask* moving = TaskOfRow(focused);
    ITMTask* other = TaskOfRow(neighbour);
    // Source records are read before the bracket, since the move changes them.
    const int from = grid_->proxy()->sourceRow(focused);
    const int to = grid_->proxy()->sourceRow(neighbour);
    bool moved = false;
    {
        TTMUpdateBracket bracket(*GetFacade());
        moved = taskManager_.MoveTask(from, to);
        // Requested inside the bracket, so DoEndUpdate tries the moved task first.
        SetFocusedTask(moving);
    }
    if (!moved)
        return;
    // The focus and the selection follow the task that moved.
    FocusTaskById(moving->GetIDString());
    // The neighbour is found again by identity, since its record changed with the move.
    const int otherRecord = taskManager_.IndexOf(other->GetIDString());
    const QModelIndex otherRow = grid_->proxy()->indexOfSourceRow(otherRecord);
    if (otherRow.isValid())
        view.selectionModel()->select(otherRow, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    const QModelIndex movedRow = view.currentIndex();
    if (movedRow.isValid())
        view.selectionModel()->select(movedRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TTMTaskViewController::MoveUp()
{
    MoveFocused(false);
}

void TTMTaskViewController::MoveDown()
{
    MoveFocused(true);
}

bool TTMTaskViewController::CanPriorityUp() const
{
    const ITMTask* task = GetFocusedTask();
    // Disabled once the task is already at prUrgent; the down rule stops at prLowest.
    return IsTaskViewActive() && task && task->GetPriority() != prUrgent;
}

bool TTMTaskViewController::CanPriorityDown() const
{
    const ITMTask* task = GetFocusedTask();
    return IsTaskViewActive() && task && task->GetPriority() != prLowest;
}

void TTMTaskViewController::PriorityUp()
{
    if (ITMTask* task = GetFocusedTask()) {
        // The task is changed directly, without a bracket, so the data source is told of the
        // changed row here.
        task->PriorityUp();
        dataSource_->TaskChangedAt(taskManager_.IndexOf(task->GetIDString()));
        SetFocusedTask(task);
    }
}

void TTMTaskViewController::PriorityDown()
{
    if (ITMTask* task = GetFocusedTask()) {
        task->PriorityDown();
        dataSource_->TaskChangedAt(taskManager_.IndexOf(task->GetIDString()));
        SetFocusedTask(task);
    }
}

void TTMTaskViewController::ClearSorting()
{
    if (grid_)
        grid_->clearSorting();
}

bool TTMTaskViewController::CanSetDueDate() const
{
    return IsTaskViewActive() && HasSelection();
}

void TTMTaskViewController::SetDueDateForSelected(TDateTime date)
{
    // Only the selected rows count, not the focused task.
    std::vector<ITMTask*> tasks = GetSelectedList();
    if (!tasks.empty())
        taskManager_.SetDueDateForTasks(tasks, date);
}

bool TTMTaskViewController::CanDuplicateTask() const
{
    return IsTaskViewActive() && GetFocusedTask();
}

void TTMTaskViewController::DuplicateTask()
{
    ITMTask* task = IsTaskViewActive() ? GetFocusedTask() : nullptr;
    if (!task)
        return;
    taskManager_.DuplicateTask(task);
    // The focus is asked for the original task.
    SetFocusedTask(task);
}

bool TTMTaskViewController::CanCopyTasks() const
{
    // Without a note editor nothing else can claim the copy.
    return IsTaskViewActive() && HasSelection() && !NoteEditorFocused();
}

void TTMTaskViewController::CopyTasks()
{
    if (!CanCopyTasks() || !GetFacade() || !GetFacade()->IsOpen())
        return;
    // Unlike the other commands, copying includes the focused task with the selection.
    GetFacade()->CopyTasksToClipboard(GetSelectedTasks(true));
}

bool TTMTaskViewController::CanPasteTasks() const
{
    return IsTaskViewActive() && GetFacade() && GetFacade()->CanPasteTasks() && !NoteEditorFocused();
}

void TTMTaskViewController::PasteTasks()
{
    ITMKernel* facade = GetFacade();
    if (!facade)
        return;
    // Pasted tasks go into the category the CurrentCategory callback gives; without one, the user
    // is prompted and nothing is pasted.
    ITMCategory* category = CurrentCategory ? CurrentCategory() : nullptr;
    if (!category) {
        facade->GetServices().Prompt.Information("In the beginning you necessary to choose category for insertion.");
        return;
    }
    if (!IsTaskViewActive() || !facade->IsOpen() || NoteEditorFocused())
        return;
    std::vector<ITMTask*> pasted;
    try {
        // A std::exception from pasting is shown to the user and ends the command.
        facade->PasteTasksFromClipboard(category, pasted);
    } catch (const std::exception& error) {
        facade->GetServices().Prompt.Error(std::string("The clipboard holds no tasks that can be pasted: ") +
                                           error.what());
        return;
    }
    // keepCurrent false: the pasted tasks replace the current selection.
    RestoreSelection(pasted, false);
}

// --- Column filters ------------------------------------------------------------------------

void TTMTaskViewController::GetFilterValues(int column, std::vector<DataGridFilterValue>& values)
{
    // The grid's column is mapped to its task column number before the shared filter helpers are
    // asked.
    values = TaskColumnFilterValues(GetFacade(), dataSource_->ColumnNumber(column));
}

bool TTMTaskViewController::IsColumnFiltered(int column) const
{
    return IsTaskColumnFiltered(GetFacade(), dataSource_->ColumnNumber(column));
}

void TTMTaskViewController::UserFiltering(int column, const QVariant& value, const QString& displayText)
{
    if (ITMKernel* facade = GetFacade())
        ApplyTaskColumnFilter(*facade, dataSource_->ColumnNumber(column), value, displayText);
}

} // namespace orlo
