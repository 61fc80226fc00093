/*
 * Tests the category panel through CategoryViewFixture. It covers the filter commands and how the
 * tree draws filtered categories, filtering by Enter, Ctrl+Enter, double-click and Alt+click,
 * deletion with its confirmation questions, moving, sorting, adding and editing through the
 * scripted dialog, the UnDone and Total counts, and the saving of expanded states. Most tests
 * select a row, call Update so the command states are current, and trigger a command by its
 * TCommand id. They then read back the tree's rows, the selected name and the names in the
 * category filter. The delete cases are parameterised by the prompt's answers, and a fixture built
 * with false shows every category command staying disabled.
 */
#include <QFont>
#include <QSignalSpy>
#include <QTest>

#include "CategoryViewFixture.h"

namespace orlo::test {
namespace {

using Mode = TTMCategoryEditController::TDialogMode;

TEST_F(CategoryViewFixture, setFilterCaption_doublesAmpersandAndTurnsIntoClear)
{
    ITMCategory* rd = AddCategory("R&D");
    Select(rd);
    Update();
    QAction& setFilter = Command(TCommand::SetFilterByCategory);
    EXPECT_TRUE(setFilter.isEnabled());
    EXPECT_TRUE(setFilter.isVisible());
    // "&&" is how a menu shows a literal "&": the entry reads Set Filter by 'R&D'.
    EXPECT_EQ(setFilter.text().toStdString(), "Set Filter by 'R&&D'");
    EXPECT_FALSE(setFilter.isChecked());
    // A category outside the filter is drawn at normal weight.
    EXPECT_FALSE(RowOf(rd).data(Qt::FontRole).value<QFont>().bold());

    // A second trigger on the same category turns the command into Clear. The filtered row is
    // drawn bold, and its name and count cells get a background.
    setFilter.trigger();
    Update();
    EXPECT_EQ(setFilter.text().toStdString(), "Clear Filter by 'R&&D'");
    EXPECT_TRUE(setFilter.isChecked());
    EXPECT_EQ(FilteredNames(), std::vector<std::string>{"R&D"});
    EXPECT_TRUE(RowOf(rd).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(RowOf(rd).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(RowOf(rd).siblingAtColumn(TCategoryTreeModel::ColumnTotal).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(RowOf(myTasks).data(Qt::FontRole).value<QFont>().bold());
    // The general clear command is enabled while a category is in the filter and disabled once the
    // filter is empty.
    EXPECT_TRUE(Command(TCommand::CategoryFilterClear).isEnabled());

    setFilter.trigger();
    Update();
    EXPECT_TRUE(FilteredNames().empty());
    EXPECT_EQ(setFilter.text().toStdString(), "Set Filter by 'R&&D'");
    EXPECT_FALSE(RowOf(rd).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(Command(TCommand::CategoryFilterClear).isEnabled());
}

TEST_F(CategoryViewFixture, filterClearedElsewhere_redrawsTheNodePlain)
{
    ITMCategory* work = AddCategory("Work");
    Select(work);
    tree.ToggleCategoryFilter(Qt::NoModifier);
    ASSERT_TRUE(RowOf(work).data(Qt::FontRole).value<QFont>().bold());
    // Counts dataChanged emissions to show that the tree told its view to redraw.
    QSignalSpy repaints(&Model(), &QAbstractItemModel::dataChanged);
    // The filter bar's "Clear Filter" keeps the category condition; clearing that condition
    // itself (as the command does) must show in the tree at once.
    facade.GetFilterManager().WorkItem()->ClearField(FilterKey::Category);
    EXPECT_GE(repaints.count(), 1);
    EXPECT_FALSE(RowOf(work).data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(CategoryViewFixture, setFilterWithoutSelection_isHiddenAndKeepsItsCaption)
{
    // With no current index the filter command is hidden, disabled and back to its generic
    // caption.
    View().setCurrentIndex(QModelIndex());
    Update();
    QAction& setFilter = Command(TCommand::SetFilterByCategory);
    EXPECT_FALSE(setFilter.isEnabled());
    EXPECT_FALSE(setFilter.isVisible());
    EXPECT_EQ(setFilter.text().toStdString(), "Set Filter By Category");
}

TEST_F(CategoryViewFixture, ctrlEnter_addsAndRemovesCategoriesOneByOne)
{
    ITMCategory* work = AddCategory("Work");
    ITMCategory* home = AddCategory("Home");
    View().setFocus();

    Select(work);
    // Plain Return on a category outside the filter makes it the only one filtered.
    QTest::keyClick(&View(), Qt::Key_Return);
    EXPECT_EQ(FilteredNames(), std::vector<std::string>{"Work"});

    Select(home);
    QTest::keyClick(&View(), Qt::Key_Return, Qt::ControlModifier);
    // The filter list reads Home before Work even though Work went in first.
    EXPECT_EQ(FilteredNames(), (std::vector<std::string>{"Home", "Work"}));

    // Ctrl on a category already in the filter takes out only that one.
    Select(work);
    QTest::keyClick(&View(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(FilteredNames(), std::vector<std::string>{"Home"});

    // Without Ctrl another category replaces the filter ...
    Select(myTasks);
    QTest::keyClick(&View(), Qt::Key_Enter);
    EXPECT_EQ(FilteredNames(), std::vector<std::string>{"My Tasks"});
    // ... and on the filtered category every task shows again.
    QTest::keyClick(&View(), Qt::Key_Enter);
    EXPECT_TRUE(FilteredNames().empty());
}

TEST_F(CategoryViewFixture, setFilterCommandWithCtrlHeld_addsTheSecondCategory)
{
    ITMCategory* work = AddCategory("Work");
    Qt::KeyboardModifiers held = Qt::NoModifier;
    // The command reads modifiers through this lambda instead of the keyboard, so switching held
    // to Ctrl makes it add Work rather than replace My Tasks.
    tree.HeldModifiers = [&held] { return held; };
    Select(myTasks);
    Update();
    Command(TCommand::SetFilterByCategory).trigger();
    Select(work);
    held = Qt::ControlModifier;
    Update();
    Command(TCommand::SetFilterByCategory).trigger();
    EXPECT_EQ(FilteredNames(), (std::vector<std::string>{"My Tasks", "Work"}));
}

TEST_F(CategoryViewFixture, filterOnParent_takesItsSubCategoriesAlong)
{
    ITMCategory* work = AddCategory("Work");
    AddCategory("Office", work);
    Select(work);
    tree.ToggleCategoryFilter(Qt::NoModifier);
    // Filtering a parent puts its sub-category in the filter too.
    EXPECT_EQ(FilteredNames(), (std::vector<std::string>{"Office", "Work"}));
    // Ctrl on the filtered parent takes it out together with its sub-category, which leaves the
    // filter empty.
    tree.ToggleCategoryFilter(Qt::ControlModifier);
    EXPECT_TRUE(FilteredNames().empty());
}

TEST_F(CategoryViewFixture, showTasksForAllCategories_emptiesTheCategoryCondition)
{
    ITMCategory* work = AddCategory("Work");
    Select(work);
    tree.ToggleCategoryFilter(Qt::NoModifier);
    Select(myTasks);
    tree.ToggleCategoryFilter(Qt::ControlModifier);
    Update();
    ASSERT_TRUE(Command(TCommand::CategoryFilterClear).isEnabled());
    // Clear empties the category condition even when it holds two categories.
    Command(TCommand::CategoryFilterClear).trigger();
    EXPECT_TRUE(FilteredNames().empty());
}

// One delete scenario: Answers feed the prompt in order, Questions is how many questions it must
// be asked, and Deleted says whether R&D must be gone afterwards.
struct DeleteCase {
    const char* Name;
    bool WithSubCategory;
    std::vector<bool> Answers;
    std::size_t Questions;
    bool Deleted;
};

class CategoryDeleteTest : public CategoryViewFixture, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(CategoryDeleteTest, asksAndDeletesOnlyOnYes)
{
    const DeleteCase& c = GetParam();
    ITMCategory* rd = AddCategory("R&D");
    // The sub-category gets a task of its own, so a kept R&D leaves four tasks and a deleted one
    // takes that task along.
    if (c.WithSubCategory)
        AddTask("sub task", AddCategory("Lab", rd));
    AddTask("one", rd);
    AddTask("two", rd);
    AddTask("kept", myTasks);
    // The bytes are saved before deleting, so the end of the test can show that deleting writes
    // nothing.
    facade.Save();
    const std::vector<std::uint8_t> saved = StoredBytes();
    services.Prompt.Answers.assign(c.Answers.begin(), c.Answers.end());
    Select(rd);
    Update();
    Command(TCommand::DeleteCategory).trigger();

    ASSERT_EQ(services.Prompt.Questions.size(), c.Questions);
    // The first question doubles the & in the name, and \r separates its lines.
    EXPECT_EQ(services.Prompt.Questions[0],
              "Are you sure you want to delete this category?\r'R&&D'\r(WARNING!!! All tasks that are linked to this "
              "category will be removed.)");
    // The question about sub-categories comes only after a yes to the first; a no to the first
    // ends the dialogue.
    if (c.Questions > 1) {
        EXPECT_EQ(services.Prompt.Questions[1],
                  "The Category has a sub categories.\rAre you sure you want to delete this category and all sub "
                  "categories?\r(WARNING!!! All tasks that are linked to this categories will be removed.)");
    }
    // Deleting removes the category's tasks as well, which leaves only the task under My Tasks.
    if (c.Deleted) {
        EXPECT_EQ(Rows(), std::vector<std::string>{"My Tasks"});
        ASSERT_EQ(tasks.GetCount(), 1u);
        EXPECT_EQ(tasks.GetTask(0)->GetName(), "kept");
    } else {
        EXPECT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "R&D"}));
        EXPECT_EQ(tasks.GetCount(), c.WithSubCategory ? 4u : 3u);
    }
    // Deleting leaves saving to the next save.
    EXPECT_EQ(StoredBytes(), saved);
}

// The name generator turns each case's Name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Answers, CategoryDeleteTest,
                         ::testing::Values(DeleteCase{"NoToFirst", false, {false}, 1, false},
                                           DeleteCase{"YesToFirst", false, {true}, 1, true},
                                           DeleteCase{"SubYesNo", true, {true, false}, 2, false},
                                           DeleteCase{"SubNoToFirst", true, {false}, 1, false},
                                           DeleteCase{"SubYesYes", true, {true, true}, 2, true}),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST_F(CategoryViewFixture, moveCommands_followThePositionAndKeepTheFocus)
{
    AddCategory("b");
    ITMCategory* a = AddCategory("A");
    AddCategory("c");
    // New categories go at the end, so the rows are in the order they were added.
    ASSERT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "b", "A", "c"}));

    Select(myTasks);
    Update();
    EXPECT_FALSE(Command(TCommand::CategoryMoveUp).isEnabled());
    EXPECT_TRUE(Command(TCommand::CategoryMoveDown).isEnabled());
    // GetChild(3) is the last top-level category, c, which can move up but not down.
    Select(root()->GetChild(3));
    Update();
    EXPECT_TRUE(Command(TCommand::CategoryMoveUp).isEnabled());
    EXPECT_FALSE(Command(TCommand::CategoryMoveDown).isEnabled());

    Select(a);
    Update();
    Command(TCommand::CategoryMoveUp).trigger();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "A", "b", "c"}));
    EXPECT_EQ(SelectedName(), "A");
    Update();
    Command(TCommand::CategoryMoveUp).trigger();
    // My Tasks moves like any other category, so A can go above it to row 0, where Move Up turns
    // off.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "My Tasks", "b", "c"}));
    EXPECT_EQ(SelectedName(), "A");
    Update();
    EXPECT_FALSE(Command(TCommand::CategoryMoveUp).isEnabled());
    Command(TCommand::CategoryMoveDown).trigger();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "A", "b", "c"}));
    // After moving down, the focus follows A to row 1.
    EXPECT_EQ(View().currentIndex().row(), 1);
}

