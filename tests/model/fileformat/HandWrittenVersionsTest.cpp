// Files of older versions, written here byte by byte from the layout of their version.

#include "FileFormatFixture.h"
#include "HandTaskRecord.h"
#include "model/core/TMDateTime.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/layouts/STColumnList.h"
#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/resources/ITMResource.h"
#include "model/tasks/TMTaskTypes.h"

namespace orlo::test {
namespace {

// Fixed identities, so references between records can be checked after loading.
constexpr const char* HomeId = "{C0000000-0000-4000-8000-000000000001}";
constexpr const char* GardenId = "{C0000000-0000-4000-8000-000000000002}";
constexpr const char* ResourceId = "{E0000000-0000-4000-8000-000000000001}";
constexpr const char* TaskAId = "{A0000000-0000-4000-8000-00000000000A}";
constexpr const char* TaskBId = "{A0000000-0000-4000-8000-00000000000B}";

// A date with a time of day, so a reader that kept only the date part would fail the comparisons.
const double Due = EncodeDate(2023, 4, 3) + EncodeTime(9, 0, 0);

// Reads the first four bytes as a little-endian 32-bit integer, the version field of a written
// file; at throws if fewer than four bytes exist.
std::int32_t FirstInt(const Bytes& bytes)
{
    return static_cast<std::int32_t>(bytes.at(0) | bytes.at(1) << 8 | bytes.at(2) << 16 | bytes.at(3) << 24);
}

void Header(THandBytes& b, int version)
{
    // Version, two zero bytes and an empty string, the same header shape as the current files in
    // DamagedFileTest.
    b.Int(version).Byte(0).Byte(0).Str("");
}

// "Home" with the child "Garden".
void Categories(THandBytes& b, int version)
{
    // One top category, Home, with image 4; from version 21 each category also carries its
    // expanded states, here kind 0 expanded and kind 1 not.
    b.Int(1).Str(HomeId).Str("Home").Int(4);
    if (version >= 21)
        b.Int(2).Int(0).Byte(1).Int(1).Byte(0);
    // Home's single child Garden with image 5; its empty state list from version 21, then its
    // child count of 0.
    b.Int(1).Str(GardenId).Str("Garden").Int(5);
    if (version >= 21)
        b.Int(0);
    b.Int(0);
}

void LegacyFilter(THandBytes& b)
{
    // The filter block used here for versions 11 and earlier, before the preset block seen in the
    // version 21 tests.
    b.Byte(1).Double(45000).Byte(2).Int(2).Str("a").Str("b");
}

// One resource with its version's fields, assigned to task A.
void ResourcesAndAssignments(THandBytes& b, int version)
{
    // Version 9 adds a file name and version 11 a department; the one assignment links the
    // resource to task A.
    b.Int(1).Str(ResourceId).Str("Ann").Str("ann@example.org").Str("Street 1").Str("555").Str("Boss");
    if (version >= 9)
        b.Str("ann.otdb");
    if (version >= 11)
        b.Str("Sales");
    b.Int(1).Str("{F0000000-0000-4000-8000-000000000001}").Str("").Str(ResourceId).Str(TaskAId);
}

void ColumnLayouts(THandBytes& b)
{
    // One layout named Mine with one column, followed by two strings.
    b.Int(1).Str("Mine").Int(0).Int(1).Str("colName").Byte(1).Int(200).Int(-1).Lines({"0=1"});
    b.Str("Mine").Str("");
}

THandTask PlainTask()
{
    // Task B in Garden, due at Due, 40 percent complete, with the default once rule.
    THandTask t;
    t.Id = TaskBId;
    t.Name = "Water the roses";
    t.Note = {"first line", "second line"};
    t.Priority = 4;
    t.HasDueDate = true;
    t.DueDate = Due;
    t.DueDateValue = Due;
    t.Category = GardenId;
    t.Complete = 40;
    t.Status = 1;
    t.Url = "https://example.org";
    return t;
}

// Every two days from Due, ending after 5 repeats.
THandTask DailyTask()
{
    THandTask t;
    t.Id = TaskAId;
    t.Name = "Feed the cat";
    t.HasDueDate = true;
    t.DueDate = Due;
    t.DueDateValue = Due;
    t.Category = HomeId;
    t.Rules = [](THandBytes& b) {
        b.Int(2);
        // Two rules: a daily one with interval 2 ending after 5 repeats, and a once rule;
        // RecurrenceKind 1 selects the daily rule.
        b.Int(1).Double(Due).Int(1).Int(5).Double(0).Int(2); // daily, after 5 repeats, interval 2
        b.Int(5).Double(Due).Int(0).Int(10).Double(0); // once
    };
    t.RecurrenceKind = t.LastRecurrenceKind = 1;
    return t;
}

using HandWrittenVersionsTest = FileFormatFixture;

TEST_F(HandWrittenVersionsTest, version5_readsFlatCategoriesAndLegacyTasks_andIsRewrittenAtOnce)
{
    THandBytes b;
    b.Int(5).Byte(1).Str("secret").Int(0);
    // Categories are numbered, not identified: number 7 is Office with image 2, number 3 is
    // Private with image 6, and tasks refer to these numbers.
    b.Int(2).Int(7).Str("Office").Int(2).Int(3).Str("Private").Int(6);
    b.Int(3);
    // Category 3, priority 0 (Low), half complete (Open), with a reminder e-mail.
    b.Int(0).Str("Call Bob").Lines({"about the offer"}).Byte(0).Byte(1).Double(Due).Byte(0).Int(3);
    b.Byte(0).Double(0).Double(0).Str("").Int(50).Str("bob@example.org");
    // An unknown category and priority 130, that is 2 (High) modulo 128.
    b.Int(0).Str("Pay rent").Lines({}).Byte(130).Byte(0).Double(0).Byte(0).Int(99);
    b.Byte(0).Double(0).Double(0).Str("").Int(0).Str("");
    // Done, in category 7.
    b.Int(0).Str("Old thing").Lines({}).Byte(1).Byte(0).Double(0).Byte(1).Int(7);
    b.Byte(0).Double(0).Double(0).Str("").Int(100).Str("");

    // Loaded without asking for an upgrade, yet the version 5 file is rewritten, as Replaces and
    // the version checks below show.
    ASSERT_TRUE(Load(b.Get()));
    EXPECT_EQ(facade.GetLoadedVersion(), 5);
    EXPECT_TRUE(facade.IsPasswordProtected());
    EXPECT_EQ(facade.GetPassword(), "secret");
    ASSERT_EQ(facade.GetCategoryManager().GetRoot()->GetChildCount(), 2u);
    ITMCategory* office = TopCategory(0);
    ITMCategory* personal = TopCategory(1);
    EXPECT_EQ(office->GetName(), "Office");
    EXPECT_EQ(office->GetImageIndex(), 2);
    EXPECT_EQ(personal->GetName(), "Private");
    EXPECT_EQ(personal->GetChildCount(), 0u);

    ASSERT_EQ(facade.GetTaskManager().GetCount(), 3u);
    // Category number 3 resolves to Private, number 99 to none, number 7 to Office.
    EXPECT_EQ(Task(0)->GetCategory(), personal);
    EXPECT_EQ(Task(0)->GetPriority(), prLow);
    EXPECT_EQ(Task(0)->GetStatus(), tsOpen);
    EXPECT_EQ(Task(0)->GetComplete(), 50);
    EXPECT_EQ(Task(0)->GetReminderEMail(), "bob@example.org");
    EXPECT_EQ(Task(0)->GetDueDate(), Due);
    EXPECT_EQ(Task(0)->GetNote(), TTMLines{"about the offer"});
    EXPECT_EQ(Task(1)->GetCategory(), nullptr);
    EXPECT_EQ(Task(1)->GetPriority(), prHigh);
    EXPECT_TRUE(Task(2)->GetDone());
    EXPECT_EQ(Task(2)->GetCategory(), office);
    // The records carry no identities, so each task gets its own generated one.
    EXPECT_NE(Task(0)->GetIDString(), Task(1)->GetIDString());

    // Converted to the current layout before Load returned.
    EXPECT_EQ(store->Replaces, 1);
    EXPECT_EQ(FirstInt(store->Bytes), 22);
}

TEST_F(HandWrittenVersionsTest, version11_hasNoRecurrenceBlock_andResourcesWithDepartments)
{
    const int version = 11;
    THandBytes b;
    Header(b, version);
    Categories(b, version);
    b.Int(2);
    THandTask a = DailyTask(); // its rules are not part of a version 11 record
    WriteHandTask(b, version, a);
    WriteHandTask(b, version, PlainTask());
    LegacyFilter(b);
    ResourcesAndAssignments(b, version);
    ColumnLayouts(b);

    // The daily task falls back to kind 5 because a version 11 record stores no rules.
    ASSERT_TRUE(Load(b.Get()));
    ASSERT_EQ(facade.GetTaskManager().GetCount(), 2u);
    EXPECT_EQ(Task(0)->GetRecurrenceKind(), 5);
    EXPECT_EQ(Task(0)->GetDueDate(), Due);
    EXPECT_EQ(Task(0)->GetCategory()->GetName(), "Home");
    EXPECT_EQ(Task(1)->GetCategory()->GetName(), "Garden");
    // The rich-text note stands in for the plain one.
    EXPECT_EQ(Task(1)->GetNoteRTF(), (TTMLines{"first line", "second line"}));
    EXPECT_EQ(Task(1)->GetDateCreated(), 44000.25);
    EXPECT_EQ(Task(1)->GetDateModified(), 44003.25);
    EXPECT_EQ(Task(1)->GetStatus(), tsOpen);
    EXPECT_EQ(Task(1)->GetComplete(), 40);

    ITMResourceManager& resources = facade.GetResourceManager();
    ASSERT_EQ(resources.GetCount(), 1u);
    EXPECT_EQ(resources.GetItem(0)->GetFileName(), "ann.otdb");
    EXPECT_EQ(resources.GetItem(0)->GetDepartment(), "Sales");
    std::vector<ITMResource*> assigned;
    facade.GetAssignmentManager().GetResourcesOfTask(Task(0), assigned);
    ASSERT_EQ(assigned.size(), 1u);
    EXPECT_EQ(assigned[0]->GetName(), "Ann");
    EXPECT_EQ(facade.GetColumnLayouts().GetCount(), 1u);
    // Without asking for the upgrade the file stays as it is.
    EXPECT_EQ(store->Replaces, 0);
}

// Version 18 carries rules, reminder fields, a due date value, rich notes and time estimates;
// loading with the upgrade flag rewrites the file once at version 22.
TEST_F(HandWrittenVersionsTest, version18_readsRulesTimesAndRichNotes_andUpgradesWhenAsked)
{
    const int version = 18;
    THandBytes b;
    Header(b, version);
    Categories(b, version);
    b.Int(2);
    WriteHandTask(b, version, DailyTask());
    THandTask plain = PlainTask();
    plain.Rtf = {"{\\rtf1 roses}"};
    plain.Estimated = 0.5;
    plain.Actual = 0.25;
    plain.ReminderOn = true;
    plain.ReminderKind = 1;
    plain.BeforeValue = 2;
    plain.BeforeUnit = 1;
    plain.AlarmDueDate = Due;
    // An alarm two hours before Due, since 2.0 / 24 of a day is two hours.
    plain.AlarmTime = Due - 2.0 / 24;
    WriteHandTask(b, version, plain);
    LegacyFilter(b);
    ResourcesAndAssignments(b, version);
    ColumnLayouts(b);

    ASSERT_TRUE(Load(b.Get(), true));
    ITMTask* daily = Task(0);
    EXPECT_EQ(daily->GetRecurrenceKind(), 1);
    auto* rule = dynamic_cast<TTMRecurrenceRuleDaily*>(daily->GetRecurrenceRules().FindByKind(1));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetInterval(), 2);
    EXPECT_EQ(rule->GetEndKind(), 1);
    EXPECT_EQ(rule->GetRepeatCount(), 5);
    EXPECT_EQ(daily->GetDueDate(), Due);
    EXPECT_FALSE(daily->GetDone());

