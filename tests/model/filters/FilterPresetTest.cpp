/*
 * Tests the filter manager's preset operations and the rules for equality, copying and clearing of
 * conditions. The fixture attaches a listener to the facade's event manager and records each
 * event, so a test can clear the record, perform one operation and check exactly which events it
 * raised. Presets hold copies of the working filter's visible conditions, while the working filter
 * keeps a hidden FCategory condition that saving, applying, replacing and clearing leave in place.
 * Out-of-range indices, duplicate keys and mismatched kinds raise EContractViolation, and the
 * tests check that nothing changed.
 */
#include "FilterTestFixture.h"
#include "model/core/TMContract.h"
#include "model/core/TMEventManager.h"
#include "model/filters/TMFilterItem.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// Records the hub's events as "kind:text".
class FilterPresetTest : public FilterFixture {
protected:
    // Events raised during fixture setup may already be recorded, so tests clear the record before
    // the operation they check.
    FilterPresetTest()
    {
        listener.OnEvent = [this](const TTMEvent& e) { events.push_back(std::to_string(e.Kind) + ":" + e.Text); };
        listener.SetEventManager(&facade.GetEventManager());
    }

    // The working filter of a typical session: a status choice and the selected category.
    void SelectHomeAndOpenTasks()
    {
        AddArray("FStatus").AddItem("1", "Open");
        dynamic_cast<TTMFilterItemField_Array&>(*Work().FindField("FCategory"))
            .AddItem(category->GetIDString(), "Work");
    }
    TTMFilterItemField_Array& CategoryCondition()
    {
        return dynamic_cast<TTMFilterItemField_Array&>(*Work().FindField("FCategory"));
    }
    // Hidden conditions get a " (hidden)" suffix so one vector comparison checks both order and
    // visibility.
    std::vector<std::string> Keys(const ITMFilterItem& filter)
    {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < filter.FieldCount(); ++i)
            keys.push_back(filter.Fields(i)->GetKey() + (filter.Fields(i)->GetHidden() ? " (hidden)" : ""));
        return keys;
    }

    TTMEventListener listener;
    std::vector<std::string> events;
};

} // namespace

TEST_F(FilterPresetTest, aSavedPresetHoldsNoCategoryCondition_andApplyingItKeepsTheSelection)
{
    SelectHomeAndOpenTasks();
    events.clear();
    // The first preset lands at index 0; only visible conditions are copied, each under a new
    // identity.
    const int index = Filters().SaveAsPreset("Open work");
    ASSERT_EQ(index, 0);
    ITMFilterItem& preset = *Filters().Presets(0);
    EXPECT_EQ(preset.GetName(), "Open work");
    EXPECT_EQ(Keys(preset), std::vector<std::string>{"FStatus"});
    EXPECT_NE(preset.Fields(0)->GetIDString(), Work().FindField("FStatus")->GetIDString());
    // The last event carries the new preset's identity as its text.
    EXPECT_EQ(events.back(), "19:" + preset.GetIDString());

    // Clear(false) removes the visible conditions but keeps the hidden category one.
    Work().Clear(false);
    EXPECT_EQ(Keys(Work()), std::vector<std::string>{"FCategory (hidden)"});
    events.clear();
    Filters().ApplyPreset(0);
    // Applying places the preset's conditions after the hidden category condition, whose selection
    // is kept.
    EXPECT_EQ(Keys(Work()), (std::vector<std::string>{"FCategory (hidden)", "FStatus"}));
    EXPECT_TRUE(CategoryCondition().Contains(category->GetIDString()));
    // SameAs holds in both directions because hidden conditions are not compared.
    EXPECT_TRUE(Work().SameAs(preset));
    EXPECT_TRUE(preset.SameAs(Work()));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "15:");
}