TEST_F(CategoryViewFixture, subCategories_moveAndSortUnderTheirParent)
{
    ITMCategory* work = AddCategory("Work");
    AddCategory("b", work);
    ITMCategory* a = AddCategory("a", work);
    const auto children = [&] {
        std::vector<std::string> names;
        const QModelIndex parent = RowOf(work);
        for (int row = 0; row < Model().rowCount(parent); ++row)
            names.push_back(Model().index(row, 0, parent).data().toString().toStdString());
        return names;
    };
    // Expanded so that the sub-category rows can be selected.
    View().expand(RowOf(work));
    Select(a);
    Update();
    // a was added last under Work, so it cannot move down.
    EXPECT_FALSE(Command(TCommand::CategoryMoveDown).isEnabled());
    Command(TCommand::CategoryMoveUp).trigger();
    EXPECT_EQ(children(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SelectedName(), "a");
    // A move made on the category itself, without a command, also shows in the tree.
    work->GetChild(0)->MoveDown();
    EXPECT_EQ(children(), (std::vector<std::string>{"b", "a"}));
    Update();
    // With a sub-category selected, Sort puts Work's children in name order.
    Command(TCommand::SortCategories).trigger();
    EXPECT_EQ(children(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "Work"}));
}

TEST_F(CategoryViewFixture, sortCategories_ordersByNameAndNeedsTwo)
{
    Select(myTasks);
    Update();
    // With only My Tasks there is nothing to sort, so the command is off.
    EXPECT_FALSE(Command(TCommand::SortCategories).isEnabled());

    AddCategory("b");
    ITMCategory* a = AddCategory("A");
    AddCategory("c");
    Select(a);
    Update();
    ASSERT_TRUE(Command(TCommand::SortCategories).isEnabled());
    Command(TCommand::SortCategories).trigger();
    // The order ignores case, which gives A, b, c and then My Tasks; My Tasks has no fixed place
    // at the top.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "b", "c", "My Tasks"}));
    EXPECT_EQ(SelectedName(), "A");
    EXPECT_EQ(View().currentIndex().row(), 0);
}

