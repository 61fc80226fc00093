// What the task grid shows: display texts, colours, strike-out, group rows, sort orders and
// the footer, read from a grid over a real database.

#include "TaskViewFixture.h"

#include <QBrush>
#include <QCoreApplication>

#include "controllers/taskview/TaskColumnList.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/tasks/TMTaskTypes.h"
#include "widgets/datagrid/DataGridFooter.h"
#include "widgets/datagrid/DataGridRoles.h"

namespace orlo::test {

using TaskDataSourceTest = TaskViewFixture;

// A task due in 2.5/24 days, that is 2.5 hours, shows " 2h 30m" with a leading blank and carries
// no foreground colour of its own.
TEST_F(TaskDataSourceTest, timeLeft_hasLeadingBlank_andTurnsRedWhenOverdue)
{
    ITMTask* task = AddTask("Report", 2, nullptr, clock.Current + 2.5 / 24);
    EXPECT_EQ(Cell(task, TaskColumn::TimeLeft).toStdString(), " 2h 30m");
    EXPECT_FALSE(CellValue(task, TaskColumn::TimeLeft, Qt::ForegroundRole).isValid());

    // Three hours later the task is half an hour overdue. The text turns negative, and both Time
    // Left and Days Left get a red foreground.
    clock.Current += 3.0 / 24;
    EXPECT_TRUE(Cell(task, TaskColumn::TimeLeft).startsWith('-'));
    for (std::int32_t number : {TaskColumn::TimeLeft, TaskColumn::DaysLeft})
        EXPECT_EQ(qvariant_cast<QBrush>(CellValue(task, number, Qt::ForegroundRole)).color(), QColor(Qt::red));
}

// A done task that is a day overdue still shows empty left-time cells and no red.
TEST_F(TaskDataSourceTest, doneTask_showsNoTimeLeftOrDaysLeft)
{
    ITMTask* task = AddTask("Report", 2, nullptr, clock.Current - 1);
    task->SetDone(true);
    EXPECT_EQ(Cell(task, TaskColumn::TimeLeft), QString());
    EXPECT_EQ(Cell(task, TaskColumn::DaysLeft), QString());
    EXPECT_FALSE(CellValue(task, TaskColumn::TimeLeft, Qt::ForegroundRole).isValid());
}

// Days Left counts calendar days, not 24-hour spans. A due time just after the next midnight gives
// 1, any time on the same day gives 0, and the evening before gives -1.
TEST_F(TaskDataSourceTest, daysLeft_countsWholeDaysFromToday)
{
    struct Case {
        TDateTime due;
        const char* expected;
    };
    const Case cases[] = {
        {At(2024, 3, 11, 0, 30), "1"},
        {At(2024, 3, 10, 23, 59), "0"},
        {At(2024, 3, 10, 0, 0), "0"},
        {At(2024, 3, 9, 18, 0), "-1"},
    };
    for (const Case& c : cases) {
        // Early and late on the same day must give the same answer, which shows that the time of
        // day is ignored.
        for (double now : {At(2024, 3, 10, 0, 0), At(2024, 3, 10, 23, 0)}) {
            clock.Current = now;
            ITMTask* task = AddTask("t", 2, nullptr, c.due);
            EXPECT_EQ(Cell(task, TaskColumn::DaysLeft).toStdString(), c.expected) << FormatIsoDateTime(c.due);
        }
    }
}

// Rows past either end, an unknown column number and Resources on this task all read as null; only
// the real cell has data.
TEST_F(TaskDataSourceTest, cellsOutsideTheRecords_areNull)
{
    auto& source = controller->GetTaskDataSource();
    AddTask("only");
    EXPECT_FALSE(source.GetValue(1, TaskColumn::Name).isValid());
    EXPECT_FALSE(source.GetValue(-1, TaskColumn::Name).isValid());
    EXPECT_FALSE(source.GetValue(0, 10).isValid());
    EXPECT_FALSE(source.GetValue(0, TaskColumn::Resources).isValid());
    EXPECT_EQ(source.GetValue(0, TaskColumn::Name).toString(), "only");
}

// A new task without dates has no due, reminder, opened or completed value, so each reads as null
// rather than as a zero date.
TEST_F(TaskDataSourceTest, valuesThatDoNotApply_areNull)
{
    ITMTask* task = AddTask("plain");
    auto& source = controller->GetTaskDataSource();
    for (std::int32_t number :
         {TaskColumn::DueDateTime, TaskColumn::DueDate, TaskColumn::TimeLeft, TaskColumn::DaysLeft,
          TaskColumn::ReminderTime, TaskColumn::DateOpened, TaskColumn::DateCompleted})
        EXPECT_FALSE(source.GetValue(0, number).isValid()) << number;
    // The Category value is the category's ID string; the readable name appears only in the
    // display text.
    EXPECT_EQ(source.GetValue(0, TaskColumn::CategoryId).toString().toStdString(), myTasks->GetIDString());
    EXPECT_EQ(source.GetRecordId(0).toStdString(), task->GetIDString());
}

// Strike-out is off by default. Once CrossOutDone is applied, it covers every column of a done row
// and none of an open one.
TEST_F(TaskDataSourceTest, crossOutDone_strikesEveryCellOfDoneRows)
{
    ITMTask* done = AddTask("done");
    ITMTask* open = AddTask("open");
    done->SetDone(true);
    EXPECT_FALSE(CellValue(done, TaskColumn::Name, DataGridRole::StrikeOut).toBool());

    TTaskGridViewOptions options;
    options.Cells.CrossOutDone = true;
    ApplyTaskGridViewOptions(grid, *controller, options);
    for (std::int32_t number : {TaskColumn::Name, TaskColumn::Priority, TaskColumn::DateModified})
        EXPECT_TRUE(CellValue(done, number, DataGridRole::StrikeOut).toBool());
    EXPECT_FALSE(CellValue(open, TaskColumn::Name, DataGridRole::StrikeOut).toBool());
}

TEST_F(TaskDataSourceTest, tickingDone_inTheGrid_tellsTheModelAndRefiltersTheRow)
{
    ITMTask* task = AddTask("tick me");
    AddTask("other");
    // Only open tasks are shown.
    ITMFilterItemField* field = facade.GetFilterManager().WorkItem()->AddField(FilterFieldIntegerClass, "FDone");
    auto* done = dynamic_cast<TTMFilterItemField_Integer*>(field);
    ASSERT_NE(done, nullptr);
    done->SetHasValue(true);
    done->SetValue(2); // 1 done, 2 not done
    controller->Refresh();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"tick me", "other"}));

    int doneEdits = 0;
    QObject::connect(controller.get(), &TTMTaskViewController::DoneEdited, [&] { ++doneEdits; });
    const QModelIndex check = RowOf(task).siblingAtColumn(Column(TaskColumn::Done));
    // The tick goes through the grid's proxy as a click would. The edit arrives queued, so pending
    // events are processed before checking.
    ASSERT_TRUE(grid.proxy()->setData(check, Qt::Checked, Qt::CheckStateRole));
    QCoreApplication::processEvents();

    EXPECT_TRUE(task->GetDone());
    EXPECT_EQ(doneEdits, 1);
    // Done now fails the filter, so the row leaves the grid, and DoneEdited fires exactly once.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"other"}));
}