TEST_F(FilterPresetTest, eventsOfOneOperationArriveTogetherWhenItsBracketCloses)
{
    int passes = 0;
    // OnBeginEvents counts delivery passes; one save must produce exactly one, carrying both of
    // its events in order.
    listener.OnBeginEvents = [&] { ++passes; };
    AddArray("FStatus").AddItem("1", "Open");
    // Reset after setup so only the save's delivery is counted.
    passes = 0;
    events.clear();
    Filters().SaveAsPreset("p");
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"15:", "19:" + Filters().Presets(0)->GetIDString()}));
}

TEST_F(FilterPresetTest, replacingAPresetKeepsItsPlaceNameAndIdentity)
{
    AddArray("FStatus").AddItem("1", "Open");
    Filters().SaveAsPreset("first");
    Filters().SaveAsPreset("second");
    const std::string id = Filters().Presets(0)->GetIDString();
    Work().Clear(false);
    AddCondition<TTMFilterItemField_String>(FilterFieldStringClass, "FTaskName").SetText("call");
    events.clear();
    // The conditions of preset 0 are overwritten with the working filter's visible ones while its
    // name, identity and position stay.
    Filters().ReplacePreset(0);
    ITMFilterItem& replaced = *Filters().Presets(0);
    EXPECT_EQ(replaced.GetName(), "first");
    EXPECT_EQ(replaced.GetIDString(), id);
    EXPECT_EQ(Keys(replaced), std::vector<std::string>{"FTaskName"});
    EXPECT_EQ(Filters().Presets(1)->GetName(), "second");
    EXPECT_EQ(events.back(), "18:" + id);
}

TEST_F(FilterPresetTest, deletingTheOnlyPresetLeavesTheWorkingFilterUntouched)
{
    SelectHomeAndOpenTasks();
    Filters().SaveAsPreset("only");
    const std::string id = Filters().Presets(0)->GetIDString();
    events.clear();
    Filters().DeletePreset(0);
    EXPECT_EQ(Filters().PresetCount(), 0u);
    // Presets() returns nullptr for an index past the end, unlike ApplyPreset, ReplacePreset and
    // DeletePreset, which throw.
    EXPECT_EQ(Filters().Presets(0), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"17:" + id});
    EXPECT_EQ(Keys(Work()), (std::vector<std::string>{"FCategory (hidden)", "FStatus"}));
}

TEST_F(FilterPresetTest, aPresetIndexOutOfRangeIsRefusedAndChangesNothing)
{
    AddArray("FStatus").AddItem("1", "Open");
    Filters().SaveAsPreset("only");
    events.clear();
    // Each refused call must leave the preset count and the event record unchanged.
    EXPECT_THROW(Filters().ApplyPreset(1), EContractViolation);
    EXPECT_THROW(Filters().ReplacePreset(1), EContractViolation);
    EXPECT_THROW(Filters().DeletePreset(7), EContractViolation);
    EXPECT_EQ(Filters().PresetCount(), 1u);
    EXPECT_TRUE(events.empty());
    // IsIdle confirms the throws left no operation open on the facade.
    EXPECT_TRUE(facade.IsIdle());
}

TEST_F(FilterPresetTest, clearingTheManagerDropsPresetsAndEmptiesTheCategoryConditionWithoutRemovingIt)
{
    SelectHomeAndOpenTasks();
    Filters().SaveAsPreset("a");
    Filters().SaveAsPreset("b");
    const std::string a = Filters().Presets(0)->GetIDString();
    const std::string b = Filters().Presets(1)->GetIDString();
    events.clear();
    // Presets are removed from last to first with one event each, followed by a single event for
    // the working filter.
    Filters().Clear();
    EXPECT_EQ(Filters().PresetCount(), 0u);
    EXPECT_EQ(Keys(Work()), std::vector<std::string>{"FCategory (hidden)"});
    EXPECT_TRUE(CategoryCondition().IsEmpty());
    EXPECT_EQ(events, (std::vector<std::string>{"17:" + b, "17:" + a, "15:"}));
}