TEST_F(CategoryViewFixture, addCategory_appendsAtTheEndAndSelectsIt)
{
    // Gives the store a journal, so the save that follows the add can be seen.
    OpenWithJournal();
    ITMCategory* work = AddCategory("Work");
    AddCategory("Home");
    Select(work);
    DialogAnswers.push_back({"Garden", 3});
    Update();
    Command(TCommand::AddCategory).trigger();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "Work", "Home", "Garden"}));
    EXPECT_EQ(SelectedName(), "Garden");
    EXPECT_EQ(tree.GetSelectedCategory()->GetImageIndex(), 3);
    // Only one dialog was shown, in create mode.
    EXPECT_EQ(DialogModes, std::vector<Mode>{Mode::Create});
    // The new category is saved at once, as one edit.
    EXPECT_EQ(facade.GetHistory().UndoText(), "New category 'Garden'");
    EXPECT_FALSE(Store().Journal.empty());

    View().setCurrentIndex(QModelIndex());
    Command(TCommand::AddCategory).trigger(); // the script cancels
    // Adding needs no current row; the cancelled dialog leaves the four rows as they were.
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(CategoryViewFixture, editCategory_writesBackAndSavesCancelLeavesAll)
{
    OpenWithJournal();
    ITMCategory* work = AddCategory("Work");
    // Appends counts writes to the store, so a cancelled edit must leave it unchanged.
    const int appends = Store().Appends;
    Select(work);
    Update();
    Command(TCommand::EditCategory).trigger(); // cancelled
    EXPECT_EQ(work->GetName(), "Work");
    EXPECT_EQ(Store().Appends, appends);

    DialogAnswers.push_back({"Office", 5});
    Command(TCommand::EditCategory).trigger();
    EXPECT_EQ(work->GetName(), "Office");
    EXPECT_EQ(work->GetImageIndex(), 5);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"My Tasks", "Office"}));
    // The accepted edit is written as a single append, and its undo text names the old name.
    EXPECT_EQ(Store().Appends, appends + 1);
    EXPECT_EQ(facade.GetHistory().UndoText(), "Edit category 'Work'");
    // Both triggers, the cancelled one and the accepted one, opened the dialog in edit mode.
    EXPECT_EQ(DialogModes, (std::vector<Mode>{Mode::Edit, Mode::Edit}));
}