TEST_F(TaskDataSourceTest, onlyTheDoneCell_acceptsEdits)
{
    ITMTask* task = AddTask("keep");
    auto& source = controller->GetTaskDataSource();
    // Name refuses edits and has no check box; only Done is user-checkable.
    EXPECT_FALSE(source.setData(source.index(0, Column(TaskColumn::Name)), "changed", Qt::EditRole));
    EXPECT_EQ(task->GetName(), "keep");
    EXPECT_FALSE(source.flags(source.index(0, Column(TaskColumn::Name))) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(source.flags(source.index(0, Column(TaskColumn::Done))) & Qt::ItemIsUserCheckable);
}

// Groups are whole days. Evening and morning of the same day share a group and keep the order they
// were added, not their times, and the undated task forms the first group with an empty value
// after the caption.
TEST_F(TaskDataSourceTest, groupingByDueDateTime_groupsByDay_withUndatedTasksFirst)
{
    AddTask("evening", 2, nullptr, At(2024, 3, 12, 17, 0));
    AddTask("later", 2, nullptr, At(2024, 3, 13, 8, 0));
    AddTask("morning", 2, nullptr, At(2024, 3, 12, 9, 0));
    AddTask("undated");
    grid.groupBy(Column(TaskColumn::DueDateTime));
    grid.expandAll();

    const std::string caption = "Due Date&Time: ";
    EXPECT_EQ(Rows(), (std::vector<std::string>{caption, "undated", caption + "2024-03-12", "evening", "morning",
                                                caption + "2024-03-13", "later"}));
}

// Group order follows the category tree, Zeta before Alpha and then Alpha's child, rather than the
// names, and each caption is the full path text.
TEST_F(TaskDataSourceTest, groupingByCategory_readsThePathText_inTreeOrder)
{
    auto& categories = facade.GetCategoryManager();
    ITMCategory* zeta = categories.AddCategory(myTasks, "Zeta", 2);
    ITMCategory* alpha = categories.AddCategory(myTasks, "Alpha", 3);
    ITMCategory* deep = categories.AddCategory(alpha, "Deep", 4);
    AddTask("in deep", 2, deep);
    AddTask("in alpha", 2, alpha);
    AddTask("in zeta", 2, zeta);
    grid.groupBy(Column(TaskColumn::CategoryId));
    grid.expandAll();

    const std::string caption = "Category: ";
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{caption + zeta->GetPathText(), "in zeta", caption + alpha->GetPathText(),
                                        "in alpha", caption + deep->GetPathText(), "in deep"}));
    EXPECT_NE(deep->GetPathText(), "Deep"); // a deeper category shows its ancestors
}