TEST_F(FilterPresetTest, assignWithHiddenCopiesEveryConditionAndItsValues)
{
    SelectHomeAndOpenTasks();
    auto& due = AddDate();
    due.SetMode(dfRelative);
    due.SetRelative(rpNextWeek);
    due.SetShowDateNull(true);
    due.SetActive(false);
    ITMFilterItem& copy = *Filters().NewItem();
    // Passing true includes hidden conditions, so the category condition and the inactive date
    // condition are copied with all their values.
    copy.Assign(Work(), true);
    EXPECT_EQ(Keys(copy), (std::vector<std::string>{"FCategory (hidden)", "FStatus", "FDueDate"}));
    const auto& copiedDue = dynamic_cast<const TTMFilterItemField_Date&>(*copy.FindField("FDueDate"));
    EXPECT_EQ(copiedDue.GetRelative(), rpNextWeek);
    EXPECT_TRUE(copiedDue.GetShowDateNull());
    EXPECT_FALSE(copiedDue.GetActive());
    EXPECT_TRUE(copy.FindField("FCategory")->Equals(*Work().FindField("FCategory")));
    EXPECT_TRUE(copy.SameAs(Work()));
}

TEST_F(FilterPresetTest, sameAsComparesTheVisibleConditionsKeyByKey)
{
    TTMFilterItem& other = dynamic_cast<TTMFilterItem&>(*Filters().NewItem());
    AddArray("FStatus").AddItem("1", "Open");
    // Passing false copies only visible conditions, so other has no FCategory.
    other.Assign(Work(), false);
    EXPECT_TRUE(Work().SameAs(other));
    EXPECT_TRUE(Work().IsEqual(&other));

    CategoryCondition().AddItem(category->GetIDString(), "Work"); // hidden: not compared
    EXPECT_TRUE(Work().SameAs(other));

    // Keys are looked up case-insensitively; an extra item on other's FStatus makes the two
    // filters differ.
    dynamic_cast<TTMFilterItemField_Array&>(*other.FindField("fstatus")).AddItem("2", "Waiting");
    EXPECT_FALSE(Work().SameAs(other));
    other.RemoveField("FSTATUS");
    EXPECT_FALSE(Work().SameAs(other));
    EXPECT_FALSE(other.SameAs(Work())); // fewer conditions on this side

    // The same key under another kind is simply different.
    other.AddField(FilterFieldStringClass, "FStatus");
    // Same key under a different condition kind: not the same.
    EXPECT_FALSE(Work().SameAs(other));
    // IsEqual accepts only another filter item; passing the category manager is a contract
    // violation.
    EXPECT_THROW(Work().IsEqual(&facade.GetCategoryManager()), EContractViolation);
}