TEST_F(CategoryViewFixture, counts_showOpenAndTotalEmptyForNone)
{
    ITMCategory* work = AddCategory("Work");
    AddTask("a", work);
    // The third argument adds this task as done, so Work shows 2 undone out of 3.
    AddTask("b", work, true);
    AddTask("c", work);
    const QModelIndex row = RowOf(work);
    EXPECT_EQ(row.siblingAtColumn(TCategoryTreeModel::ColumnUnDone).data().toInt(), 2);
    EXPECT_EQ(row.siblingAtColumn(TCategoryTreeModel::ColumnTotal).data().toInt(), 3);
    const QModelIndex empty = RowOf(myTasks);
    // A category with no tasks shows empty cells rather than zeros.
    EXPECT_FALSE(empty.siblingAtColumn(TCategoryTreeModel::ColumnUnDone).data().isValid());
    EXPECT_FALSE(empty.siblingAtColumn(TCategoryTreeModel::ColumnTotal).data().isValid());
    EXPECT_TRUE(View().isColumnHidden(TCategoryTreeModel::ColumnFollow));
    EXPECT_EQ(Model().headerData(TCategoryTreeModel::ColumnUnDone, Qt::Horizontal).toString(), "UnDone");
    EXPECT_EQ(Model().headerData(TCategoryTreeModel::ColumnTotal, Qt::Horizontal).toString(), "Total");
}

