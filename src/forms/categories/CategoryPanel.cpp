/*
 * Hosts the category tree in a margin-free layout and binds it to a category tree controller,
 * showing an optional context menu on right-click.
 */
#include "forms/categories/CategoryPanel.h"

#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include "controllers/framework/IdleActionUpdater.h"
#include "controllers/categories/TMCategoryTreeController.h"

namespace orlo {

TCategoryPanel::TCategoryPanel(QWidget* parent) : QWidget(parent), tree_(new QTreeView(this))
{
    setObjectName(QStringLiteral("CategoryPanel"));
    tree_->setObjectName(QStringLiteral("CategoryTree"));
    // The panel's visible caption is the dock's title.
    tree_->setAccessibleName(tr("Categories Bar"));
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QTreeView::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QPoint global = tree_->viewport()->mapToGlobal(pos);
        // The signal is emitted first; then every action's enable rule runs, so the menu shows the
        // current states.
        emit ContextMenuRequested(global);
        if (menu_) {
            TIdleActionUpdater::Instance().UpdateAll();
            menu_->popup(global);
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
}

TCategoryPanel::~TCategoryPanel()
{
    // The controller is held through a QPointer, so a controller that has already been destroyed
    // is skipped here.
    if (controller_)
        controller_->SetTreeList(nullptr);
}

void TCategoryPanel::SetController(TTMCategoryTreeController* controller)
{
    // A controller being replaced is unbound from the tree first; setting the same controller
    // again only binds it again.
    if (controller_ && controller_ != controller)
        controller_->SetTreeList(nullptr);
    controller_ = controller;
    if (controller_)
        controller_->SetTreeList(tree_, TTMCategoryTreeController::TTreeColumns::WithCounts);
}

TTMCategoryTreeController* TCategoryPanel::GetController() const
{
    return controller_;
}

} // namespace orlo
