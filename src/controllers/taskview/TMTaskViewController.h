#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controllers/taskview/TaskViewAnchor.h"
#include "controllers/framework/TMBaseCtrl.h"
#include "controllers/taskview/TMTaskDataSource.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMListenerList.h"
#include "model/tasks/ITaskEventListener.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridFilter.h"

class QModelIndex;

namespace orlo {

class ITMTask;
class ITMTaskManager;
class ITaskFocusListener;

// Drives the task grid: owns its data source, keeps the focused row and the selection
// meaningful across every facade update bracket, carries out the task commands that act on
// the focus or the selection, and hands the grid's column filter drop-downs to the column
// filters of the working filter.
//
// A task added, deleted, changed or moved updates only its rows. What rows cannot show (a
// load, a clear, a new filter, a changed category tree, a bracket that told of no task, or
// more task notices in one bracket than MaxRowChanges) rebuilds the grid once, at the
// bracket's end.
class TTMTaskViewController : public TTMBaseCtrl,
                              public ITaskEventListener,
                              public ITMCategoryListener,
                              public ITaskGridFilterHandler {
    Q_OBJECT
public:
    // Command slots. 101..103 are the controller's own; the others are the task commands of
    // the program's command set, bound here so that they share the idle-time update rules.
    enum TCommand : std::int32_t {
        CmdNewTask = 1,
        CmdEditTask = 2,
        CmdDeleteTasks = 3,
        CmdMoveUp = 4,
        CmdMoveDown = 5,
        CmdPriorityUp = 6,
        CmdPriorityDown = 7,
        CmdClearSorting = 8,
        CmdSetDueDate = 9,
        ActionDuplicateTask = 101,
        ActionCopyTasks = 102,
        ActionPasteTasks = 103,
    };

    TTMTaskViewController(QObject* owner, ITMKernel& facade);
    ~TTMTaskViewController() override;

    TTMTaskDataSource& GetTaskDataSource() { return *dataSource_; }
    ITMTaskManager& GetTaskManager() const { return taskManager_; }

    void SetTaskGridView(DataGrid* grid);
    DataGrid* GetTaskGridView() const { return grid_; }

    // What later parts of the program provide; each may stay unset.
    // The task editor: creating and editing tasks are enabled only when both are set.
    std::function<void()> OnNewTask;
    std::function<void(ITMTask*)> OnEditTask;
    // Whether the note editor has the input focus (copy and paste then belong to it).
    std::function<bool()> NoteEditorHasFocus;
    // The category the category tree has current: where pasted tasks go.
    std::function<ITMCategory*()> CurrentCategory;
    // Lets the note editor offer to save a modified note before the model changes.
    std::function<void()> OfferNoteSave;

    // Focus and selection.
    int GetFocusedTaskIndex() const;
    ITMTask* GetFocusedTask() const;
    void SetFocusedTaskIndex(int index);
    void SetFocusedTask(ITMTask* task);
    bool IsTaskViewActive() const;
    bool HasSelection() const;
    const std::vector<ITMTask*>& GetSelectedTasks(bool includeFocused);
    int SelectedCount() const { return static_cast<int>(selection_.size()); }
    ITMTask* GetSelected(int index) const;
    std::vector<std::string> GetSelectedIDs();
    std::vector<ITMTask*> GetSelectedList();
    bool IsTaskShown(ITMTask* task) const;
    // Selects the tasks' rows (expanding their groups); without keepCurrent only them.
    void RestoreSelection(const std::vector<ITMTask*>& tasks, bool keepCurrent);
    void AddFocusListener(ITaskFocusListener* listener);
    void RemoveFocusListener(ITaskFocusListener* listener);

    // The grid reads everything again; inside a facade bracket this waits for its end.
    void Refresh();
    // Task notices in one bracket beyond which one rebuild at its end costs less than
    // updating row by row (each row update shifts the grid's position tables; a rebuild at
    // 100,000 tasks costs about as much as a few hundred row updates).
    static constexpr int MaxRowChanges = 200;
    // The record filter of the grid: the working filter decides.
    bool FilterRecord(int record) const;

    // Commands and their enabled rules.
    void NewTask();
    bool CanNewTask() const;
    void EditTask();
    bool CanEditTask() const;
    void DeleteTasks();
    bool CanDeleteTasks() const;
    void MoveUp();
    bool CanMoveUp() const;
    void MoveDown();
    bool CanMoveDown() const;
    void PriorityUp();
    bool CanPriorityUp() const;
    void PriorityDown();
    bool CanPriorityDown() const;
    void ClearSorting();
    void SetDueDateForSelected(TDateTime date);
    bool CanSetDueDate() const;
    void DuplicateTask();
    bool CanDuplicateTask() const;
    void CopyTasks();
    bool CanCopyTasks() const;
    void PasteTasks();
    bool CanPasteTasks() const;

    // ITaskGridFilterHandler: the drop-downs of the columns with a filter button.
    void GetFilterValues(int column, std::vector<DataGridFilterValue>& values) override;
    void UserFiltering(int column, const QVariant& value, const QString& displayText) override;
    bool IsColumnFiltered(int column) const override;

    // ITaskEventListener.
    void TaskAdded(ITMTask* task, int index) override;
    void TaskDeleted(int index) override;
    void TaskDeleting(ITMTask* task, int index) override;
    void TaskChanged(ITMTask* task) override;
    void TasksMoved(int first, int second) override;
    void TasksCleared() override;

    // ITMCategoryListener.
    void ItemAdded(TTMBaseItem* item, int index) override;
    void ItemDeleted(int index) override;
    void ItemDeleting(TTMBaseItem* item, int index) override;
    void ItemChanged(TTMBaseItem* item, int index) override;
    void CategoryMoved(ITMCategory* parent, int index, int newIndex) override;
    void CategoriesSorted(ITMCategory* parent) override;

signals:
    // A done check box was ticked or cleared in the grid and the model has been told.
    void DoneEdited();

protected:
    void CheckActionsEnabled(bool& enabled) override;
    void DoBeginUpdate() override;
    void DoEndUpdate() override;
    void DoAfterLoad(TStream* stream, bool currentVersion) override;

private:
    void RegisterCommands();
    void FocusedRecordChanged();
    void FocusTaskById(const std::string& id);
    bool IsDataRow(const QModelIndex& row) const;
    ITMTask* TaskOfRow(const QModelIndex& row) const;
    void MoveFocused(bool down);
    bool CanMove(bool down) const;
    void DoneEditedInGrid(const QString& taskId);
    bool NoteEditorFocused() const { return NoteEditorHasFocus && NoteEditorHasFocus(); }
    // Whether this task notice is shown row by row; false once the bracket rebuilds instead.
    bool RowsFollow();
    // A rebuild at the bracket's end, or now outside a bracket.
    void RebuildLater();
    int FocusedRowNumber() const;

    ITMTaskManager& taskManager_;
    TTMTaskDataSource* dataSource_; // owned as a child object
    QPointer<DataGrid> grid_;
    std::vector<ITMTask*> selection_;
    // Remembered across a bracket by identity text, so that a task deleted meanwhile is
    // simply not found again.
    std::vector<std::string> savedSelection_;
    std::string refocusTask_;
    std::string fallbackTask_;
    std::string focusedTask_; // at the bracket's start
    TTaskViewAnchor anchor_;
    bool updatingView_ = false;
    bool inBracket_ = false; // between the outermost bracket's begin and end
    int rowChanges_ = 0; // task notices of this bracket shown row by row
    bool rebuildPending_ = false; // this bracket ends with a rebuild
    bool removalOpen_ = false; // a task's rows are being removed
    int deletedFocusNumber_ = -1; // outside a bracket: the focused row's number before a delete
    TListenerList<ITaskFocusListener> focusListeners_;
    std::vector<QMetaObject::Connection> gridConnections_;
};

} // namespace orlo
