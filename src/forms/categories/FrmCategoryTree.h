#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QTreeView;

namespace orlo {

class ITMCategory;
class TTMCategoryTreeController;

// The drop-down category chooser of the task editor's category field: a tree of the
// categories (names only, no header) with a "Main" toolbar and a context menu holding "Add
// Category", "Edit Category", "Delete Category", "Category Move Up", "Category Move Down" and
// "Sort Categories". The commands stay disabled until a controller is attached.
//
// Use: create a category tree controller of its own (category manager and edit controller set,
// not attached to the facade), SetController, set the controller's OnCategoryChosen, then
// Popup under the field whenever it drops down. Enter or a double-click chooses, Esc closes.
class TFrmCategoryTree : public QWidget {
    Q_OBJECT
public:
    explicit TFrmCategoryTree(QWidget* parent = nullptr);
    ~TFrmCategoryTree() override;

    // Binds the controller to this form's tree and commands and makes it a drop-down tree.
    void SetController(TTMCategoryTreeController* controller);
    TTMCategoryTreeController* GetController() const;

    // Opens the drop-down below `anchor` (or where it is without one) with `current` focused.
    void Popup(QWidget* anchor, ITMCategory* current);

    QTreeView* Tree() const { return tree_; }
    QToolBar* MainToolBar() const { return toolBar_; }
    QMenu* ContextMenu() const { return menu_; }
    // In the order of the slots they are bound to (1 to 6).
    const std::vector<QAction*>& Commands() const { return commands_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTreeView* tree_;
    QToolBar* toolBar_;
    QMenu* menu_;
    std::vector<QAction*> commands_;
    QPointer<TTMCategoryTreeController> controller_;
};

} // namespace orlo
