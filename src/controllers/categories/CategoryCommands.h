#pragma once

namespace orlo {

class TCommandSet;
class TTMCategoryEditController;
class TTMCategoryTreeController;

// Hands the category commands of the command set to the category panel's tree controller:
// "New Category", "Edit Category", "Delete Category", "Category Move Up", "Category Move Down",
// "Sort Categories", "Set Filter By Category" and "Show Task For All Categories". From then on
// the controller's rules decide (every one of them disabled while no database is open), and
// the tree creates and edits categories through `edit`.
//
// The main window calls it once, after creating both controllers:
//     BindCategoryCommands(commands, categoryTree, categoryEdit);
void BindCategoryCommands(TCommandSet& commands, TTMCategoryTreeController& tree, TTMCategoryEditController& edit);

} // namespace orlo