    ITMTask* roses = Task(1);
    EXPECT_EQ(roses->GetNoteRTF(), TTMLines{"{\\rtf1 roses}"});
    EXPECT_EQ(roses->GetEstimatedTime(), 0.5);
    EXPECT_EQ(roses->GetActualTime(), 0.25);
    EXPECT_EQ(roses->GetReminderKind(), 1);
    EXPECT_EQ(roses->GetReminderBeforeUnit(), 1);
    EXPECT_EQ(roses->GetReminderBeforeValue(), 2);
    EXPECT_EQ(roses->GetAlarmTime(), Due - 2.0 / 24);

    EXPECT_EQ(store->Replaces, 1);
    EXPECT_EQ(FirstInt(store->Bytes), 22);
}

TEST_F(HandWrittenVersionsTest, version21_readsPresetsWithoutShowEmptyDates_andUnknownCategoryLeavesNone)
{
    const int version = 21;
    THandBytes b;
    Header(b, version);
    Categories(b, version);
    b.Int(1);
    THandTask lost = PlainTask();
    // An identity that matches no category in the file.
    lost.Category = "{99999999-0000-4000-8000-000000000099}";
    WriteHandTask(b, version, lost);
    // Filter presets: the working filter with a date and an array condition, no presets.
    b.Str("{D0000000-0000-4000-8000-000000000001}").Str("Filters");
    b.Str("{D0000000-0000-4000-8000-000000000002}").Str("WorkItem").Int(2);
    b.Str("TTMFilterItemField_Date").Str("{D0000000-0000-4000-8000-000000000003}").Str("FDueDate").Byte(1).Byte(0);
    b.Int(1).Double(0).Double(0).Double(0).Int(4).Int(0); // relative, period 4; no show-empty byte
    b.Str("TTMFilterItemField_Array").Str("{D0000000-0000-4000-8000-000000000004}").Str("FStatus").Byte(1).Byte(0);
    b.Int(1).Int(2).Str("0").Str("Created").Str("1").Str("Open");
    b.Int(0);
    ResourcesAndAssignments(b, version);
    ColumnLayouts(b);

    ASSERT_TRUE(Load(b.Get()));
    // The unknown category leaves the task with none, and the expanded states written by
    // Categories are read back per kind.
    EXPECT_EQ(Task(0)->GetCategory(), nullptr);
    EXPECT_TRUE(TopCategory(0)->GetExpanded(0));
    EXPECT_FALSE(TopCategory(0)->GetExpanded(1));
    const ITMFilterItem& work = *facade.GetFilterManager().WorkItem();
    const auto* due = dynamic_cast<const TTMFilterItemField_Date*>(work.FindField("FDueDate"));
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->GetMode(), dfRelative);
    EXPECT_EQ(due->GetRelative(), 4);
    EXPECT_FALSE(due->GetShowDateNull());
    const auto* status = dynamic_cast<const TTMFilterItemField_Array*>(work.FindField("FStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->GetExcludeEmpty());
    EXPECT_EQ(status->GetItems().size(), 2u);

    // Written back as version 22, the date condition now carries its show-empty byte, and the
    // result reads back the same.
    const Bytes current = Saved();
    EXPECT_EQ(FirstInt(current), 22);
    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    other.SetStream(std::make_unique<TMemoryStore>(current));
    ASSERT_TRUE(other.Load(false));
    const auto* again =
        dynamic_cast<const TTMFilterItemField_Date*>(other.GetFilterManager().WorkItem()->FindField("FDueDate"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Equals(*due));
}

// Identity texts with a byte outside ASCII (as a Windows program would store an accented
// letter) name no identity and no category: the task gets a fresh identity and no category,
// the other task keeps what it names.
TEST_F(HandWrittenVersionsTest, identityTextsOutsideAsciiNameNothing)
{
    const int version = 21;
    THandBytes b;
    Header(b, version);
    Categories(b, version);
    b.Int(2);
    THandTask odd = PlainTask();
    // Position 5 lies inside the braces of each identity text.
    odd.Id[5] = '\xE9';
    odd.Category[5] = '\xC9';
    WriteHandTask(b, version, odd);
    WriteHandTask(b, version, DailyTask());
    b.Str("{D0000000-0000-4000-8000-000000000001}").Str("Filters");
    b.Str("{D0000000-0000-4000-8000-000000000002}").Str("WorkItem").Int(0);
    b.Int(0);
    ResourcesAndAssignments(b, version);
    ColumnLayouts(b);

    ASSERT_TRUE(Load(b.Get()));
    const std::string fresh = Task(0)->GetIDString();
    // A fresh identity in the same 38-character form as the others: 36 characters between braces.
    EXPECT_EQ(fresh.size(), 38u);
    EXPECT_NE(fresh, TaskBId);
    EXPECT_EQ(Task(0)->GetCategory(), nullptr);
    EXPECT_EQ(Task(1)->GetIDString(), TaskAId);
    // Task A's Home identity still resolves to the first top category.
    EXPECT_EQ(Task(1)->GetCategory(), TopCategory(0));
}

} // namespace
} // namespace orlo::test

namespace orlo::test {
namespace {
using ReloadTest = FileFormatFixture;
}

// A file of a version without resources or layouts, read after one that had them, keeps none
// of the earlier database: no assignment may point at a task that is gone.
TEST_F(ReloadTest, readingAnOlderVersionAfterARicherDatabaseLeavesNothingBehind)
{
    // A version 11 file with one resource assigned to task A.
    THandBytes rich;
    Header(rich, 11);
    Categories(rich, 11);
    rich.Int(2);
    WriteHandTask(rich, 11, DailyTask());
    WriteHandTask(rich, 11, PlainTask());
    LegacyFilter(rich);
    ResourcesAndAssignments(rich, 11);
    ColumnLayouts(rich);
    ASSERT_TRUE(Load(rich.Get()));
    ASSERT_EQ(facade.GetResourceManager().GetCount(), 1u);

    THandBytes plain;
    // A version 7 file: after the filter block it has no resources, assignments or column layouts.
    Header(plain, 7);
    Categories(plain, 7);
    plain.Int(1);
    WriteHandTask(plain, 7, PlainTask());
    LegacyFilter(plain);
    // Loading into the same facade must clear the resources, assignments and layouts of the
    // earlier database, because this file has none to replace them.
    ASSERT_TRUE(Load(plain.Get()));
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 1u);
    EXPECT_EQ(facade.GetResourceManager().GetCount(), 0u);
    EXPECT_EQ(facade.GetAssignmentManager().GetCount(), 0u);
    EXPECT_EQ(facade.GetColumnLayouts().GetCount(), 0u);
}

} // namespace orlo::test
