// The filter bar: rows to working filter and back, the pop-up editors of the date and set rows,
// the presets box, saving, replacing and deleting presets, clearing the filter.

#include "FilterBarFixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSettings>

#include "controllers/taskview/TaskColumnFilters.h"
#include "controllers/taskview/TaskColumnNumbers.h"
#include "model/core/TMUpdateBracket.h"

namespace orlo::test {

using FilterBarTest = FilterBarFixture;

// Captions come in the grid's row order. The completion row is a three-item combo whose items 1
// and 2 are checked by text, and the name row's tooltip tells the user that only Enter applies it.
TEST_F(FilterBarTest, theRowsComeInTheirOrderWithTheirEditors)
{
    std::vector<std::string> captions;
    for (const QString& caption : grid.Captions())
        captions.push_back(caption.toStdString());
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Completion", "Due Date", "Status", "Priority", "Task Name", "Date Created",
                                        "Date Last Modified", "Date Opened", "Date Completed"}));
    // qobject_cast gives null when the row's editor is not a QComboBox, and the next assertion
    // stops the test before count() is used.
    auto* completion = qobject_cast<QComboBox*>(grid.Editor(TTMFilterCtrl::tagDone));
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->count(), 3);
    EXPECT_EQ(completion->itemText(1), "Completed");
    EXPECT_EQ(completion->itemText(2), "Uncompleted");
    EXPECT_EQ(grid.Editor(TTMFilterCtrl::tagTaskName)->toolTip(), "Press 'Enter' for apply");
    EXPECT_EQ(grid.Editor(TTMFilterCtrl::tagDueDate)->accessibleName(), "Due Date");
}

TEST_F(FilterBarTest, aTaskNameIsAppliedOnlyByEnter)
{
    // Typing alone leaves the working filter untouched, so it stays empty with no name condition.
    TypeName("abc", false);
    EXPECT_EQ(Condition(FilterKey::TaskName), nullptr);
    EXPECT_TRUE(Work().IsEmpty());

    // The editor still holds "abc" from TypeName, so this Return alone applies it.
    QTest::keyClick(grid.Editor(TTMFilterCtrl::tagTaskName), Qt::Key_Return);
    auto* name = dynamic_cast<TTMFilterItemField_String*>(Condition(FilterKey::TaskName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "abc");
    // Only rows with a condition are highlighted; the status row has none here.
    EXPECT_TRUE(grid.IsHighlighted(TTMFilterCtrl::tagTaskName));
    EXPECT_FALSE(grid.IsHighlighted(TTMFilterCtrl::tagStatus));

    // An emptied box applied with Enter removes the condition again.
    TypeName("", true);
    EXPECT_EQ(Condition(FilterKey::TaskName), nullptr);
    EXPECT_FALSE(grid.IsHighlighted(TTMFilterCtrl::tagTaskName));
}

TEST_F(FilterBarTest, completionSetsTheDoneCondition)
{
    auto* completion = qobject_cast<QComboBox*>(grid.Editor(TTMFilterCtrl::tagDone));
    // The combo's index goes straight into the Done condition: activating 1 or 2 stores that
    // number with a value set, while index 0 drops the condition altogether.
    for (const int value : {1, 2}) {
        emit completion->activated(value);
        auto* done = dynamic_cast<TTMFilterItemField_Integer*>(Condition(FilterKey::Done));
        ASSERT_NE(done, nullptr);
        EXPECT_TRUE(done->GetHasValue());
        EXPECT_EQ(done->GetValue(), value);
    }
    emit completion->activated(0);
    EXPECT_EQ(Condition(FilterKey::Done), nullptr);
}

TEST_F(FilterBarTest, allSixStatusesShowAll_andTheConditionExcludesNothing)
{
    // Checking every status shows "All" in the row but still keeps a six-item, highlighted
    // condition. The loop below shows that such a condition rejects no task.
    EditPopup(TTMFilterCtrl::tagStatus, checkListForm, [](TFrmEditFilterCheckList& form) {
        ASSERT_EQ(form.List()->count(), 6);
        EXPECT_EQ(form.List()->item(0)->text(), "Created");
        EXPECT_FALSE(form.List()->item(0)->icon().isNull());
        form.CheckAll(true);
    });
    EXPECT_EQ(RowText(TTMFilterCtrl::tagStatus), "All");
    auto* status = dynamic_cast<TTMFilterItemField_Array*>(Condition(FilterKey::Status));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetItems().size(), 6u);
    EXPECT_TRUE(grid.IsHighlighted(TTMFilterCtrl::tagStatus));

    ITMTaskManager& tasks = facade.GetTaskManager();
    // One new task per status 0 to 5, each added inside its own update bracket that ends with the
    // iteration. FilterRecord starts from accept = true and must leave it true for every one.
    for (std::uint8_t value = 0; value <= 5; ++value) {
        TTMUpdateBracket bracket(facade);
        ITMTask* task = tasks.NewTask();
        task->SetStatus(value);
        tasks.NotifyAdded(task);
        bool accept = true;
        Work().FilterRecord(task, accept);
        EXPECT_TRUE(accept) << "status " << int(value);
    }
}