TEST_F(TaskDataSourceTest, sortingByPriority_putsUrgentAfterHighest)
{
    AddTask("urgent", prUrgent);
    AddTask("highest", prHighest);
    AddTask("lowest", prLowest);
    AddTask("normal", prNormal);
    grid.setSortOrder(Column(TaskColumn::Priority), DataGridSortOrder::Ascending);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"lowest", "normal", "highest", "urgent"}));
    // Task 0 is the urgent task added first, and its cell shows the word, not the number.
    EXPECT_EQ(Cell(manager.GetTask(0), TaskColumn::Priority), "Urgent");
}

TEST_F(TaskDataSourceTest, sortingByCategory_followsTheTreeNotTheNames)
{
    auto& categories = facade.GetCategoryManager();
    ITMCategory* zeta = categories.AddCategory(myTasks, "Zeta", 2);
    ITMCategory* alpha = categories.AddCategory(myTasks, "Alpha", 3);
    AddTask("a", 2, alpha);
    AddTask("z", 2, zeta);
    AddTask("top", 2, myTasks);
    grid.setSortOrder(Column(TaskColumn::CategoryId), DataGridSortOrder::Ascending);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"top", "z", "a"}));

    // Moving a category re-sorts the rows.
    myTasks->MoveChildDown(0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"top", "a", "z"}));
}

// Sorting uses the due date even of a done task whose Time Left cell is empty, so "done soon"
// still comes first.
TEST_F(TaskDataSourceTest, sortingByTimeLeft_usesTheDueDates_evenOfDoneTasks)
{
    ITMTask* doneSoon = AddTask("done soon", 2, nullptr, clock.Current + 1);
    AddTask("later", 2, nullptr, clock.Current + 5);
    AddTask("sooner", 2, nullptr, clock.Current + 2);
    doneSoon->SetDone(true);
    grid.setSortOrder(Column(TaskColumn::TimeLeft), DataGridSortOrder::Ascending);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"done soon", "sooner", "later"}));
}

TEST_F(TaskDataSourceTest, footer_countsNames_andSumsDurationsInTheChosenFormat)
{
    ITMTask* a = AddTask("a");
    ITMTask* b = AddTask("b");
    a->SetEstimatedTime(1.5);
    b->SetEstimatedTime(0.5 + 1.0 / 48); // 12h 30m
    a->SetActualTime(0.25);
    // The times were set on the tasks directly, so the grid is refreshed before its footer is
    // read.
    controller->Refresh();
    auto* summaries = grid.summaries();
    EXPECT_EQ(summaries->footerText(Column(TaskColumn::Name)), "Count: 2");
    EXPECT_EQ(summaries->footerText(Column(TaskColumn::EstimatedTime)), "2d 30m");
    EXPECT_EQ(summaries->footerText(Column(TaskColumn::ActualTime)), " 6h 0m");

    TTaskGridViewOptions options;
    options.Cells.RoundEA = dfHoursMinutes;
    ApplyTaskGridViewOptions(grid, *controller, options);
    EXPECT_EQ(summaries->footerText(Column(TaskColumn::EstimatedTime)), "48h 30m");
    EXPECT_EQ(Cell(a, TaskColumn::EstimatedTime), "36h 0m");
}

