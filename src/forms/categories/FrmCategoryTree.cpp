/*
 * Builds a popup that holds a toolbar above a tree view, plus six category commands created from
 * one static table and shared by the toolbar and the context menu. SetController hands the tree,
 * the popup itself and the actions to a category tree controller, which fills the tree and drives
 * the actions from then on. Switching controllers and the destructor both undo that binding. Popup
 * places the widget under an anchor, shows it and asks the controller to select a category. The
 * show and hide events report to the controller whether the drop-down is open.
 */
#include "forms/categories/FrmCategoryTree.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "controllers/framework/IdleActionUpdater.h"
#include "controllers/categories/TMCategoryTreeController.h"

namespace orlo {
namespace {

// One command: its object name, its caption (passed through tr), its shortcut text (empty for
// none) and the controller slot it binds to.
struct TCommandRow {
    const char* Name;
    const char* Caption;
    const char* Shortcut;
    std::int32_t Slot;
};

// The table order matters: commands_ is filled in this order, and SetController pairs commands_[i]
// with CommandRows[i].Slot.
constexpr TCommandRow CommandRows[] = {
    {"ActionAddCategory", "Add Category", "Ins", TTMCategoryTreeController::CmdAddCategory},
    {"ActionEditCategory", "Edit Category", "Ctrl+E", TTMCategoryTreeController::CmdEditCategory},
    {"ActionDeleteCategory", "Delete Category", "Ctrl+Del", TTMCategoryTreeController::CmdDeleteCategory},
    {"ActionCategoryMoveUp", "Category Move Up", "Ctrl+Up", TTMCategoryTreeController::CmdMoveUp},
    {"ActionCategoryMoveDown", "Category Move Down", "Ctrl+Down", TTMCategoryTreeController::CmdMoveDown},
    {"ActionSortCategories", "Sort Categories", "", TTMCategoryTreeController::CmdSortCategories},
};

} // namespace

// Qt::Popup makes the widget a popup window, which Qt closes when the user clicks outside it.
TFrmCategoryTree::TFrmCategoryTree(QWidget* parent)
    : QWidget(parent, Qt::Popup), tree_(new QTreeView(this)), toolBar_(new QToolBar(tr("Main"), this)),
      menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("FrmCategoryTree"));
    setAccessibleName(tr("Category"));
    tree_->setObjectName(QStringLiteral("CategoryTree"));
    tree_->setAccessibleName(tr("Category"));
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    toolBar_->setObjectName(QStringLiteral("Main"));
    toolBar_->setAccessibleName(tr("Main"));
    toolBar_->setIconSize(QSize(16, 16));

    for (const TCommandRow& row : CommandRows) {
        auto* action = new QAction(tr(row.Caption), this);
        action->setObjectName(QString::fromLatin1(row.Name));
        // An empty shortcut string means no key at all; "Sort Categories" is the one row without a
        // key.
        if (*row.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.Shortcut)));
        // The tree's key handling carries out these keys; the shortcuts are shown, not bound.
        action->setShortcutContext(Qt::WidgetShortcut);
        // The actions start disabled; only an attached controller can enable them.
        action->setEnabled(false);
        commands_.push_back(action);
        toolBar_->addAction(action);
        menu_->addAction(action);
        // A separator after "Delete Category" splits the editing commands from the ordering
        // commands in the menu only, not in the toolbar.
        if (row.Slot == TTMCategoryTreeController::CmdDeleteCategory)
            menu_->addSeparator();
    }
    connect(tree_, &QTreeView::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Every action's state is updated before the menu appears, so its enabled entries match
        // the current selection.
        TIdleActionUpdater::Instance().UpdateAll();
        // `pos` is given in viewport coordinates, so it is mapped from the viewport, not from the
        // tree.
        menu_->popup(tree_->viewport()->mapToGlobal(pos));
    });

    auto* layout = new QVBoxLayout(this);
    // The one-pixel margin leaves a thin edge around the popup's contents.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(tree_);
    resize(260, 300);
}

TFrmCategoryTree::~TFrmCategoryTree()
{
    // controller_ is a QPointer and becomes null if the controller is destroyed first; then there
    // is nothing to detach. Otherwise the controller must drop its pointers to widgets that are
    // about to be deleted.
    if (controller_) {
        for (const TCommandRow& row : CommandRows)
            controller_->SetAction(row.Slot, nullptr);
        controller_->SetDropDownEdit(nullptr);
        controller_->SetTreeList(nullptr);
    }
}

void TFrmCategoryTree::SetController(TTMCategoryTreeController* controller)
{
    // When the same controller is set again, nothing is detached and the binding below is simply
    // repeated.
    if (controller_ && controller_ != controller) {
        for (const TCommandRow& row : CommandRows)
            controller_->SetAction(row.Slot, nullptr);
        controller_->SetDropDownEdit(nullptr);
        controller_->SetTreeList(nullptr);
    }
    controller_ = controller;
    // All commands are disabled again, so with a null controller they stay disabled.
    for (QAction* action : commands_)
        action->setEnabled(false);
    if (!controller_)
        return;
    controller_->SetDropDownEdit(this);
    controller_->SetTreeList(tree_, TTMCategoryTreeController::TTreeColumns::NameOnly);
    // Index i addresses both commands_ and CommandRows because commands_ was built in table order.
    for (std::size_t i = 0; i < commands_.size(); ++i)
        controller_->SetAction(CommandRows[i].Slot, commands_[i]);
}

TTMCategoryTreeController* TFrmCategoryTree::GetController() const
{
    return controller_;
}

void TFrmCategoryTree::Popup(QWidget* anchor, ITMCategory* current)
{
    if (anchor != nullptr) {
        // The popup's top-left corner goes to the anchor's bottom-left corner in screen
        // coordinates.
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
        // The popup is never narrower than the anchor: a 400-pixel anchor widens it to 400, while
        // a 200-pixel anchor keeps its current width (260 at first).
        resize(std::max(width(), anchor->width()), height());
    }
    // show() raises showEvent first, so the controller is told the drop-down is open before
    // SelectCategory runs.
    show();
    if (controller_)
        controller_->SelectCategory(current);
    // The tree takes the focus so that keys such as Enter and Esc reach it at once.
    tree_->setFocus(Qt::PopupFocusReason);
}

void TFrmCategoryTree::showEvent(QShowEvent* event)
{
    // The controller is told when the drop-down opens.
    if (controller_)
        controller_->SetDropDownOpen(true);
    QWidget::showEvent(event);
}

void TFrmCategoryTree::hideEvent(QHideEvent* event)
{
    // The controller is told when the drop-down closes, which includes Qt closing the popup on an
    // outside click.
    if (controller_)
        controller_->SetDropDownOpen(false);
    QWidget::hideEvent(event);
}

} // namespace orlo