TEST_F(FilterBarTest, someStatusesAreListedByName_andUncheckingAllRemovesTheCondition)
{
    // Checking list rows 1 and 5 stores "1" and "5" in the condition and names them in the row, in
    // row order.
    CheckStatuses({1, 5});
    EXPECT_EQ(RowText(TTMFilterCtrl::tagStatus), "Open,Ok");
    auto* status = dynamic_cast<TTMFilterItemField_Array*>(Condition(FilterKey::Status));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->Contains("1"));
    EXPECT_TRUE(status->Contains("5"));
    EXPECT_FALSE(status->Contains("0"));

    // Reopening loads the row's stored choice into the shared check-list form. Unchecking
    // everything counts as a change, so Ok is enabled, and it removes the condition rather than
    // storing an empty set.
    EditPopup(TTMFilterCtrl::tagStatus, checkListForm, [](TFrmEditFilterCheckList& form) {
        EXPECT_EQ(form.List()->item(1)->checkState(), Qt::Checked) << "the editor opens with the row's choice";
        form.CheckAll(false);
    });
    EXPECT_EQ(Condition(FilterKey::Status), nullptr);
    EXPECT_EQ(RowText(TTMFilterCtrl::tagStatus), "");
}

TEST_F(FilterBarTest, cancellingAPopupChangesNothing)
{
    // Escape closes the pop-up without applying, so even a full check leaves the priority row and
    // its condition empty.
    grid.PopupEditor(TTMFilterCtrl::tagPriority)->DropDown();
    ASSERT_TRUE(host.IsOpen());
    checkListForm.CheckAll(true);
    QTest::keyClick(&checkListForm, Qt::Key_Escape);
    EXPECT_FALSE(host.IsOpen());
    EXPECT_EQ(Condition(FilterKey::Priority), nullptr);
    EXPECT_EQ(RowText(TTMFilterCtrl::tagPriority), "");
}

