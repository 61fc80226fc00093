/*
 * Drives the column layout controller against the task grid, the facade's layout store and a
 * layout box on a toolbar. Each test first runs Switch, the sequence the window uses to enter the
 * task view, or sets the view and box by hand. Layouts are then saved, replaced, deleted or picked
 * through the box, and the grid and the store are checked. A scripted prompt answers yes/no
 * questions and records them, and AskText records each name request and returns the test's answer.
 * The last test loads hand-built layout bytes and writes them back, to show that another view's
 * layouts survive untouched.
 */
#include <QComboBox>
#include <QToolBar>

#include "HandBytes.h"
#include "TaskViewFixture.h"
#include "controllers/layouts/TMColumnLayoutController.h"
#include "controllers/layouts/LayoutBoxAction.h"
#include "model/fileformat/TArch.h"
#include "model/layouts/STColumnList.h"

using namespace orlo;
using namespace orlo::test;

namespace {

using Names = std::vector<std::string>;

// The task grid, the facade's layout store and the real layout box on a toolbar, joined by the
// controller as the main window joins them.
class ColumnLayoutsTest : public TaskViewFixture {
protected:
    // The toolbar member is declared before box, so the toolbar is already built when this
    // initializer passes its address.
    ColumnLayoutsTest() : box(new TLayoutBoxAction(&toolbar))
    {
        toolbar.addAction(box);
        box->setEnabled(true);
        layouts.Prompt = &prompt;
        // Records each request as question|label|value and returns answer, which stays empty
        // unless a test sets it.
        layouts.AskText = [this](const std::string& question, const std::string& label,
                                 const std::string& value) -> std::optional<std::string> {
            asked.push_back(question + "|" + label + "|" + value);
            return answer;
        };
        layouts.SetStore(&store());
    }
    ~ColumnLayoutsTest() override { layouts.SetStore(nullptr); }

    TSTColumnListList& store() { return facade.GetColumnLayouts(); }
    // The window's switch to the task view.
    void Switch()
    {
        // Storing with true asks before saving a modified layout. Modified is then cleared so each
        // test starts from an unchanged layout.
        layouts.StoreCurrentLayout(true);
        layouts.SetView(&grid);
        layouts.SetKind(TSTColumnList::TaskView);
        layouts.SetLayoutBox(box);
        layouts.FillLayoutBox();
        layouts.Modified = false;
    }
    // The box creates its combo under the toolbar, and the combo is found by its object name.
    QComboBox& Combo() const { return *toolbar.findChild<QComboBox*>("dxComboColumnLayouts"); }
    Names BoxItems() const
    {
        Names items;
        for (int i = 0; i < Combo().count(); ++i)
            items.push_back(Combo().itemText(i).toStdString());
        return items;
    }
    // Kind 0 is the kind these tests count task-view layouts under. With no current layout the
    // name reads "(none)".
    std::string CurrentName() { return store().GetCurrent(0) ? store().GetCurrent(0)->Name : "(none)"; }
    int NameColumn() const { return grid.findColumn("TasksName"); }
    // Sorted columns by their stored names, in priority order, with the order.
    Names Sorting() const
    {
        Names sorted;
        // grid.sorting() comes in priority order. Unsorted entries are skipped, and each column
        // index is turned into that column's stored name.
        for (const auto& sort : grid.sorting())
            if (sort.order != DataGridSortOrder::None)
                sorted.push_back(columnAt(grid.columns(), sort.column).name.toStdString() +
                                 (sort.order == DataGridSortOrder::Ascending ? " asc" : " desc"));
        return sorted;
    }

