/*
 * Keeps a category tree view in step with the category manager and the task manager. It rebuilds
 * the tree list from the root category, patches single nodes as categories are added, deleted,
 * changed, moved or sorted, and refreshes the task counts when tasks change. It registers the
 * category commands (add, edit, delete, move, sort, filter) with their enabling rules and runs
 * them on the selected node. The same controller serves a panel tree, which filters tasks by
 * category and takes dropped task rows, and a drop-down tree, where choosing a node hides the
 * drop-down edit and reports the choice.
 */
#include "controllers/categories/TMCategoryTreeController.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

#include <algorithm>

#include "controllers/categories/CategoryTreeModel.h"
#include "controllers/categories/TMCategoryEditController.h"
#include "model/core/TMEventManager.h"
#include "model/core/TMKernel.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/filters/TMFilterKeys.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo {
namespace {

// Keeps the tree list's rows in place while a burst of changes arrives.
class TTreeBracket {
public:
    // A null model makes the bracket do nothing, so callers may open one before they check for a
    // tree list.
    explicit TTreeBracket(TCategoryTreeModel* model) : model_(model)
    {
        if (model_)
            model_->BeginUpdate();
    }
    // Closing in the destructor ends the bracket on every way out of the scope. Each BeginUpdate
    // is therefore matched by exactly one EndUpdate, and the outermost end re-sorts the rows.
    ~TTreeBracket()
    {
        if (model_)
            model_->EndUpdate();
    }
    // A copy would end the same bracket a second time.
    TTreeBracket(const TTreeBracket&) = delete;
    TTreeBracket& operator=(const TTreeBracket&) = delete;

private:
    TCategoryTreeModel* model_;
};

void SetEnabled(QAction* action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

} // namespace

// Doubles each '&' so Qt draws it literally instead of reading it as a mnemonic marker. For
// example, "R&D" becomes "R&&D" and is shown as "R&D". The delete prompt and the filter caption
// both pass category names through it.
QString MenuText(const std::string& name)
{
    return QString::fromStdString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

TTMCategoryTreeController::TTMCategoryTreeController(QObject* owner) : TTMBaseCtrl(owner)
{
    // A change of the filter restyles the nodes. HeldModifiers reads the keys held at the moment
    // of the call, so a command started from a menu can still see Ctrl.
    RegisterEventHandler(FilterChanged, [this] { RepaintFiltered(); });
    HeldModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    RegisterCommands();
}

TTMCategoryTreeController::~TTMCategoryTreeController()
{
    // Stops listening to both managers before anything else is torn down.
    Detach();
    // The facade outlives its controllers; it must not call a destroyed participant.
    SetFacade(nullptr);
    // The model is a child of this object and is destroyed after this body runs. Clearing its
    // callbacks keeps it from calling back into this controller in the meantime.
    if (model_) {
        model_->IsFiltered = nullptr;
        model_->OnDropTasks = nullptr;
    }
    // Neither the tree nor its viewport may send events to this object any more.
    if (tree_) {
        tree_->removeEventFilter(this);
        tree_->viewport()->removeEventFilter(this);
    }
}

void TTMCategoryTreeController::RegisterCommands()
{
    auto& actions = GetActions();
    // rule turns a Can… predicate into an update callback that enables or disables the action; a
    // null action is skipped.
    const auto rule = [](auto can) { return [can](QAction* action) { SetEnabled(action, can()); }; };
    actions.RegisterAction(CmdAddCategory, rule([this] { return CanAddCategory(); }),
                           [this](QAction*) { AddCategory(); });
    actions.RegisterAction(CmdEditCategory, rule([this] { return CanEditSelected(); }),
                           [this](QAction*) { EditSelected(); });
    actions.RegisterAction(CmdDeleteCategory, rule([this] { return CanDeleteSelected(); }),
                           [this](QAction*) { DeleteSelected(); });
    actions.RegisterAction(CmdMoveUp, rule([this] { return CanMoveSelectedUp(); }),
                           [this](QAction*) { MoveSelectedUp(); });
    actions.RegisterAction(CmdMoveDown, rule([this] { return CanMoveSelectedDown(); }),
                           [this](QAction*) { MoveSelectedDown(); });
    actions.RegisterAction(CmdSortCategories, rule([this] { return CanSortSiblings(); }),
                           [this](QAction*) { SortSiblings(); });
    actions.RegisterAction(CmdClearCategoryFilter, rule([this] { return CanClearCategoryFilter(); }),
                           [this](QAction*) { ClearCategoryFilter(); });
    // Unlike the other commands, this one is hidden as well as disabled when nothing can be
    // toggled. It shows as checked when the selected category is in the filter, and its caption
    // names that category.
    actions.RegisterAction(
        ActionSetFilterByCategory,
        [this](QAction* action) {
            // The command keeps the caption it came with for the times it has no category.
            static const char* const BaseCaption = "orlotaskBaseCaption";
            // The caption seen first is stored once as a dynamic property on the action. It is put
            // back whenever no category can be toggled.
            if (!action->property(BaseCaption).isValid())
                action->setProperty(BaseCaption, action->text());
            const bool enabled = CanToggleCategoryFilter();
            action->setEnabled(enabled);
            action->setVisible(enabled);
            action->setCheckable(true);
            action->setChecked(enabled && IsSelectedFiltered());
            action->setText(enabled ? FilterCommandCaption() : action->property(BaseCaption).toString());
        },
        [this](QAction*) { ToggleCategoryFilter(); });
}

void TTMCategoryTreeController::Detach()
{
    // The task manager is attached only together with a category manager, so an unattached
    // controller has nothing to remove.
    if (manager_ == nullptr)
        return;
    manager_->RemoveListener(this);
    if (taskManager_)
        taskManager_->RemoveListener(this);
    manager_ = nullptr;
    taskManager_ = nullptr;
}

void TTMCategoryTreeController::SetCategoryManager(ITMCategoryManager* manager)
{
    // Detaching first means a manager is never listened to twice. The task manager is the one
    // belonging to the category manager's kernel. With null, the controller stays detached and
    // Rebuild returns without touching the tree.
    Detach();
    manager_ = manager;
    if (manager_) {
        manager_->AddListener(this);
        taskManager_ = &manager_->GetKernel().GetTaskManager();
        taskManager_->AddListener(this);
    }
    if (model_)
        model_->SetCategoryManager(manager_);
    Rebuild();
}

void TTMCategoryTreeController::SetTreeList(QTreeView* tree, TTreeColumns columns)
{
    // The event filters come off the old tree before the pointers move to the new one.
    if (tree_) {
        tree_->removeEventFilter(this);
        tree_->viewport()->removeEventFilter(this);
    }
    tree_ = tree;
    // These plain object pointers are what eventFilter compares against.
    treeObject_ = tree;
    viewportObject_ = tree ? tree->viewport() : nullptr;
    columns_ = columns;
    // The model is replaced on every call: 4 columns for WithCounts, 2 otherwise. The new model
    // gets the current manager and both callbacks before it is set on the tree.
    delete model_;
    model_ = nullptr;
    if (tree_) {
        model_ = new TCategoryTreeModel(columns == TTreeColumns::WithCounts ? 4 : 2, this);
        model_->SetCategoryManager(manager_);
        // A drop-down tree never draws the filtered style.
        model_->IsFiltered = [this](const std::string& id) { return !dropDown_ && IsFiltered(id); };
        model_->OnDropTasks = [this](const std::vector<std::string>& ids, const std::string& categoryId) {
            return DropTasks(ids, categoryId);
        };
        tree_->setModel(model_);
        tree_->installEventFilter(this);
        tree_->viewport()->installEventFilter(this);
        ConfigureTree();
    }
    Rebuild();
}

void TTMCategoryTreeController::ConfigureTree()
{
    // This is called again from SetDropDownEdit, because drop acceptance and header visibility
    // depend on dropDown_.
    if (!tree_)
        return;
    // One list; the rows keep the order of the hidden position column; the tree never starts
    // a drag of its own.
    tree_->setItemsExpandable(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSortingEnabled(false);
    tree_->setUniformRowHeights(true);
    tree_->setColumnHidden(TCategoryTreeModel::ColumnFollow, true);
    tree_->setDragEnabled(false);
    // Only a panel tree takes task rows, and only on a node itself.
    tree_->setAcceptDrops(!dropDown_);
    tree_->viewport()->setAcceptDrops(!dropDown_);
    tree_->setDragDropMode(dropDown_ ? QAbstractItemView::NoDragDrop : QAbstractItemView::DropOnly);
    tree_->setDragDropOverwriteMode(true);
    tree_->setDropIndicatorShown(true);
    tree_->setHeaderHidden(dropDown_ || columns_ == TTreeColumns::NameOnly);
    UpdateRootDecoration();
    // The name column stretches, and the two count columns start 56 and 48 pixels wide; the user
    // may resize them.
    if (columns_ == TTreeColumns::WithCounts) {
        tree_->header()->setStretchLastSection(false);
        tree_->header()->setSectionResizeMode(TCategoryTreeModel::ColumnName, QHeaderView::Stretch);
        tree_->header()->setSectionResizeMode(TCategoryTreeModel::ColumnUnDone, QHeaderView::Interactive);
        tree_->header()->setSectionResizeMode(TCategoryTreeModel::ColumnTotal, QHeaderView::Interactive);
        tree_->header()->resizeSection(TCategoryTreeModel::ColumnUnDone, 56);
        tree_->header()->resizeSection(TCategoryTreeModel::ColumnTotal, 48);
    }
}

void TTMCategoryTreeController::SetDropDownEdit(QWidget* edit)
{
    dropDownEdit_ = edit;
    // A non-null edit turns the tree into a drop-down. Repainting is needed because a drop-down
    // drops the filtered style.
    dropDown_ = edit != nullptr;
    ConfigureTree();
    if (model_)
        model_->RepaintAll();
}

bool TTMCategoryTreeController::IsOpen() const
{
    // False when there is no category manager.
    return manager_ != nullptr && manager_->GetKernel().IsOpen();
}

bool TTMCategoryTreeController::FacadeIdle() const
{
    // Without a manager the controller counts as idle.
    return manager_ == nullptr || manager_->GetKernel().IsIdle();
}

Qt::KeyboardModifiers TTMCategoryTreeController::Modifiers() const
{
    // Without the callback no modifier is reported, so a toggle from a command replaces the filter
    // condition instead of extending it.
    return HeldModifiers ? HeldModifiers() : Qt::KeyboardModifiers();
}

ITMCategory* TTMCategoryTreeController::GetSelectedCategory() const
{
    // The category is found from the current index, through its node's identity text. The root
    // category and texts the manager no longer knows both give null, so every command acting on
    // the selection leaves the root alone.
    if (!tree_ || model_ == nullptr || manager_ == nullptr)
        return nullptr;
    const TCategoryTreeModel::TNode* node = model_->NodeOf(tree_->currentIndex());
    if (node == nullptr)
        return nullptr;
    ITMCategory* category = manager_->FindByID(node->Id);
    return category != nullptr && !category->IsRoot() ? category : nullptr;
}

void TTMCategoryTreeController::SelectCategory(ITMCategory* category)
{
    if (!tree_ || model_ == nullptr || category == nullptr)
        return;
    // A category without a node, and the root, are ignored. The tree scrolls before the index is
    // set, so the node becomes visible.
    TCategoryTreeModel::TNode* node = model_->Find(category->GetIDString());
    if (node == nullptr || node == &model_->Root())
        return;
    const QModelIndex index = model_->IndexOf(*node);
    tree_->scrollTo(index);
    tree_->setCurrentIndex(index);
}

// ---- commands ------------------------------------------------------------------------------

bool TTMCategoryTreeController::CanEdit() const
{
    // A panel tree may always edit; a drop-down may edit only while it is open.
    return !dropDown_ || dropDownOpen_;
}

void TTMCategoryTreeController::AddCategory()
{
    if (manager_ == nullptr || !editController_ || !IsOpen())
        return;
    // The new category becomes a sibling of the selected one, or a first-level category when
    // nothing is selected. After a confirmed dialog, the parent's last child is selected.
    ITMCategory* selected = GetSelectedCategory();
    ITMCategory* parent = selected != nullptr ? selected->GetParent() : manager_->GetRoot();
    if (editController_->NewCategory(parent) && parent->GetChildCount() > 0)
        SelectCategory(parent->GetChild(parent->GetChildCount() - 1));
}

bool TTMCategoryTreeController::CanAddCategory() const
{
    return manager_ != nullptr && CanEdit();
}

void TTMCategoryTreeController::EditSelected()
{
    // A missing selection reaches EditCategory as null, which returns false.
    if (editController_ && IsOpen())
        editController_->EditCategory(GetSelectedCategory());
}

bool TTMCategoryTreeController::CanEditSelected() const
{
    return editController_ && GetSelectedCategory() != nullptr && CanEdit();
}

void TTMCategoryTreeController::DeleteSelected()
{
    ITMCategory* category = GetSelectedCategory();
    if (category == nullptr || !IsOpen())
        return;
    ITMUserPrompt& prompt = manager_->GetKernel().GetServices().Prompt;
    const std::string name = MenuText(category->GetName()).toStdString();
    // The user is asked once, and asked again when the category has sub-categories. Answering no
    // to either question ends the delete.
    if (!prompt.Question("Are you sure you want to delete this category?\r'" + name +
                         "'\r(WARNING!!! All tasks that are linked to this category will be removed.)"))
        return;
    if (category->GetChildCount() > 0 &&
        !prompt.Question("The Category has a sub categories.\rAre you sure you want to delete this category and all "
                         "sub categories?\r(WARNING!!! All tasks that are linked to this categories will be removed.)"))
        return;
    // The model may have changed while the questions were open.
    category = GetSelectedCategory();
    // Deletion goes through the parent, by the category's index. The node itself is removed in
    // ItemDeleting, not here.
    if (category != nullptr && category->GetParent() != nullptr)
        category->GetParent()->DeleteChild(static_cast<std::size_t>(category->GetIndex()));
}

bool TTMCategoryTreeController::CanDeleteSelected() const
{
    return GetSelectedCategory() != nullptr && CanEdit();
}

void TTMCategoryTreeController::MoveSelectedUp()
{
    // The enabling rule is checked again because the drop-down's Ctrl+Up reaches this method
    // directly. The moved category is selected again afterwards.
    if (!CanMoveSelectedUp() || !IsOpen())
        return;
    ITMCategory* category = GetSelectedCategory();
    category->MoveUp();
    SelectCategory(category);
}

bool TTMCategoryTreeController::CanMoveSelectedUp() const
{
    const ITMCategory* category = GetSelectedCategory();
    return category != nullptr && category->GetIndex() > 0 && CanEdit();
}

void TTMCategoryTreeController::MoveSelectedDown()
{
    if (!CanMoveSelectedDown() || !IsOpen())
        return;
    ITMCategory* category = GetSelectedCategory();
    category->MoveDown();
    SelectCategory(category);
}

bool TTMCategoryTreeController::CanMoveSelectedDown() const
{
    const ITMCategory* category = GetSelectedCategory();
    // The index plus one must stay below the sibling count. With 3 siblings, indexes 0 and 1 can
    // move down and index 2 cannot.
    return category != nullptr && category->GetParent() != nullptr &&
           category->GetIndex() + 1 < static_cast<int>(category->GetParent()->GetChildCount()) && CanEdit();
}

void TTMCategoryTreeController::SortSiblings()
{
    if (!CanSortSiblings() || !IsOpen())
        return;
    ITMCategory* category = GetSelectedCategory();
    category->GetParent()->SortChildren();
    SelectCategory(category);
}

bool TTMCategoryTreeController::CanSortSiblings() const
{
    const ITMCategory* category = GetSelectedCategory();
    // Sorting needs at least two siblings.
    return category != nullptr && category->GetParent() != nullptr && category->GetParent()->GetChildCount() > 1 &&
           CanEdit();
}

TTMFilterItemField_Array* TTMCategoryTreeController::CategoryCondition() const
{
    // This is the category field of the filter manager's working item, and only if that field is
    // an array field. It is null when there is no manager, no work item or no such field.
    if (manager_ == nullptr)
        return nullptr;
    ITMFilterItem* work = manager_->GetKernel().GetFilterManager().WorkItem();
    return work != nullptr ? dynamic_cast<TTMFilterItemField_Array*>(work->FindField(FilterKey::Category)) : nullptr;
}

bool TTMCategoryTreeController::IsFiltered(const std::string& categoryId) const
{
    const TTMFilterItemField_Array* condition = CategoryCondition();
    return condition != nullptr && condition->Contains(categoryId);
}

bool TTMCategoryTreeController::IsSelectedFiltered() const
{
    const ITMCategory* category = GetSelectedCategory();
    return category != nullptr && IsFiltered(category->GetIDString());
}

QString TTMCategoryTreeController::FilterCommandCaption() const
{
    const ITMCategory* category = GetSelectedCategory();
    if (category == nullptr)
        return {};
    // The caption says Clear when the selected category is already in the filter, and Set
    // otherwise.
    const QString format = IsFiltered(category->GetIDString()) ? tr("Clear Filter by '%1'") : tr("Set Filter by '%1'");
    return format.arg(MenuText(category->GetName()));
}

void TTMCategoryTreeController::ToggleCategoryFilter()
{
    ToggleCategoryFilter(Modifiers());
}

void TTMCategoryTreeController::ToggleCategoryFilter(Qt::KeyboardModifiers modifiers)
{
    // The category and all of its descendants act as one branch. If the category is already in the
    // filter, a plain toggle clears the whole category condition and Ctrl removes just this
    // branch. Otherwise a plain toggle replaces the condition with this branch and Ctrl adds the
    // branch. Example: with A, A1 and A2 filtered and B selected, a plain toggle leaves only B and
    // its descendants, while Ctrl keeps A, A1, A2 and adds B's branch.
    ITMCategory* category = GetSelectedCategory();
    TTMFilterItemField_Array* condition = CategoryCondition();
    if (category == nullptr || condition == nullptr || !IsOpen())
        return;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    std::vector<std::string> ids;
    // The list holds the descendants first and the category itself last.
    manager_->GetDescendantIDs(category, ids);
    ids.push_back(category->GetIDString());
    ITMFilterManager& filters = manager_->GetKernel().GetFilterManager();
    // Not null here, because the condition was found in this item.
    ITMFilterItem& work = *filters.WorkItem();
    if (condition->Contains(category->GetIDString())) {
        if (!ctrl) {
            work.ClearField(FilterKey::Category);
            return;
        }
        // The edits run inside an update bracket of the filter manager and are then announced once
        // through Changed.
        TUpdateBracket<ITMFilterManager> bracket(filters);
        for (const std::string& id : ids)
            condition->RemoveItem(id);
        filters.Changed();
        return;
    }
    TUpdateBracket<ITMFilterManager> bracket(filters);
    if (!ctrl)
        work.ClearField(FilterKey::Category);
    for (const std::string& id : ids)
        condition->AddItem(id, std::string());
    filters.Changed();
}

bool TTMCategoryTreeController::CanToggleCategoryFilter() const
{
    return GetSelectedCategory() != nullptr && CanEdit();
}

void TTMCategoryTreeController::ClearCategoryFilter()
{
    if (manager_ != nullptr && IsOpen() && CanClearCategoryFilter())
        manager_->GetKernel().GetFilterManager().WorkItem()->ClearField(FilterKey::Category);
}

bool TTMCategoryTreeController::CanClearCategoryFilter() const
{
    const TTMFilterItemField_Array* condition = CategoryCondition();
    return condition != nullptr && !condition->IsEmpty();
}

void TTMCategoryTreeController::ChooseCategory(Qt::KeyboardModifiers modifiers)
{
    // A panel tree toggles the filter. A drop-down with a selection hides its edit and reports the
    // choice through OnCategoryChosen.
    if (!dropDown_) {
        ToggleCategoryFilter(modifiers);
        return;
    }
    if (GetSelectedCategory() == nullptr)
        return;
    if (dropDownEdit_)
        dropDownEdit_->hide();
    if (OnCategoryChosen)
        OnCategoryChosen(*this);
}

bool TTMCategoryTreeController::DropTasks(const std::vector<std::string>& taskIds, const std::string& categoryId)
{
    // Returning false refuses the drop. That happens in a drop-down, with no task manager, with no
    // database open or with no task rows.
    if (dropDown_ || taskManager_ == nullptr || !IsOpen() || taskIds.empty())
        return false;
    // A database opened read-only takes no change, a drop neither.
    if (GetFacade() != nullptr && GetFacade()->IsReadOnly())
        return false;
    ITMCategory* category = manager_->FindByID(categoryId);
    // Task rows never go to the root category.
    if (category == nullptr || category->IsRoot())
        return false;
    // The node under the mouse has the focus already (see the drag handling); make sure.
    SelectCategory(category);
    // The category is selected before the tasks are moved.
    taskManager_->MoveTasksToCategory(taskIds, categoryId);
    return true;
}

// ---- building the tree ---------------------------------------------------------------------

void TTMCategoryTreeController::Rebuild()
{
    // Clearing and refilling happen inside one bracket, so the rows are sorted once at the end.
    // Expansion is applied only after the bracket closes, when the rows are in place.
    if (!tree_ || model_ == nullptr || manager_ == nullptr)
        return;
    {
        TTreeBracket bracket(model_);
        model_->Clear(manager_->GetRoot()->GetIDString());
        // Sub-categories (a file may hold them) hang under their parent's node.
        AddNodes(manager_->GetRoot());
    }
    UpdateRootDecoration();
    ApplyExpandedStates();
}

void TTMCategoryTreeController::AddNodes(ITMCategory* parent)
{
    // Depth first: each child's node is added and filled, then that child's own children. If the
    // parent's node cannot be found, this level stops.
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
        ITMCategory* child = parent->GetChild(i);
        TCategoryTreeModel::TNode* parentNode = model_->Find(parent->GetIDString());
        if (parentNode == nullptr)
            return;
        model_->AddNode(*parentNode, child->GetIDString());
        FillNode(*child);
        AddNodes(child);
    }
}

void TTMCategoryTreeController::UpdateRootDecoration()
{
    // The list has no root lines; only when a category has sub-categories (a file may hold
    // them) do the first-level nodes get the expand buttons the user needs to reach them.
    if (!tree_ || model_ == nullptr)
        return;
    const auto& top = model_->Root().Children;
    // True as soon as one first-level node has children.
    tree_->setRootIsDecorated(
        std::any_of(top.begin(), top.end(), [](const auto& node) { return !node->Children.empty(); }));
}

void TTMCategoryTreeController::ApplyExpandedStates()
{
    // Each category keeps an expanded state for each view kind, so the same category may be open
    // in one view and closed in another. Only Rebuild calls this, after checking the tree, model
    // and manager.
    const std::int32_t kind = ViewKind();
    model_->ForEachNode([&](TCategoryTreeModel::TNode& node) {
        const ITMCategory* category = manager_->FindByID(node.Id);
        if (category != nullptr)
            tree_->setExpanded(model_->IndexOf(node), category->GetExpanded(kind));
    });
}

void TTMCategoryTreeController::FillNode(ITMCategory& category)
{
    // Nothing happens for the root or for a category that has no node.
    TCategoryTreeModel::TNode* node = model_ ? model_->Find(category.GetIDString()) : nullptr;
    if (node == nullptr || node == &model_->Root())
        return;
    // The hidden position column takes the category's index among its siblings.
    model_->SetFollow(*node, category.GetIndex());
    // Counts are set only in a tree with four columns.
    if (model_->HasCounts()) {
        const int total = category.CountTasks();
        model_->SetCounts(*node, category.GetOpenTaskCount(), total);
    }
}

void TTMCategoryTreeController::RefreshCounts()
{
    // Counting happens only when a request is already pending, the tree, model and manager exist,
    // and the kernel reports idle. Any other call just marks a request pending, so a later call
    // does the counting, for example the one made at the end of an update bracket.
    if (tree_ && model_ != nullptr && manager_ != nullptr && FacadeIdle() && countsPending_) {
        countsPending_ = false;
        // One pass over the tasks for every node, not one per node.
        const auto counts = manager_->CountAllTasks();
        model_->ForEachNode([this, &counts](TCategoryTreeModel::TNode& node) {
            ITMCategory* category = manager_->FindByID(node.Id);
            // The root has no row, so it gets no position or counts.
            if (category == nullptr || &node == &model_->Root())
                return;
            model_->SetFollow(node, category->GetIndex());
            if (model_->HasCounts()) {
                const auto found = counts.find(category);
                const ITMCategoryManager::TTaskCount count =
                    found != counts.end() ? found->second : ITMCategoryManager::TTaskCount{};
                model_->SetCounts(node, count.Open, count.Total);
            }
        });
        return;
    }
    countsPending_ = true;
}

void TTMCategoryTreeController::SaveExpandedStates()
{
    // Each node's current expanded state is written into its category under the current view kind.
    if (!tree_ || model_ == nullptr || manager_ == nullptr)
        return;
    const std::int32_t kind = ViewKind();
    model_->ForEachNode([&](TCategoryTreeModel::TNode& node) {
        if (ITMCategory* category = manager_->FindByID(node.Id))
            category->SetExpanded(kind, tree_->isExpanded(model_->IndexOf(node)));
    });
}

void TTMCategoryTreeController::RepaintFiltered()
{
    // A drop-down never shows the filtered style, so it has nothing to repaint.
    if (model_ != nullptr && !dropDown_)
        model_->RepaintAll();
}

// ---- the facade ----------------------------------------------------------------------------

void TTMCategoryTreeController::CheckActionsEnabled(bool& enabled)
{
    // This only lowers the flag: while no database is open, every command is disabled, whatever
    // the other participants decided.
    if (!IsOpen())
        enabled = false;
}

void TTMCategoryTreeController::DoBeforeSave(TStream&)
{
    // The view's expanded states are copied into the categories before the save.
    SaveExpandedStates();
}

void TTMCategoryTreeController::DoAfterLoad(TStream*, bool)
{
    // The loaded data replaces every node.
    Rebuild();
}

void TTMCategoryTreeController::DoBeginUpdate()
{
    // A model bracket opens for the whole facade update, and any pending count request is dropped.
    countsPending_ = false;
    if (model_)
        model_->BeginUpdate();
}

void TTMCategoryTreeController::DoEndUpdate()
{
    // The facade's bracket closes first. The counts then change inside a fresh bracket, so
    // position changes re-sort the rows once.
    if (model_)
        model_->EndUpdate();
    TTreeBracket bracket(model_);
    RefreshCounts();
}

// ---- the category manager ------------------------------------------------------------------

void TTMCategoryTreeController::ItemAdded(TTMBaseItem* item, int)
{
    auto* category = dynamic_cast<ITMCategory*>(item);
    // A node is added only for a non-root category whose parent has a node and which has none yet,
    // so a repeated notification adds nothing. It goes in last and takes its place by position
    // when the bracket closes.
    if (category == nullptr || category->IsRoot() || model_ == nullptr || category->GetParent() == nullptr)
        return;
    TCategoryTreeModel::TNode* parentNode = model_->Find(category->GetParent()->GetIDString());
    if (parentNode == nullptr || model_->Find(category->GetIDString()) != nullptr)
        return;
    {
        TTreeBracket bracket(model_);
        model_->AddNode(*parentNode, category->GetIDString());
        FillNode(*category);
    }
    UpdateRootDecoration();
}

// The node was already removed in ItemDeleting.
void TTMCategoryTreeController::ItemDeleted(int) {}

void TTMCategoryTreeController::ItemDeleting(TTMBaseItem* item, int)
{
    if (model_ == nullptr || item == nullptr)
        return;
    TCategoryTreeModel::TNode* node = model_->Find(item->GetIDString());
    // The root node is never deleted.
    if (node != nullptr && node != &model_->Root()) {
        {
            TTreeBracket bracket(model_);
            model_->DeleteNode(*node);
        }
        UpdateRootDecoration();
    }
}

void TTMCategoryTreeController::ItemChanged(TTMBaseItem* item, int)
{
    auto* category = dynamic_cast<ITMCategory*>(item);
    if (category == nullptr || model_ == nullptr)
        return;
    TTreeBracket bracket(model_);
    // FillNode refreshes the position and counts.
    FillNode(*category);
    // The name and image live in the category; the node shows them anew.
    if (TCategoryTreeModel::TNode* node = model_->Find(category->GetIDString()); node && node != &model_->Root()) {
        // IndexOf defaults to the name column, so only that cell is signalled.
        const QModelIndex cell = model_->IndexOf(*node);
        emit model_->dataChanged(cell, cell);
    }
}

void TTMCategoryTreeController::CategoryMoved(ITMCategory* parent, int index, int newIndex)
{
    if (model_ == nullptr || parent == nullptr)
        return;
    TTreeBracket bracket(model_);
    // Only the children now at the old index and the new index get their positions. For index 2
    // and newIndex 1, the children now at 1 and 2 get positions 1 and 2, and the bracket re-sorts
    // the rows.
    for (const int at : {index, newIndex}) {
        ITMCategory* child = parent->GetChild(static_cast<std::size_t>(at));
        TCategoryTreeModel::TNode* node = child ? model_->Find(child->GetIDString()) : nullptr;
        if (node != nullptr && node != &model_->Root())
            model_->SetFollow(*node, at);
    }
}

void TTMCategoryTreeController::CategoriesSorted(ITMCategory* parent)
{
    if (model_ == nullptr || parent == nullptr)
        return;
    TTreeBracket bracket(model_);
    // After a sort, every child's position is rewritten from its index.
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
        ITMCategory* child = parent->GetChild(i);
        TCategoryTreeModel::TNode* node = model_->Find(child->GetIDString());
        if (node != nullptr && node != &model_->Root())
            model_->SetFollow(*node, static_cast<int>(i));
    }
}

// ---- the task manager ----------------------------------------------------------------------

void TTMCategoryTreeController::TaskAdded(ITMTask*, int)
{
    // Each change to the tasks asks RefreshCounts for new counts; that method decides whether
    // counting happens now or later.
    RefreshCounts();
}

void TTMCategoryTreeController::TaskDeleted(int)
{
    RefreshCounts();
}

// No counts are refreshed here.
void TTMCategoryTreeController::TaskDeleting(ITMTask*, int) {}

void TTMCategoryTreeController::TaskChanged(ITMTask*)
{
    RefreshCounts();
}

// No counts are refreshed here.
void TTMCategoryTreeController::TasksMoved(int, int) {}

void TTMCategoryTreeController::TasksCleared()
{
    RefreshCounts();
}

// ---- mouse and keyboard --------------------------------------------------------------------

bool TTMCategoryTreeController::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as plain objects: events still arrive while the tree is being destroyed.
    if (watched == treeObject_ && event->type() == QEvent::KeyPress && tree_)
        return HandleKey(*static_cast<QKeyEvent*>(event));
    // Every event on the viewport goes to HandleViewportEvent. Its result decides whether the
    // event is eaten.
    if (watched == viewportObject_ && tree_)
        return HandleViewportEvent(*event);
    return TTMBaseCtrl::eventFilter(watched, event);
}