TEST_F(TaskDataSourceTest, noteColumn_followsNoteAsPlainText)
{
    ITMTask* task = AddTask("noted");
    task->SetNote({"first line", "second   "});
    task->SetNoteRTF({"{\\rtf1 first line\\par second}"});
    auto& source = controller->GetTaskDataSource();
    // By default the value is the raw RTF, while the display is the plain preview with the second
    // line's trailing blanks trimmed. NoteAsPlainText turns the value plain too.
    EXPECT_EQ(source.GetValue(0, TaskColumn::Note).toString(), "{\\rtf1 first line\\par second}");
    EXPECT_EQ(Cell(task, TaskColumn::Note), "first line\nsecond"); // the preview line

    TTaskGridViewOptions options;
    options.Cells.NoteAsPlainText = true;
    ApplyTaskGridViewOptions(grid, *controller, options);
    EXPECT_EQ(source.GetValue(0, TaskColumn::Note).toString(), "first line\nsecond");
}

TEST_F(TaskDataSourceTest, imagesAndInfoFlags)
{
    ITMTask* task = AddTask("flags", prHigh);
    // Without flags, the Info cell has no image.
    EXPECT_FALSE(CellValue(task, TaskColumn::InfoFlags, Qt::DecorationRole).isValid());
    task->SetURL("https://example.org");
    task->SetNote({"n"});
    // A link and a note give the flags 1 | 8 in the value, and then the priority, status, category
    // and info cells all carry an icon.
    EXPECT_EQ(controller->GetTaskDataSource().GetValue(0, TaskColumn::InfoFlags).toInt(), 1 | 8);
    for (std::int32_t number :
         {TaskColumn::Priority, TaskColumn::Status, TaskColumn::CategoryId, TaskColumn::InfoFlags})
        EXPECT_FALSE(qvariant_cast<QIcon>(CellValue(task, number, Qt::DecorationRole)).isNull()) << number;
    EXPECT_EQ(Cell(task, TaskColumn::CategoryId), "My Tasks");
    EXPECT_EQ(Cell(task, TaskColumn::Hyperlink, DataGridRole::Hyperlink), "https://example.org");
}

// SetVisibleText writes one character per column from the first. A shorter text leaves the
// remaining columns as they were, so column 5 stays hidden, and characters past the 22nd are
// ignored.
TEST(TaskColumnListTest, visibleText_walksTextAndListTogether)
{
    TTaskColumnList list;
    ASSERT_EQ(list.Count(), 22);
    EXPECT_EQ(list.GetVisibleText(), std::string(22, '1'));
    list.GetColumn(5)->Visible = false;
    list.SetVisibleText("010");
    EXPECT_EQ(list.GetVisibleText(), "010" + std::string("11") + "0" + std::string(16, '1'));
    EXPECT_EQ(list.GetColumn(1)->Caption, "Done");

    list.SetVisibleText(std::string(30, '0') + "x");
    EXPECT_EQ(list.GetVisibleText(), std::string(22, '0'));
    // The 'x' leaves the second column hidden, while both '1's show theirs.
    list.SetVisibleText("1x1");
    EXPECT_EQ(list.GetVisibleText().substr(0, 3), "101");

    // Out-of-range reads return null and Delete(99) removes nothing, so Add brings the count to 23
    // with a hidden column, and Reset restores the default 22.
    EXPECT_EQ(list.GetColumn(22), nullptr);
    list.Delete(99);
    EXPECT_EQ(list.Add().Visible, false);
    EXPECT_EQ(list.Count(), 23);
    list.Reset();
    EXPECT_EQ(list.Count(), 22);
}

} // namespace orlo::test