TEST_F(FilterBarTest, theDateRowShowsThePeriodThenPlusThenEmptyDate)
{
    // Mode button 0 is the fresh state. Button 1 switches to a relative period, enabling the
    // period box and disabling the single-date editor, and the due-date row shows the empty-date
    // box.
    EditPopup(TTMFilterCtrl::tagDueDate, dateForm, [](TFrmEditDateFilter& form) {
        EXPECT_TRUE(form.ModeButton(0)->isChecked()) << "a fresh editor says None";
        EXPECT_EQ(form.RelativeBox()->currentText(), "Today");
        EXPECT_FALSE(form.RelativeBox()->isEnabled());
        EXPECT_FALSE(form.ShowDateNullBox()->isHidden());
        form.ModeButton(1)->setChecked(true);
        EXPECT_TRUE(form.RelativeBox()->isEnabled());
        EXPECT_FALSE(form.DateOneEdit()->isEnabled());
        form.ShowDateNullBox()->setChecked(true);
    });
    // The period text and "Empty date" are joined by "+". The stored relative value 1 is what the
    // box showed as "Today".
    EXPECT_EQ(RowText(TTMFilterCtrl::tagDueDate), "Today+Empty date");
    auto* due = dynamic_cast<TTMFilterItemField_Date*>(Condition(FilterKey::DueDate));
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->GetMode(), dfRelative);
    EXPECT_EQ(due->GetRelative(), 1);
    EXPECT_TRUE(due->GetShowDateNull());
    EXPECT_TRUE(grid.IsHighlighted(TTMFilterCtrl::tagDueDate));
}

TEST_F(FilterBarTest, dateRowTexts)
{
    struct TCase {
        std::uint8_t Mode, Relative, Operator;
        TDateTime One, Begin, End;
        bool ShowNull;
        const char* Text;
    };
    // Each case sets every field. The first shows that mode 0 gives an empty text even with
    // ShowNull set. The others show that ShowNull appends "+Empty date" to a non-empty text and
    // that a range prints begin and end joined by " - ".
    const TCase cases[] = {
        {0, 1, 0, 0, 0, 0, true, ""},
        {1, 9, 0, 0, 0, 0, false, "Next Week"},
        {2, 1, 3, At(2024, 3, 1), 0, 0, false, "less or equal 2024-03-01"},
        {2, 1, 1, At(2024, 3, 1), 0, 0, true, "doesn't equal 2024-03-01+Empty date"},
        {3, 1, 0, 0, At(2024, 1, 2), At(2024, 2, 3), false, "2024-01-02 - 2024-02-03"},
    };
    for (const TCase& c : cases) {
        // Built with the same day as the fixture's clock, 2024-03-10, and the services' locale, so
        // relative periods are reckoned from that day.
        TTMDateFilterDataObject data(At(2024, 3, 10), services.Locale);
        data.Mode = c.Mode;
        data.Relative = c.Relative;
        data.Operator = c.Operator;
        data.DateOne = c.One;
        data.DateBegin = c.Begin;
        data.DateEnd = c.End;
        data.ShowDateNull = c.ShowNull;
        EXPECT_EQ(data.ToString(), c.Text);
    }
}

TEST_F(FilterBarTest, aRangeTypedInTheEditorBecomesTheCondition_andComesBackIntoTheEditor)
{
    // Mode button 3 is the range, and the two dates typed into it become the condition's begin and
    // end.
    EditPopup(TTMFilterCtrl::tagDateOpened, dateForm, [](TFrmEditDateFilter& form) {
        form.ModeButton(3)->setChecked(true);
        form.DateBeginEdit()->setDate(QDate(2024, 1, 2));
        form.DateEndEdit()->setDate(QDate(2024, 2, 3));
    });
    auto* opened = dynamic_cast<TTMFilterItemField_Date*>(Condition(FilterKey::DateOpened));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetMode(), dfRange);
    EXPECT_EQ(opened->GetDateBegin(), At(2024, 1, 2));
    EXPECT_EQ(opened->GetDateEnd(), At(2024, 2, 3));
    EXPECT_EQ(RowText(TTMFilterCtrl::tagDateOpened), "2024-01-02 - 2024-02-03");

    // Opening again fills the form from the stored condition. Ok stays disabled because the form
    // equals that condition until the user changes something.
    grid.PopupEditor(TTMFilterCtrl::tagDateOpened)->DropDown();
    EXPECT_TRUE(dateForm.ModeButton(3)->isChecked());
    EXPECT_EQ(dateForm.DateEndEdit()->date(), QDate(2024, 2, 3));
    EXPECT_FALSE(dateForm.OkButton()->isEnabled()) << "nothing changed yet";
}