    QToolBar toolbar;
    TLayoutBoxAction* box;
    TTMColumnLayoutController layouts;
    std::vector<std::string> asked;
    std::optional<std::string> answer;
};

TEST_F(ColumnLayoutsTest, firstFill_createsTheDefaultLayoutFromTheGridAsItStands)
{
    // The due column is hidden before the first fill, so the default layout created from the grid
    // must record it as not visible.
    const int due = Column(TaskColumn::DueDate);
    grid.setColumnVisible(due, false);
    ASSERT_EQ(store().CountOfKind(0), 0);
    Switch();
    ASSERT_EQ(store().CountOfKind(0), 1);
    const TSTColumnList* created = store().GetOfKind(0, 0);
    EXPECT_EQ(created->Name, "Default Task View Layout");
    EXPECT_EQ(CurrentName(), "Default Task View Layout");
    EXPECT_EQ(BoxItems(), Names{"Default Task View Layout"});
    EXPECT_EQ(Combo().currentIndex(), 0);
    EXPECT_EQ(created->Columns.size(), static_cast<std::size_t>(grid.columnCount()));
    const std::string dueName = columnAt(grid.columns(), due).name.toStdString();
    const auto entry = std::find_if(created->Columns.begin(), created->Columns.end(),
                                    [&](const TSTColumn& column) { return column.Name == dueName; });
    ASSERT_NE(entry, created->Columns.end());
    EXPECT_FALSE(entry->Visible);
    // With one layout it cannot be deleted.
    EXPECT_FALSE(layouts.CanDelete());
    EXPECT_TRUE(layouts.CanSaveAs());
}

TEST_F(ColumnLayoutsTest, saveAsAnExistingNameInCapitals_asksAndReplacesKeepingItsSpelling)
{
    Switch();
    grid.setColumnWidth(NameColumn(), 333);
    prompt.Answers = {false};
    // Names match without regard to case, so the upper-case name finds the default layout and asks
    // first. "No" leaves its stored name-column width as it was.
    layouts.SaveLayoutAs("DEFAULT TASK VIEW LAYOUT");
    EXPECT_EQ(prompt.Questions,
              Names{"The Layout with name 'DEFAULT TASK VIEW LAYOUT' already exists.\rDo you want to replace it?"});
    auto nameWidth = [this] {
        for (const TSTColumn& column : store().GetOfKind(0, 0)->Columns)
            if (column.Name == "TasksName")
                return column.Width;
        return -1;
    };
    EXPECT_NE(nameWidth(), 333); // "No" changes nothing

    prompt.Answers = {true};
    // Yes copies the grid into the existing layout. The store keeps one layout with its original
    // spelling and the new width 333.
    layouts.SaveLayoutAs("DEFAULT TASK VIEW LAYOUT");
    EXPECT_EQ(store().CountOfKind(0), 1);
    EXPECT_EQ(store().GetOfKind(0, 0)->Name, "Default Task View Layout");
    EXPECT_EQ(nameWidth(), 333);
    EXPECT_EQ(BoxItems(), Names{"Default Task View Layout"});
}

TEST_F(ColumnLayoutsTest, deleteIsDisabledWithOneLayout_deletingTheCurrentOfTwoAppliesTheOther)
{
    Switch();
    grid.setColumnWidth(NameColumn(), 250);
    // Saving under a new name adds the layout, selects it and puts it second in the box.
    layouts.SaveLayoutAs("Wide names");
    EXPECT_EQ(BoxItems(), (Names{"Default Task View Layout", "Wide names"}));
    EXPECT_EQ(CurrentName(), "Wide names");
    EXPECT_EQ(Combo().currentIndex(), 1);
    EXPECT_TRUE(layouts.CanDelete());

    prompt.Answers = {true};
    // Deleting the current layout asks with its name, then applies the remaining one. As a result
    // the width 250 is gone and delete is off again.
    layouts.DeleteCurrentLayout();
    EXPECT_EQ(prompt.Questions, Names{"Are you sure you want to delete this layout?\r'Wide names'"});
    EXPECT_EQ(BoxItems(), Names{"Default Task View Layout"});
    EXPECT_EQ(CurrentName(), "Default Task View Layout");
    EXPECT_NE(grid.columnWidth(NameColumn()), 250); // the remaining layout was applied
    EXPECT_FALSE(layouts.CanDelete());
}

TEST_F(ColumnLayoutsTest, sortPriorities_areStoredInOrderAndRestored)
{
    Switch();
    const int due = grid.findColumn("TasksDueDateTime");
    ASSERT_GE(due, 0);
    grid.setSortOrder(due, DataGridSortOrder::Descending);
    grid.setSortOrder(NameColumn(), DataGridSortOrder::Ascending);
    ASSERT_EQ(Sorting(), (Names{"TasksDueDateTime desc", "TasksName asc"}));
    layouts.SaveLayoutAs("By due date");
    // The lookup by lower-case name finds the saved layout. Its sort text holds one entry per
    // sorted column, in priority order, keyed by the column's position in the grid.
    const TSTColumnList* saved = store().FindByName("by due date");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->SortText, (Names{std::to_string(grid.columnPosition(due)) + "=2",
                                      std::to_string(grid.columnPosition(NameColumn())) + "=1"}));

    // Picking the other layout drops this sorting; picking this one again restores it.
    box->Pick(0);
    EXPECT_EQ(CurrentName(), "Default Task View Layout");
    EXPECT_EQ(Sorting(), Names{});
    // A hand-set sort is not kept: picking the saved layout replaces it with the stored sorting.
    grid.setSortOrder(NameColumn(), DataGridSortOrder::Descending);
    box->Pick(1);
    EXPECT_EQ(Sorting(), (Names{"TasksDueDateTime desc", "TasksName asc"}));
}