TEST_F(FilterPresetTest, conditionEqualityTable)
{
    ITMFilterItem& other = *Filters().NewItem();
    auto& a = AddDate();
    // Created on another item under a lowercase key.
    auto& b = dynamic_cast<TTMFilterItemField_Date&>(*other.AddField(FilterFieldDateClass, "fduedate"));
    EXPECT_TRUE(a.Equals(b)); // keys compare case-insensitively
    b.SetActive(false);
    EXPECT_TRUE(a.Equals(b)); // the active flag is not part of equality
    // Each entry changes a single date property; the loop resets b from a before every change, so
    // a failure names the one property that equality missed.
    const std::function<void(TTMFilterItemField_Date&)> changes[] = {
        [](auto& d) { d.SetMode(dfRange); },      [](auto& d) { d.SetDateBegin(1); }, [](auto& d) { d.SetDateEnd(2); },
        [](auto& d) { d.SetDateOne(3); },         [](auto& d) { d.SetRelative(4); },  [](auto& d) { d.SetOperator(5); },
        [](auto& d) { d.SetShowDateNull(true); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        b.Assign(a);
        changes[i](b);
        EXPECT_FALSE(a.Equals(b)) << "change " << i;
    }
    auto& text = dynamic_cast<TTMFilterItemField_String&>(*other.AddField(FilterFieldStringClass, "FTaskName"));
    auto& mine = AddCondition<TTMFilterItemField_String>(FilterFieldStringClass, "FTaskName");
    text.SetText("Call");
    mine.SetText("call");
    EXPECT_FALSE(mine.Equals(text)); // texts compare case-sensitively
    EXPECT_FALSE(mine.Equals(a)); // another kind
    // Assigning a condition of another kind is refused.
    EXPECT_THROW(mine.Assign(a), EContractViolation);
}

TEST_F(FilterPresetTest, aCopyThatWouldHoldAKeyTwiceIsRefusedBeforeAnythingChanges)
{
    ITMFilterItem& preset = *Filters().NewItem();
    // A visible FCategory in the preset would sit beside the working filter's hidden one, so
    // Assign must fail and leave both of the working filter's conditions.
    auto& category2 = dynamic_cast<TTMFilterItemField_Array&>(*preset.AddField(FilterFieldArrayClass, "FCategory"));
    category2.AddItem("x", "x"); // visible here: it collides with the working filter's hidden one
    AddArray("FStatus").AddItem("1", "Open");
    EXPECT_THROW(Work().Assign(preset, false), EContractViolation);
    EXPECT_EQ(Keys(Work()), (std::vector<std::string>{"FCategory (hidden)", "FStatus"}));
    // AddField refuses an existing key under another class and also an unknown class name; the
    // count stays at two.
    EXPECT_THROW(Work().AddField(FilterFieldStringClass, "FStatus"), EContractViolation);
    EXPECT_THROW(Work().AddField("TTMFilterItemField_Colour", "FColour"), EContractViolation);
    EXPECT_EQ(Work().FieldCount(), 2u);
}

TEST_F(FilterPresetTest, clearFieldAnnouncesAChangeOnlyWhenTheConditionHadAValue)
{
    auto& name = AddCondition<TTMFilterItemField_String>(FilterFieldStringClass, "FTaskName");
    events.clear();
    // Clearing an already empty condition or a key that is not present raises no event.
    Work().ClearField("FTaskName");
    Work().ClearField("FMissing");
    EXPECT_TRUE(events.empty());
    name.SetText("x");
    EXPECT_FALSE(Work().IsFieldEmpty("ftaskname"));
    Work().ClearField("FTaskName");
    EXPECT_EQ(events, std::vector<std::string>{"15:"});
    EXPECT_TRUE(Work().IsFieldEmpty("FTaskName"));
    // A key with no condition counts as empty.
    EXPECT_TRUE(Work().IsFieldEmpty("FMissing"));
}

TEST_F(FilterPresetTest, clearingADateConditionKeepsItsValuesForTheEditor)
{
    auto& due = AddDate();
    due.SetMode(dfOneDate);
    due.SetOperator(TTMFilterItemField_Date::opGreater);
    due.SetDateOne(At(2024, 5, 1));
    // Clear marks the condition empty but keeps the operator and the stored date.
    due.Clear();
    EXPECT_TRUE(due.IsEmpty());
    EXPECT_EQ(due.GetOperator(), TTMFilterItemField_Date::opGreater);
    EXPECT_EQ(due.GetDateOne(), At(2024, 5, 1));
}

TEST_F(FilterPresetTest, theFieldTableFindsRowsCaseInsensitively)
{
    const ITMFilterStruct& fields = facade.GetFilterStruct();
    ASSERT_NE(fields.Find("fcategory"), nullptr);
    // Find ignores case and returns null for unknown keys; each row names the condition class used
    // for its field.
    EXPECT_EQ(fields.Find("fcategory")->GetFieldClassName(), "TTMFilterItemField_Array");
    EXPECT_EQ(fields.Find("FDone")->GetFieldClassName(), "TTMFilterItemField_Integer");
    EXPECT_EQ(fields.Find("FTaskName")->GetFieldClassName(), "TTMFilterItemField_String");
    EXPECT_EQ(fields.Find("FDateOpened")->GetCaption(), "Date Opened");
    EXPECT_EQ(fields.Find("FNothing"), nullptr);
    // Index 11 is past the last row and is refused.
    EXPECT_THROW(fields.Items(11), EContractViolation);
}