TEST_F(FilterBarTest, createdAndModifiedDatesOfferNoEmptyDate)
{
    // The three rows share one date form, so each pass opens it for another row and closes it
    // before the next. Only the completion-date row keeps the empty-date box visible.
    for (const int tag : {int(TTMFilterCtrl::tagDateCreated), int(TTMFilterCtrl::tagDateModified),
                          int(TTMFilterCtrl::tagDateCompleted)}) {
        grid.PopupEditor(tag)->DropDown();
        ASSERT_TRUE(host.IsOpen());
        const bool offered = tag == TTMFilterCtrl::tagDateCompleted;
        EXPECT_EQ(!dateForm.ShowDateNullBox()->isHidden(), offered) << tag;
        host.ClosePopup();
    }
}

TEST_F(FilterBarTest, eachRowKeepsItsOwnPopupSize)
{
    // Status and priority use the same check-list form but store its size in separate sections,
    // PopupPosition1 and PopupPosition2. Reopening the status row therefore brings back 333 by 222
    // after the priority row was sized 311 by 244.
    grid.PopupEditor(TTMFilterCtrl::tagStatus)->DropDown();
    checkListForm.resize(333, 222);
    host.ClosePopup();
    grid.PopupEditor(TTMFilterCtrl::tagPriority)->DropDown();
    checkListForm.resize(311, 244);
    host.ClosePopup();

    QSettings file(checkListForm.PlacementFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value("PopupPosition1/PopupWidth").toInt(), 333);
    EXPECT_EQ(file.value("PopupPosition1/PopupHeight").toInt(), 222);
    EXPECT_EQ(file.value("PopupPosition2/PopupWidth").toInt(), 311);

    grid.PopupEditor(TTMFilterCtrl::tagStatus)->DropDown();
    EXPECT_EQ(checkListForm.size(), QSize(333, 222));
    EXPECT_EQ(host.IniSection(), "PopupPosition1");
}

TEST_F(FilterBarTest, columnFiltersAndPresetsShowInTheRows)
{
    // Filters set from the task grid's priority column feed the same working filter. The row lists
    // them as Lowest,Highest although 4 was applied before 0, and clearing the working filter
    // empties and unhighlights the row.
    ApplyTaskColumnFilter(facade, TaskColumn::Priority, 4, "Highest");
    ApplyTaskColumnFilter(facade, TaskColumn::Priority, 0, "Lowest");
    EXPECT_EQ(RowText(TTMFilterCtrl::tagPriority), "Lowest,Highest");
    EXPECT_TRUE(grid.IsHighlighted(TTMFilterCtrl::tagPriority));

    ClearWorkingFilter(facade);
    EXPECT_EQ(RowText(TTMFilterCtrl::tagPriority), "");
    EXPECT_FALSE(grid.IsHighlighted(TTMFilterCtrl::tagPriority));
}

TEST_F(FilterBarTest, thePresetsBoxShowsThePresetsName_orCustom)
{
    // With no preset selected the box has index -1, so BoxText falls back to the placeholder,
    // "Custom".
    EXPECT_EQ(BoxText(), "Custom");
    TypeName("report", true);
    // SaveAs queues the name that the scripted AskText hands back. Asked shows that exactly one
    // question was put, with its label.
    SaveAs("Reports");
    EXPECT_EQ(Asked, (std::vector<std::string>{"Enter filter preset name|Name"}));
    ASSERT_EQ(facade.GetFilterManager().PresetCount(), 1u);
    EXPECT_EQ(BoxText(), "Reports");
    EXPECT_EQ(controller.SelectedPreset(), 0);

    // Any change that makes the working filter differ from the selected preset deselects it, so
    // the box returns to Custom and SelectedPreset to -1.
    TypeName("rep", true);
    EXPECT_EQ(BoxText(), "Custom");
    EXPECT_EQ(controller.SelectedPreset(), -1);

    // A change that makes the filter equal a preset again shows that preset.
    TypeName("report", true);
    EXPECT_EQ(BoxText(), "Reports");

    // Choosing a preset in the box applies it.
    TypeName("", true);
    // The filter was emptied first, so the name row and condition can only come from the preset
    // that activating index 0 applies.
    emit Box().activated(0);
    auto* name = dynamic_cast<TTMFilterItemField_String*>(Condition(FilterKey::TaskName));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "report");
    EXPECT_EQ(RowText(TTMFilterCtrl::tagTaskName), "report");
    EXPECT_EQ(BoxText(), "Reports");
}

