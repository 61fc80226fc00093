#pragma once

#include <QPointer>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controllers/framework/TMBaseCtrl.h"
#include "controllers/categories/TMCategoryEditController.h"
#include "model/categories/ITMCategory.h"
#include "model/tasks/ITaskEventListener.h"

class QKeyEvent;

namespace orlo {

class TCategoryTreeModel;
class TTMFilterItemField_Array;

// Drives one category tree view: the "Categories Bar" panel of the main window, or the
// drop-down category chooser of the task editor. Keeps the view's tree list in step with the
// category manager and the task counts, carries out the category commands on the focused
// category, filters the task list by category and takes task rows dropped on a category.
//
// A panel tree shows four columns (name, hidden position, "UnDone", "Total"); a drop-down tree
// two. The panel tree remembers its expanded nodes in the categories (view kind 0) before each
// save, the drop-down tree under view kind 1.
class TTMCategoryTreeController : public TTMBaseCtrl, public ITMCategoryListener, public ITaskEventListener {
    Q_OBJECT
public:
    // Command slots. 1..7 are the category commands of the program's command set, 101 the
    // set-filter command of the tree.
    enum TCommandSlot : std::int32_t {
        CmdAddCategory = 1,
        CmdEditCategory = 2,
        CmdDeleteCategory = 3,
        CmdMoveUp = 4,
        CmdMoveDown = 5,
        CmdSortCategories = 6,
        CmdClearCategoryFilter = 7,
        ActionSetFilterByCategory = 101,
    };
    enum class TTreeColumns { NameOnly, WithCounts };
    static constexpr std::int32_t PanelViewKind = 0;
    static constexpr std::int32_t DropDownViewKind = 1;

    explicit TTMCategoryTreeController(QObject* owner = nullptr);
    ~TTMCategoryTreeController() override;

    // Listens to this manager and to its facade's task manager; rebuilds the tree.
    void SetCategoryManager(ITMCategoryManager* manager);
    ITMCategoryManager* GetCategoryManager() const { return manager_; }
    // Puts the tree list model into the view, configures the view and rebuilds. The view is
    // not owned.
    void SetTreeList(QTreeView* tree, TTreeColumns columns = TTreeColumns::WithCounts);
    QTreeView* GetTreeList() const { return tree_; }
    TCategoryTreeModel* GetTreeModel() const { return model_; }
    void SetEditController(TTMCategoryEditController* controller) { editController_ = controller; }
    TTMCategoryEditController* GetEditController() const { return editController_; }
    // Makes this a drop-down tree hosted by `edit`, the pop-up that is hidden to close it.
    void SetDropDownEdit(QWidget* edit);
    bool IsDropDown() const { return dropDown_; }
    bool GetDropDownOpen() const { return dropDownOpen_; }
    void SetDropDownOpen(bool open) { dropDownOpen_ = open; }
    // Called after the user chose a category in the drop-down (Enter or double-click).
    std::function<void(TTMCategoryTreeController&)> OnCategoryChosen;
    // The modifier keys held now; a test may replace the keyboard.
    std::function<Qt::KeyboardModifiers()> HeldModifiers;

    std::int32_t ViewKind() const { return dropDown_ ? DropDownViewKind : PanelViewKind; }
    // A database is open behind the category manager.
    bool IsOpen() const;
    // The category of the focused node; null without one.
    ITMCategory* GetSelectedCategory() const;
    // Makes the category's node visible and focused.
    void SelectCategory(ITMCategory* category);

    // Commands and their enabled rules. A panel tree can always edit, a drop-down tree only
    // while it is open.
    bool CanEdit() const;
    void AddCategory();
    bool CanAddCategory() const;
    void EditSelected();
    bool CanEditSelected() const;
    void DeleteSelected();
    bool CanDeleteSelected() const;
    void MoveSelectedUp();
    bool CanMoveSelectedUp() const;
    void MoveSelectedDown();
    bool CanMoveSelectedDown() const;
    void SortSiblings();
    bool CanSortSiblings() const;
    // Filters the task list by the focused category (and its descendants); on a category
    // already in the filter it shows all tasks again. With Ctrl categories are added to or
    // removed from the filter one by one.
    void ToggleCategoryFilter();
    void ToggleCategoryFilter(Qt::KeyboardModifiers modifiers);
    bool CanToggleCategoryFilter() const;
    // Whether the working filter's category condition holds the category.
    bool IsFiltered(const std::string& categoryId) const;
    bool IsSelectedFiltered() const;
    // "Set Filter by '%s'" or "Clear Filter by '%s'" for the focused category, "&" doubled.
    QString FilterCommandCaption() const;
    // Empties the working filter's category condition: every task shows again.
    void ClearCategoryFilter();
    bool CanClearCategoryFilter() const;
    // Enter or double-click: a panel tree toggles the filter; a drop-down tree closes and
    // reports the choice.
    void ChooseCategory(Qt::KeyboardModifiers modifiers);

    // The tree list anew from the category manager.
    void Rebuild();
    // The task counts of every node, at the second call outside a facade update bracket or
    // at the end of a bracket in which a task changed.
    void RefreshCounts();
    // Copies each node's expanded state into its category.
    void SaveExpandedStates();
    // Draws the nodes again in the style the working filter gives them.
    void RepaintFiltered();

    // ITMCategoryListener.
    void ItemAdded(TTMBaseItem* item, int index) override;
    void ItemDeleted(int index) override;
    void ItemDeleting(TTMBaseItem* item, int index) override;
    void ItemChanged(TTMBaseItem* item, int index) override;
    void CategoryMoved(ITMCategory* parent, int index, int newIndex) override;
    void CategoriesSorted(ITMCategory* parent) override;

    // ITaskEventListener.
    void TaskAdded(ITMTask* task, int index) override;
    void TaskDeleted(int index) override;
    void TaskDeleting(ITMTask* task, int index) override;
    void TaskChanged(ITMTask* task) override;
    void TasksMoved(int first, int second) override;
    void TasksCleared() override;

protected:
    void CheckActionsEnabled(bool& enabled) override;
    void DoBeforeSave(TStream& stream) override;
    void DoAfterLoad(TStream* stream, bool currentVersion) override;
    void DoBeginUpdate() override;
    void DoEndUpdate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterCommands();
    void ConfigureTree();
    void Detach();
    void AddNodes(ITMCategory* parent);
    void FillNode(ITMCategory& category);
    void ApplyExpandedStates();
    void UpdateRootDecoration();
    ITMCategory* SelectedSibling(int offset) const;
    TTMFilterItemField_Array* CategoryCondition() const;
    bool DropTasks(const std::vector<std::string>& taskIds, const std::string& categoryId);
    bool HandleKey(QKeyEvent& event);
    bool HandleViewportEvent(QEvent& event);
    Qt::KeyboardModifiers Modifiers() const;
    bool FacadeIdle() const;

    ITMCategoryManager* manager_ = nullptr;
    ITMTaskManager* taskManager_ = nullptr;
    TCategoryTreeModel* model_ = nullptr; // child object
    QPointer<QTreeView> tree_;
    const QObject* treeObject_ = nullptr; // compared only, never used
    const QObject* viewportObject_ = nullptr; // compared only, never used
    QPointer<TTMCategoryEditController> editController_;
    QPointer<QWidget> dropDownEdit_;
    TTreeColumns columns_ = TTreeColumns::WithCounts;
    bool dropDown_ = false;
    bool dropDownOpen_ = false;
    bool countsPending_ = false;
};

// A name as a menu shows it literally: every "&" doubled.
QString MenuText(const std::string& name);

} // namespace orlo