// A field set outside any bracket is an edit of its own, announced as it is made.
TEST_F(CategoryViewFixture, countsOfAChangeOutsideABracket_showAtOnce)
{
    ITMCategory* work = AddCategory("Work");
    ITMTask* task = AddTask("a", work);
    const auto unDone = [&] { return RowOf(work).siblingAtColumn(TCategoryTreeModel::ColumnUnDone).data().toInt(); };
    ASSERT_EQ(unDone(), 1);
    // Setting status 5 drops the undone count from 1 to 0 at once.
    task->SetStatus(5);
    EXPECT_EQ(unDone(), 0);
    // A change inside a bracket shows when the bracket closes.
    tasks.ToggleDone(0);
    // ToggleDone on task 0 turns it back to undone, so the count returns to 1.
    EXPECT_EQ(unDone(), 1);
}

TEST_F(CategoryViewFixture, doubleClickAndAltClick_filterByTheCategory)
{
    ITMCategory* work = AddCategory("Work");
    ITMCategory* home = AddCategory("Home");
    QWidget* viewport = View().viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, View().visualRect(RowOf(work)).center());
    EXPECT_EQ(FilteredNames(), std::vector<std::string>{"Work"});
    // Alt+click replaces the filter just as a double-click does.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::AltModifier, View().visualRect(RowOf(home)).center());
    EXPECT_EQ(FilteredNames(), std::vector<std::string>{"Home"});
    // A plain click only focuses.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, View().visualRect(RowOf(work)).center());
    EXPECT_EQ(FilteredNames(), std::vector<std::string>{"Home"});
    EXPECT_EQ(SelectedName(), "Work");
}

TEST_F(CategoryViewFixture, expandedStates_goIntoTheCategoriesBeforeASave)
{
    ITMCategory* work = AddCategory("Work");
    // With no sub-categories the tree draws no expand decorations.
    EXPECT_FALSE(View().rootIsDecorated());
    AddCategory("Office", work);
    ASSERT_EQ(Model().rowCount(RowOf(work)), 1);
    // Expand buttons only where there is something to expand.
    EXPECT_TRUE(View().rootIsDecorated());
    View().expand(RowOf(work));
    // Saving writes the panel's expanded state into the category under PanelViewKind, while the
    // drop-down's kind stays false.
    facade.Save();
    EXPECT_TRUE(work->GetExpanded(TTMCategoryTreeController::PanelViewKind));
    EXPECT_FALSE(work->GetExpanded(TTMCategoryTreeController::DropDownViewKind));
    View().collapse(RowOf(work));
    facade.Save();
    EXPECT_FALSE(work->GetExpanded(TTMCategoryTreeController::PanelViewKind));

    // A rebuild (after a load) expands what the categories remember.
    work->SetExpanded(TTMCategoryTreeController::PanelViewKind, true);
    // A rebuild reads the remembered state back and expands the row.
    tree.Rebuild();
    EXPECT_TRUE(View().isExpanded(RowOf(work)));
}

class ClosedDatabaseTest : public CategoryViewFixture {
protected:
    ClosedDatabaseTest() : CategoryViewFixture(false) {}
};

TEST_F(ClosedDatabaseTest, everyCategoryCommandIsDisabled)
{
    ITMCategory* work = AddCategory("Work");
    AddCategory("Home");
    Select(work);
    ASSERT_EQ(SelectedName(), "Work");
    Update();
    // Each command is checked by id, and a failure message names it.
    for (const TCommand command : {TCommand::AddCategory, TCommand::EditCategory, TCommand::DeleteCategory,
                                   TCommand::CategoryMoveUp, TCommand::CategoryMoveDown, TCommand::SortCategories,
                                   TCommand::SetFilterByCategory, TCommand::CategoryFilterClear})
        EXPECT_FALSE(Command(command).isEnabled()) << TCommandSet::Info(command).Name;
    // Nothing happens when a command is run anyway.
    Command(TCommand::DeleteCategory).trigger();
    // Neither the command nor direct calls on the controller ask a question, delete anything or
    // change the filter.
    tree.DeleteSelected();
    tree.ToggleCategoryFilter(Qt::NoModifier);
    EXPECT_TRUE(services.Prompt.Questions.empty());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Work", "Home"}));
    EXPECT_TRUE(FilteredNames().empty());
}

} // namespace
} // namespace orlo::test