TEST_F(FilterBarTest, aCancelledNameSavesNothing)
{
    TypeName("x", true);
    // Names is empty, so the scripted AskText returns no name and SavePreset(-1) saves nothing.
    controller.SavePreset(-1);
    EXPECT_EQ(facade.GetFilterManager().PresetCount(), 0u);
    EXPECT_EQ(BoxText(), "Custom");
}

TEST_F(FilterBarTest, saveFilterAsListsThePresets_andReplacesOneAfterAsking)
{
    TypeName("a", true);
    SaveAs("First");
    TypeName("b", true);
    SaveAs("Second");
    TypeName("c", true);

    // The sub-menu is rebuilt from the presets: the fixed "New..." action, a separator, then one
    // entry per preset in preset order.
    controller.BuildReplaceMenu();
    QList<QAction*> entries = saveAs.actions();
    ASSERT_EQ(entries.size(), 4); // "New...", a group line, the two presets
    EXPECT_EQ(entries[0], &newPreset);
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2]->text(), "First");
    EXPECT_TRUE(entries[3]->isEnabled());

    // Answering no to the replace question keeps preset "First" as it was. The working filter "c"
    // matches no preset, so the box stays Custom.
    services.Prompt.Answers = {false};
    entries[2]->trigger();
    EXPECT_EQ(services.Prompt.Questions.back(), "Do you want to replace filter preset 'First'?");
    EXPECT_EQ(BoxText(), "Custom");

    // A yes replaces preset 0 with the working filter, which then equals it, so the box names it.
    services.Prompt.Answers = {true};
    entries[2]->trigger();
    auto* replaced =
        dynamic_cast<TTMFilterItemField_String*>(facade.GetFilterManager().Presets(0)->FindField(FilterKey::TaskName));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetText(), "c");
    EXPECT_EQ(BoxText(), "First");

    // Built again on every opening: no entries pile up; with an empty filter they are disabled.
    TypeName("", true);
    // Rebuilding drops the previous preset entries first, keeping the count at 4. An empty working
    // filter leaves those entries disabled.
    controller.BuildReplaceMenu();
    entries = saveAs.actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_FALSE(entries[2]->isEnabled());
}

TEST_F(FilterBarTest, deletingTheLastOfThreePresets_selectsAndAppliesTheNewLastOne)
{
    // Each save selects the preset just saved, so after three saves the third, index 2, is
    // selected.
    for (const char* name : {"one", "two", "three"}) {
        TypeName(name, true);
        SaveAs(name);
    }
    ASSERT_EQ(controller.SelectedPreset(), 2);
    services.Prompt.Answers = {true};
    // Deleting asks by name. The preset that is now last, index 1, is then selected and copied
    // into the working filter, so the name row reads "two" and the box holds two entries.
    controller.DeleteSelectedPreset();
    EXPECT_EQ(services.Prompt.Questions.back(), "Do you want to delete filter preset 'three'?");
    ASSERT_EQ(facade.GetFilterManager().PresetCount(), 2u);
    EXPECT_EQ(controller.SelectedPreset(), 1);
    EXPECT_EQ(BoxText(), "two");
    EXPECT_EQ(RowText(TTMFilterCtrl::tagTaskName), "two");
    EXPECT_TRUE(Work().SameAs(*facade.GetFilterManager().Presets(1)));
    EXPECT_EQ(Box().count(), 2);
}