TEST_F(ColumnLayoutsTest, pickingAnotherLayoutDropsARearrangement_savingKeepsItSilently)
{
    Switch();
    layouts.SaveLayoutAs("Second");
    layouts.SetView(&grid);
    // This connection is what sets Modified when the grid's arrangement changes. Without it the
    // width change below would leave the flag false.
    QObject::connect(&grid, &DataGrid::arrangementChanged, &layouts, [this] { layouts.ArrangementChanged(); });
    layouts.Modified = false;

    grid.setColumnWidth(NameColumn(), 401);
    EXPECT_TRUE(layouts.Modified);
    box->Pick(0); // no question; the rearrangement is gone
    EXPECT_TRUE(prompt.Questions.empty());
    EXPECT_FALSE(layouts.Modified);
    EXPECT_NE(grid.columnWidth(NameColumn()), 401);

    grid.setColumnWidth(NameColumn(), 402);
    // Storing with false saves the change without a question and clears the flag, so picking away
    // and back restores width 402.
    layouts.StoreCurrentLayout(false); // what every save does
    EXPECT_TRUE(prompt.Questions.empty());
    EXPECT_FALSE(layouts.Modified);
    box->Pick(1);
    box->Pick(0);
    EXPECT_EQ(grid.columnWidth(NameColumn()), 402);

    // Switching views asks first; "No" keeps the layout as it was and the flag set.
    grid.setColumnWidth(NameColumn(), 403);
    prompt.Answers = {false};
    // With true, a modified layout raises the save question. "No" neither saves nor clears
    // Modified.
    layouts.StoreCurrentLayout(true);
    EXPECT_EQ(prompt.Questions, Names{"The Columns Layout was changed, do you want to save it?"});
    EXPECT_TRUE(layouts.Modified);
}

TEST_F(ColumnLayoutsTest, promptProposesTheCurrentName_orColumnLayoutAndTheCount)
{
    // A store holding only another view's layout: the task view has none yet.
    store().AddLayout("Other view")->Kind = 1;
    layouts.SetView(&grid);
    layouts.SetLayoutBox(box);
    layouts.PromptSaveLayoutAs();
    EXPECT_EQ(asked, Names{"ColumnLayout1|Name:|ColumnLayout1"});

    Switch();
    asked.clear();
    answer = "Mine";
    layouts.PromptSaveLayoutAs();
    EXPECT_EQ(asked, Names{"Default Task View Layout|Name:|Default Task View Layout"});
    EXPECT_EQ(CurrentName(), "Mine");
}

TEST_F(ColumnLayoutsTest, otherViewsLayouts_areNeitherShownNorChangedAndAreWrittenBack)
{
    THandBytes section;
    section.Int(2);
    // Two layouts follow the count, the second of kind 1 with sort text "0=1". The two names at
    // the end come back as the current layouts, which PeekCurrent(1) confirms after the round
    // trip.
    section.Str("Task view").Int(0).Int(1).Str("TasksName").Byte(1).Int(210).Int(-1).Str("");
    section.Str("Reminders").Int(1).Int(1).Str("colAlarm").Byte(1).Int(80).Int(-1).Str("0=1\r\n");
    section.Str("Task view").Str("Reminders");
    const std::vector<std::uint8_t> bytes = section.Get();
    {
        TMemoryStream stream(bytes);
        TTMArch arch(stream);
        // The reread below sets the same file version before loading.
        arch.FileVersion = 22;
        store().LoadLayouts(arch);
    }
    Switch();
    // Only the kind-0 layout reaches the box, and its width 210 is applied to the name column.
    EXPECT_EQ(BoxItems(), Names{"Task view"});
    EXPECT_EQ(grid.columnWidth(NameColumn()), 210);

    prompt.Answers = {true};
    // A name held by another view's layout, matched without regard to case, gives an error rather
    // than a replace question.
    layouts.SaveLayoutAs("REMINDERS");
    EXPECT_EQ(prompt.Errors, Names{"Layout with name 'REMINDERS' already exists on another View."});
    grid.setColumnWidth(NameColumn(), 260);
    layouts.SaveLayoutAs("Task view");
    layouts.SaveLayoutAs("Another");

    // Writing the whole store and reading it back shows the kind-1 layout unchanged and current
    // for its kind, while the task view now has two layouts.
    TMemoryStream written;
    TTMArch arch(written);
    arch.SetMode(TTMArch::Writing);
    store().SaveLayouts(arch);
    TSTColumnListList reread;
    TMemoryStream again(written.Bytes());
    TTMArch readArch(again);
    readArch.FileVersion = 22;
    reread.LoadLayouts(readArch);
    const TSTColumnList* other = reread.FindByName("Reminders");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Kind, 1);
    EXPECT_EQ(other->Columns, (std::vector<TSTColumn>{{"colAlarm", true, 80, -1}}));
    EXPECT_EQ(other->SortText, Names{"0=1"});
    EXPECT_EQ(reread.PeekCurrent(1), other);
    EXPECT_EQ(reread.CountOfKind(0), 2);
}

} // namespace
