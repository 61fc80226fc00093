/*
 * Connects the eight category commands to members of the category tree controller, after handing
 * the tree the edit controller it works through.
 */
#include "controllers/categories/CategoryCommands.h"

#include "controllers/framework/CommandSet.h"
#include "controllers/categories/TMCategoryTreeController.h"

namespace orlo {

void BindCategoryCommands(TCommandSet& commands, TTMCategoryTreeController& tree, TTMCategoryEditController& edit)
{
    using Tree = TTMCategoryTreeController;
    // This is set before any binding, so the tree already holds its edit controller by the time a
    // bound command can first reach it.
    tree.SetEditController(&edit);
    commands.BindToController(TCommand::AddCategory, tree, Tree::CmdAddCategory);
    commands.BindToController(TCommand::EditCategory, tree, Tree::CmdEditCategory);
    commands.BindToController(TCommand::DeleteCategory, tree, Tree::CmdDeleteCategory);
    commands.BindToController(TCommand::CategoryMoveUp, tree, Tree::CmdMoveUp);
    commands.BindToController(TCommand::CategoryMoveDown, tree, Tree::CmdMoveDown);
    commands.BindToController(TCommand::SortCategories, tree, Tree::CmdSortCategories);
    commands.BindToController(TCommand::CategoryFilterClear, tree, Tree::CmdClearCategoryFilter);
    commands.BindToController(TCommand::SetFilterByCategory, tree, Tree::ActionSetFilterByCategory);
}

} // namespace orlo