TEST_F(FilterBarTest, deletingTheOnlyPresetLeavesCustom_andNoKeepsIt)
{
    TypeName("only", true);
    SaveAs("only");
    services.Prompt.Answers = {false};
    // The first answer is no, so the preset stays. The second, yes, deletes it and leaves no
    // selection.
    controller.DeleteSelectedPreset();
    EXPECT_EQ(facade.GetFilterManager().PresetCount(), 1u);

    services.Prompt.Answers = {true};
    controller.DeleteSelectedPreset();
    EXPECT_EQ(facade.GetFilterManager().PresetCount(), 0u);
    EXPECT_EQ(controller.SelectedPreset(), -1);
    EXPECT_EQ(BoxText(), "Custom");
    EXPECT_EQ(RowText(TTMFilterCtrl::tagTaskName), "only") << "the working filter stays";
}

TEST_F(FilterBarTest, clearingTheFilterKeepsTheCategorySelection)
{
    // The category condition already exists in an empty working filter but is hidden. The item
    // given to it must survive the clear and must not count toward IsEmpty.
    auto* category = dynamic_cast<TTMFilterItemField_Array*>(Condition(FilterKey::Category));
    ASSERT_NE(category, nullptr);
    ASSERT_TRUE(category->GetHidden());
    const std::string myTasks = facade.GetCategoryManager().GetRoot()->GetChild(0)->GetIDString();
    category->AddItem(myTasks, "My Tasks");
    TypeName("abc", true);
    CheckStatuses({0});

    QAction clear("Clear Filter");
    controller.SetAction(TTMFilterCtrl::cmdClearFilter, &clear);
    // UpdateActions recomputes the enabled states. Clear Filter is enabled while a visible
    // condition exists, and turns off once they are cleared.
    controller.GetActions().UpdateActions();
    ASSERT_TRUE(clear.isEnabled());
    clear.trigger();

    EXPECT_TRUE(Work().IsEmpty());
    EXPECT_EQ(Condition(FilterKey::TaskName), nullptr);
    // Clearing keeps the very same category field object, with its item.
    ASSERT_EQ(Condition(FilterKey::Category), category);
    EXPECT_TRUE(category->Contains(myTasks));
    EXPECT_EQ(RowText(TTMFilterCtrl::tagTaskName), "");
    EXPECT_EQ(RowText(TTMFilterCtrl::tagStatus), "");
    controller.GetActions().UpdateActions();
    EXPECT_FALSE(clear.isEnabled());
}

TEST_F(FilterBarTest, commandRules)
{
    QAction remove, presets, add, clear;
    controller.SetAction(TTMFilterCtrl::cmdDeletePreset, &remove);
    controller.SetAction(TTMFilterCtrl::cmdPresets, &presets);
    controller.SetAction(TTMFilterCtrl::cmdNewPreset, &add);
    controller.SetAction(TTMFilterCtrl::cmdClearFilter, &clear);
    // states() refreshes the actions, then reads them in this order: delete preset, presets, the
    // presets box, new preset, clear filter.
    const auto states = [&] {
        controller.GetActions().UpdateActions();
        return std::vector<bool>{remove.isEnabled(), presets.isEnabled(), box.isEnabled(), add.isEnabled(),
                                 clear.isEnabled()};
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false}));
    TypeName("a", true);
    // A name condition enables new preset and clear. Saving it turns on delete and the presets
    // list too, since a preset now exists and is selected.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true, true}));
    SaveAs("A");
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true, true}));
    TypeName("", true);
    // Emptying the filter deselects the preset, so delete, new and clear turn off. The presets
    // list and the box stay on because a preset still exists.
    EXPECT_EQ(states(), (std::vector<bool>{false, true, true, false, false}));

    // No database: nothing.
    facade.SetStream(nullptr);
    // Without a stream every command is disabled, even though a preset was saved.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false}));
}

} // namespace orlo::test
