/*
 * Checks the bytes that recurrence rules and the rule list write through TArch against TLayout's
 * hand-built bytes, and how reading handles odd, damaged or unknown input. Written serialises one
 * rule with no kind value. List tests put each rule's kind before its bytes and a count before all
 * of them. A failing read must throw EStreamError and leave the list as it was; the tests show
 * this by starting the list at End and checking the starts afterwards. The RuleListFile fixture
 * gives each file test its own temporary folder, emptied before the test and removed after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "RuleLayout.h"
#include "TestDoubles.h"
#include "model/core/TMContract.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFactory.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Two fixed instants. End serves both as an end date and as the start of lists that must survive a
// failed read, so it has to differ from Start.
const TDateTime Start = At(2024, 1, 8, 9, 0);
const TDateTime End = At(2024, 12, 31, 23, 59);

// Serialises one rule alone into memory. The bytes hold no kind value, unlike a rule inside a
// list, so list tests add the kind themselves.
Bytes Written(const ITMRecurrenceRule& rule)
{
    TMemoryStream stream;
    TArch arch(stream);
    rule.WriteToStream(arch);
    return stream.Bytes();
}

// Each expectation is Common (start, end kind, repeat count, end date) followed by the kind's own
// fields. Rules left at their defaults show end kind 0 and repeat count 10.
TEST(RuleLayout, bytesOfOneRuleOfEachKind)
{
    TTMRecurrenceRuleHourly hourly(Start);
    hourly.SetHours(3);
    hourly.SetMinutes(15);
    hourly.SetEndKind(ekAfterRepeats);
    hourly.SetRepeatCount(7);
    hourly.SetEndDate(End);
    // ekAfterRepeats is stored as 1, so the layout holds 1 and the repeat count 7, then hours 3
    // and minutes 15.
    EXPECT_EQ(Written(hourly), TLayout().Common(Start, 1, 7, End).Int(3).Int(15).bytes);

    TTMRecurrenceRuleDaily daily(Start);
    daily.SetInterval(4);
    daily.SetEndDate(End);
    EXPECT_EQ(Written(daily), TLayout().Common(Start, 0, 10, End).Int(4).bytes);

    TTMRecurrenceRuleWeekly weekly(Start);
    weekly.SetEndKind(ekOnDate);
    weekly.SetEndDate(End);
    weekly.SetWeekMode(wmWeeksOfMonth);
    weekly.SetInterval(2);
    weekly.SetMonths(static_cast<std::uint16_t>(MemberBit(1) | MemberBit(12)));
    weekly.SetDaysOfWeek(static_cast<std::uint8_t>(MemberBit(2) | MemberBit(7)));
    weekly.SetWeeksOfMonth(static_cast<std::uint8_t>(MemberBit(5)));
    // Weekly stores end kind 2 for ekOnDate, week mode 3 for wmWeeksOfMonth and the interval. Then
    // come one byte per month (12), weekday (7) and week of month (5). MemberBit(n) sets the nth
    // byte, so months 1 and 12 set the first and last month bytes.
    EXPECT_EQ(Written(weekly), TLayout()
                                   .Common(Start, 2, 10, End)
                                   .Int(3)
                                   .Int(2)
                                   .Flags({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})
                                   .Flags({0, 1, 0, 0, 0, 0, 1})
                                   .Flags({0, 0, 0, 0, 1})
                                   .bytes);

    TTMRecurrenceRuleMonthly monthly(Start);
    monthly.SetEndDate(End);
    monthly.SetDayOfMonth(31);
    monthly.SetMonths(static_cast<std::uint16_t>(MemberBit(2)));
    // Monthly stores the day of month, 31 here, then twelve month bytes with only the second one
    // set.
    EXPECT_EQ(Written(monthly),
              TLayout().Common(Start, 0, 10, End).Int(31).Flags({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).bytes);

    TTMRecurrenceRuleAnnually annually(Start);
    annually.SetEndDate(End);
    annually.SetInterval(5);
    EXPECT_EQ(Written(annually), TLayout().Common(Start, 0, 10, End).Int(5).bytes);

    TTMRecurrenceRuleOnce once(Start);
    once.SetEndDate(End);
    // A once rule writes only the common part.
    EXPECT_EQ(Written(once), TLayout().Common(Start, 0, 10, End).bytes);
}

TEST(RuleLayout, readingTakesAnyNonZeroFlagAsMember)
{
    TLayout layout;
    layout.Common(Start, 2, 4, End).Int(3).Int(1);
    // Flag bytes 7, 255, 2 and 9 are not 1, yet each reads back as a member: the first and last
    // month, the third weekday and the second week of month.
    layout.Flags({7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255}).Flags({0, 0, 2, 0, 0, 0, 0}).Flags({0, 9, 0, 0, 0});
    TMemoryStream stream(layout.bytes);
    TArch arch(stream);
    // Starting at 0 makes every checked value come from the stream.
    TTMRecurrenceRuleWeekly rule(0);
    rule.ReadFromStream(arch);
    EXPECT_EQ(rule.GetStart(), Start);
    EXPECT_EQ(rule.GetEndKind(), ekOnDate);
    EXPECT_EQ(rule.GetRepeatCount(), 4);
    EXPECT_EQ(rule.GetEndDate(), End);
    EXPECT_EQ(rule.GetWeekMode(), wmWeeksOfMonth);
    EXPECT_EQ(rule.GetMonths(), MemberBit(1) | MemberBit(12));
    EXPECT_EQ(rule.GetDaysOfWeek(), MemberBit(3));
    EXPECT_EQ(rule.GetWeeksOfMonth(), MemberBit(2));
    // Reading consumes exactly the bytes of the layout, no more and no fewer.
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(RuleList, defaultsAssignAndEquality)
{
    ITMRecurrenceRuleList list;
    // The defaults are six rules, one per kind 0 to 5 in kind order, each starting at the given
    // time.
    list.InitDefaults(Start);
    ASSERT_EQ(list.GetCount(), 6u);
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(list.GetRule(static_cast<std::size_t>(kind))->GetKind(), kind);
        EXPECT_EQ(list.FindByKind(kind)->GetStart(), Start);
    }
    EXPECT_EQ(list.FindByKind(6), nullptr);
    // Adding a seventh rule, here a second daily one, throws EContractViolation.
    EXPECT_THROW(list.Add(RecurrenceRuleFactory().CreateRule(rkDaily, Start)), EContractViolation);

    ITMRecurrenceRuleList copy;
    copy.Assign(list);
    EXPECT_TRUE(copy.IsEqual(list));
    // Changing the copy's monthly rule makes the lists unequal, so Assign gives the copy rules
    // that are not shared with the source.
    dynamic_cast<TTMRecurrenceRuleMonthly&>(*copy.FindByKind(rkMonthly)).SetDayOfMonth(20);
    EXPECT_FALSE(copy.IsEqual(list));
    list.Assign(copy);
    EXPECT_TRUE(list.IsEqual(copy));
    EXPECT_EQ(dynamic_cast<TTMRecurrenceRuleMonthly&>(*list.FindByKind(rkMonthly)).GetDayOfMonth(), 20);

    ITMRecurrenceRuleList shorter;
    shorter.Add(RecurrenceRuleFactory().CreateRule(rkDaily, Start));
    // Lists of different lengths are unequal.
    EXPECT_FALSE(shorter.IsEqual(list));
}

TEST(RuleAssign, copiesEndFromAnyRuleAndThePatternFromTheSameKind)
{
    TTMRecurrenceRuleDaily daily(Start);
    daily.SetInterval(9);
    daily.SetEndKind(ekAfterRepeats);
    daily.SetRepeatCount(4);
    TTMRecurrenceRuleWeekly weekly(0);
    // Assign across kinds takes the start and end settings from the daily rule. The weekly rule
    // keeps its own kind and its default interval of 1, so the two stay unequal.
    weekly.Assign(daily);
    EXPECT_EQ(weekly.GetStart(), Start);
    EXPECT_EQ(weekly.GetRepeatCount(), 4);
    EXPECT_EQ(weekly.GetKind(), rkWeekly);
    EXPECT_EQ(weekly.GetInterval(), 1);
    EXPECT_FALSE(weekly.IsEqual(daily));
}

TEST(RuleList, streamRoundTripAndLayout)
{
    ITMRecurrenceRuleList list;
    list.InitDefaults(Start);
    TMemoryStream stream;
    TArch arch(stream);
    list.WriteToStream(arch);
    const Bytes& bytes = stream.Bytes();
    // Count, then kind 0 and the hourly rule's data.
    const Bytes head = TLayout().Int(6).Int(0).Common(Start, 0, 10, Start).Int(1).Int(0).Int(1).bytes;
    ASSERT_GE(bytes.size(), head.size());
    // The head ends with the hourly defaults, hours 1 and minutes 0, and then the next rule's
    // kind, 1. The defaults use the start time as the end date and 10 repeats.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())), head);

    // Rewinds the same stream so the same TArch reads back what it wrote, into a fresh empty list.
    stream.Seek(0);
    ITMRecurrenceRuleList read;
    read.ReadFromStream(arch);
    EXPECT_TRUE(read.IsEqual(list));
}

TEST(RuleList, unknownKindFailsTheReadAndKeepsTheList)
{
    for (std::int32_t kind : {6, -1, 1000}) {
        TLayout layout;
        // The first rule is a valid once rule and the second carries the unknown kind, so the
        // failure comes in the middle of the list.
        layout.Int(2).Int(rkOnce).Common(Start, 0, 1, Start).Int(kind).Common(Start, 0, 1, Start);
        TMemoryStream stream(layout.bytes);
        TArch arch(stream);
        ITMRecurrenceRuleList list;
        list.InitDefaults(End);
        EXPECT_THROW(list.ReadFromStream(arch), EStreamError) << kind;
        EXPECT_EQ(list.GetCount(), 6u);
        // Even the once rule read before the bad kind is not kept: the defaults started at End
        // come through the failed read untouched.
        EXPECT_EQ(list.FindByKind(rkOnce)->GetStart(), End);
    }
}

TEST(RuleList, damagedCountsAndTruncationFail)
{
    // A negative count, a count far beyond the bytes present, and a daily rule cut off before its
    // interval must each throw.
    const Bytes cases[] = {
        TLayout().Int(-1).bytes, TLayout().Int(1000000).Int(0).bytes,
        TLayout().Int(1).Int(rkDaily).Common(Start, 0, 1, Start).bytes, // interval missing
    };
    for (const Bytes& bytes : cases) {
        TMemoryStream stream(bytes);
        TArch arch(stream);
        ITMRecurrenceRuleList list;
        EXPECT_THROW(list.ReadFromStream(arch), EStreamError);
    }
}

TEST(RuleList, rulesBeyondTheSixthAreReadAndDropped)
{
    TLayout layout;
    layout.Int(8);
    for (int i = 0; i < 8; ++i)
        layout.Int(rkOnce).Common(Start + i, 0, 1, Start);
    layout.Int(12345); // what follows the list
    TMemoryStream stream(layout.bytes);
    TArch arch(stream);
    ITMRecurrenceRuleList list;
    list.ReadFromStream(arch);
    EXPECT_EQ(list.GetCount(), 6u);
    // Only the first six are kept, the last of them starting at Start + 5.
    EXPECT_EQ(list.GetRule(5)->GetStart(), Start + 5);
    // The two dropped rules were still consumed, so the value after the list is the next one read.
    EXPECT_EQ(arch.ReadInt(), 12345);
}

// Lists other than one rule of each kind in kind order (a hand-edited or damaged file) keep
// their order, their first rule of a kind and their bytes; a break of the usual order after
// several rules keeps the rules read before it.
TEST(RuleList, listsInAnotherOrderKeepTheirOrderAndBytes)
{
    // Covers the usual order, a swapped order, a reversed order, a repeated kind and lists shorter
    // than six.
    const std::vector<std::int32_t> orders[] = {
        {0, 1, 2, 3, 4, 5}, {0, 1, 2, 5, 3, 4}, {5, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 4, 4}, {0, 1, 2}, {3},
    };
    for (const auto& kinds : orders) {
        TLayout layout;
        layout.Int(static_cast<std::int32_t>(kinds.size()));
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            // Each rule starts i after Start, so its position can be checked after reading.
            auto rule = RecurrenceRuleFactory().CreateRule(kinds[i], Start + static_cast<double>(i));
            layout.Int(kinds[i]);
            const Bytes ruleBytes = Written(*rule);
            layout.bytes.insert(layout.bytes.end(), ruleBytes.begin(), ruleBytes.end());
        }
        TMemoryStream stream(layout.bytes);
        TArch arch(stream);
        ITMRecurrenceRuleList list;
        list.ReadFromStream(arch);
        ASSERT_EQ(list.GetCount(), kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            EXPECT_EQ(list.GetRule(i)->GetKind(), kinds[i]);
            EXPECT_EQ(list.GetRule(i)->GetStart(), Start + static_cast<double>(i));
        }
        // The first rule of a kind is the one found.
        const std::size_t first =
            static_cast<std::size_t>(std::find(kinds.begin(), kinds.end(), kinds.back()) - kinds.begin());
        // For {0, 1, 2, 3, 4, 4} the last kind, 4, first appears at index 4, so FindByKind must
        // return rule 4, not rule 5.
        EXPECT_EQ(list.FindByKind(kinds.back()), list.GetRule(first));

        TMemoryStream written;
        TArch writer(written);
        list.WriteToStream(writer);
        // Writing the read list back must give exactly the input bytes, and so must writing a copy
        // made by Assign.
        EXPECT_EQ(written.Bytes(), layout.bytes);

        ITMRecurrenceRuleList copy;
        copy.Assign(list);
        TMemoryStream copied;
        TArch copyWriter(copied);
        copy.WriteToStream(copyWriter);
        EXPECT_EQ(copied.Bytes(), layout.bytes);
    }
}

class RuleListFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a folder named with the random seed and the test name, so tests and runs
        // share no files. Anything left over from an earlier run is removed first.
        folder_ = std::filesystem::temp_directory_path() /
                  ("orlo-recurrence-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path() const { return (folder_ / "Recurrence.dsk").string(); }

    std::filesystem::path folder_;
};

TEST_F(RuleListFile, saveThenLoadGivesTheSameRules)
{
    ITMRecurrenceRuleList list;
    list.InitDefaults(Start);
    dynamic_cast<TTMRecurrenceRuleDaily&>(*list.FindByKind(rkDaily)).SetInterval(3);
    list.SaveToFile(Path());

    std::ifstream file(Path(), std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 8u);
    // The file starts with an int 1 and then the list's count, 6.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), TLayout().Int(1).Int(6).bytes);

    ITMRecurrenceRuleList loaded;
    // Starting the loaded list at End means equality proves that every rule came from the file.
    loaded.InitDefaults(End);
    loaded.LoadFromFile(Path());
    EXPECT_TRUE(loaded.IsEqual(list));
    // Saving leaves no file at the path with .tmp appended.
    EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
}

TEST_F(RuleListFile, missingFileKeepsTheDefaultsAndDamagedOneFails)
{
    ITMRecurrenceRuleList list;
    list.InitDefaults(Start);
    // Loading a file that does not exist throws nothing and keeps the six defaults.
    list.LoadFromFile(Path());
    EXPECT_EQ(list.GetCount(), 6u);

    const Bytes damaged = TLayout().Int(1).Int(1).Int(9).bytes; // one rule of kind 9
    std::ofstream(Path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    // The bad kind makes the load throw, and the list keeps its defaults, with the daily start
    // still at Start.
    EXPECT_THROW(list.LoadFromFile(Path()), EStreamError);
    EXPECT_EQ(list.GetCount(), 6u);
    EXPECT_EQ(list.FindByKind(rkDaily)->GetStart(), Start);
}

TEST_F(RuleListFile, unwritableFolderFailsAndLeavesNothingBehind)
{
    ITMRecurrenceRuleList list;
    list.InitDefaults(Start);
    const std::string path = (folder_ / "missing" / "Recurrence.dsk").string();
    // Saving into a folder that does not exist throws EStreamError and creates neither the folder
    // nor the file.
    EXPECT_THROW(list.SaveToFile(path), EStreamError);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

} // namespace
} // namespace orlo::test