bool TTMCategoryTreeController::HandleKey(QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // A panel tree handles only Enter and lets every other key through to the tree.
    if (!dropDown_) {
        if (enter) {
            ChooseCategory(modifiers);
            return true;
        }
        return false;
    }
    // Escape closes the drop-down without choosing.
    if (key == Qt::Key_Escape) {
        if (dropDownEdit_)
            dropDownEdit_->hide();
        return true;
    }
    if (enter) {
        ChooseCategory(modifiers);
        return true;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // Every key pressed with Ctrl belongs to the drop-down: the tree never sees it.
        if (key == Qt::Key_E && CanEditSelected())
            EditSelected();
        else if (key == Qt::Key_Up)
            MoveSelectedUp();
        else if (key == Qt::Key_Down)
            MoveSelectedDown();
        else if (key == Qt::Key_Delete && CanDeleteSelected())
            DeleteSelected();
        return true;
    }
    // Insert adds a category but still returns false, so the tree sees the key as well.
    if (key == Qt::Key_Insert && CanAddCategory())
        AddCategory();
    return false;
}

bool TTMCategoryTreeController::HandleViewportEvent(QEvent& event)
{
    switch (event.type()) {
    case QEvent::DragEnter:
        // Focusing the tree on drag enter makes the current-index highlight visible while the user
        // drags.
        tree_->setFocus(Qt::MouseFocusReason);
        return false;
    case QEvent::DragMove: {
        // The node under the mouse takes the focus, so the drop goes where the user sees it.
        const QModelIndex index = tree_->indexAt(static_cast<QDragMoveEvent&>(event).position().toPoint());
        if (index.isValid() && !dropDown_)
            tree_->setCurrentIndex(index.siblingAtColumn(TCategoryTreeModel::ColumnName));
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        auto& mouse = static_cast<QMouseEvent&>(event);
        const QModelIndex index = tree_->indexAt(mouse.position().toPoint());
        if (mouse.button() != Qt::LeftButton || !index.isValid())
            return false;
        // GetSelectedCategory reads the current index, so that index is set before choosing.
        // Returning true keeps the tree from acting on the double click itself.
        tree_->setCurrentIndex(index.siblingAtColumn(TCategoryTreeModel::ColumnName));
        ChooseCategory(mouse.modifiers());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto& mouse = static_cast<QMouseEvent&>(event);
        // In a panel tree, Alt+left click on a node toggles the filter. Returning false lets the
        // tree's normal click handling go on.
        if (!dropDown_ && mouse.button() == Qt::LeftButton && mouse.modifiers().testFlag(Qt::AltModifier) &&
            tree_->indexAt(mouse.position().toPoint()).isValid())
            ToggleCategoryFilter(mouse.modifiers());
        return false;
    }
    default:
        return false;
    }
}

} // namespace orlo
