#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>

class QTreeView;

namespace orlo {

class TTMCategoryTreeController;

// The content of the "Categories Bar" dock panel: the category tree (object name
// "CategoryTree") with the columns name, "UnDone" and "Total". Task rows dragged from the task
// grid may be dropped on a category to move the tasks there; Enter, a double-click or
// Alt+click filters the task list by the category (Ctrl adds or removes one more).
//
// Wiring in the main window (the controllers live as long as the window or longer):
//     auto* categoryEdit = new TTMCategoryEditController(owner);
//     InstallCategoryDialog(*categoryEdit, prompt);              // forms/categories/FrmCategory.h
//     auto* categoryTree = new TTMCategoryTreeController(owner);
//     categoryTree->SetFacade(&facade);                          // saves, loads, brackets, filter
//     categoryTree->SetCategoryManager(&facade.GetCategoryManager());
//     BindCategoryCommands(commands, *categoryTree, *categoryEdit);   // controllers/categories/CategoryCommands.h
//     auto* panel = new TCategoryPanel(dock);
//     panel->SetController(categoryTree);
//     panel->SetContextMenu(categoryMenu);   // built from the command set; shown on right-click
//     dock->setWidget(panel);
//     taskView.CurrentCategory = [categoryTree] { return categoryTree->GetSelectedCategory(); };
// Drops need nothing from the task view: the grid's drag carries the tasks' identity texts.
class TCategoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCategoryPanel(QWidget* parent = nullptr);
    ~TCategoryPanel() override;

    // Binds the controller to the tree (four columns); none unbinds.
    void SetController(TTMCategoryTreeController* controller);
    TTMCategoryTreeController* GetController() const;
    // Shown at the mouse on a right-click (after every command's rule has run); not owned.
    void SetContextMenu(QMenu* menu) { menu_ = menu; }
    QTreeView* Tree() const { return tree_; }

signals:
    // A right-click on the tree, at this global position (also with a context menu set).
    void ContextMenuRequested(const QPoint& globalPos);

private:
    QTreeView* tree_;
    QPointer<QMenu> menu_;
    QPointer<TTMCategoryTreeController> controller_;
};

} // namespace orlo
