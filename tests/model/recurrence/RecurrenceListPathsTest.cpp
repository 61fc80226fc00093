// A full rule list (one rule of each kind in kind order, the list of nearly every task) is
// decoded where it lies when the stream is held in memory, and rule by rule from any other
// stream: both must give the same rules, stop at the same place and fail alike.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PlainStream.h"
#include "RuleLayout.h"
#include "TestDoubles.h"
#include "model/core/TMContract.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleList.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

const TDateTime Start = At(2024, 1, 8, 9, 0);
const TDateTime End = At(2024, 12, 31, 23, 59);
constexpr std::int32_t After = 12345; // what follows the list

// Every field away from its default; set members stored as any non-zero byte when `anyFlag`,
// as the writer stores them (1) otherwise.
Bytes FullList(bool anyFlag)
{
    const int on = anyFlag ? 0x80 : 1;
    const int on2 = anyFlag ? 7 : 1;
    TLayout layout;
    layout.Int(6);
    layout.Int(rkHourly).Common(Start, 1, 7, End).Int(3).Int(15);
    layout.Int(rkDaily).Common(Start + 1, 2, 3, End + 1).Int(4);
    layout.Int(rkWeekly).Common(Start + 2, 0, 5, End + 2).Int(wmWeeksOfMonth).Int(2);
    layout.Flags({on, 0, 0, 0, 0, 0, 0, 0, on2, 0, 0, on}).Flags({0, 0, on2, 0, 0, 0, on}).Flags({0, on, 0, 0, on2});
    layout.Int(rkMonthly).Common(Start + 3, 1, 9, End + 3).Int(31).Flags({0, on, 0, 0, 0, 0, 0, 0, 0, 0, 0, on2});
    layout.Int(rkAnnually).Common(Start + 4, 2, 11, End + 4).Int(5);
    layout.Int(rkOnce).Common(Start + 5, 0, 13, End + 5);
    layout.Int(After);
    return layout.bytes;
}

void ExpectFullListRead(const ITMRecurrenceRuleList& list)
{
    ASSERT_EQ(list.GetCount(), 6u);
    constexpr std::uint8_t endKinds[6] = {ekAfterRepeats, ekOnDate, ekNever, ekAfterRepeats, ekOnDate, ekNever};
    constexpr std::int32_t repeats[6] = {7, 3, 5, 9, 11, 13};
    for (std::size_t i = 0; i < 6; ++i) {
        const ITMRecurrenceRule& rule = *list.GetRule(i);
        EXPECT_EQ(rule.GetKind(), i);
        EXPECT_EQ(rule.GetStart(), Start + static_cast<double>(i));
        EXPECT_EQ(rule.GetEndDate(), End + static_cast<double>(i));
        EXPECT_EQ(rule.GetEndKind(), endKinds[i]);
        EXPECT_EQ(rule.GetRepeatCount(), repeats[i]);
    }
    const auto& hourly = dynamic_cast<const TTMRecurrenceRuleHourly&>(*list.GetRule(0));
    EXPECT_EQ(hourly.GetHours(), 3);
    EXPECT_EQ(hourly.GetMinutes(), 15);
    EXPECT_EQ(dynamic_cast<const TTMRecurrenceRuleDaily&>(*list.GetRule(1)).GetInterval(), 4);
    const auto& weekly = dynamic_cast<const TTMRecurrenceRuleWeekly&>(*list.GetRule(2));
    EXPECT_EQ(weekly.GetWeekMode(), wmWeeksOfMonth);
    EXPECT_EQ(weekly.GetInterval(), 2);
    EXPECT_EQ(weekly.GetMonths(), MemberBit(1) | MemberBit(9) | MemberBit(12));
    EXPECT_EQ(weekly.GetDaysOfWeek(), MemberBit(3) | MemberBit(7));
    EXPECT_EQ(weekly.GetWeeksOfMonth(), MemberBit(2) | MemberBit(5));
    const auto& monthly = dynamic_cast<const TTMRecurrenceRuleMonthly&>(*list.GetRule(3));
    EXPECT_EQ(monthly.GetDayOfMonth(), 31);
    EXPECT_EQ(monthly.GetMonths(), MemberBit(2) | MemberBit(12));
    EXPECT_EQ(dynamic_cast<const TTMRecurrenceRuleAnnually&>(*list.GetRule(4)).GetInterval(), 5);
}

TEST(RuleListPaths, fullListReadsTheSameFromMemoryAndFromAnotherStream)
{
    for (const bool anyFlag : {false, true}) {
        for (const bool inMemory : {true, false}) {
            SCOPED_TRACE(std::string(inMemory ? "memory stream" : "other stream") + (anyFlag ? ", any flag byte" : ""));
            TMemoryStream memory(FullList(anyFlag));
            TPlainStream plain(FullList(anyFlag));
            TStream& stream = inMemory ? static_cast<TStream&>(memory) : plain;
            TArch arch(stream);
            ITMRecurrenceRuleList list;
            list.InitDefaults(End);
            list.ReadFromStream(arch);
            ExpectFullListRead(list);
            EXPECT_EQ(arch.ReadInt(), After);

            // Derived values come from the fields read, not from the rules as they were made.
            EXPECT_EQ(list.GetRule(5)->GetFirstOccurrence(), Start + 5);

            TMemoryStream written;
            TArch writer(written);
            list.WriteToStream(writer);
            Bytes expected = FullList(false);
            expected.resize(expected.size() - 4);
            EXPECT_EQ(written.Bytes(), expected);
        }
    }
}

// Cut anywhere: the same error from either stream, and the list keeps what it held.
TEST(RuleListPaths, fullListCutShortFailsAlikeAndKeepsTheList)
{
    const Bytes whole = FullList(false);
    for (std::size_t size = 0; size + 4 < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        std::string messages[2];
        for (const bool inMemory : {true, false}) {
            TMemoryStream memory(cut);
            TPlainStream plain(cut);
            TStream& stream = inMemory ? static_cast<TStream&>(memory) : plain;
            TArch arch(stream);
            ITMRecurrenceRuleList list;
            list.InitDefaults(End);
            try {
                list.ReadFromStream(arch);
                ADD_FAILURE() << "a list cut at " << size << " bytes was read";
            } catch (const EStreamError& error) {
                messages[inMemory ? 0 : 1] = error.what();
            }
            ASSERT_EQ(list.GetCount(), 6u);
            EXPECT_EQ(list.FindByKind(rkOnce)->GetStart(), End) << size;
        }
        EXPECT_EQ(messages[0], messages[1]) << size;
        EXPECT_FALSE(messages[0].empty()) << size;
    }
}

} // namespace
} // namespace orlo::test
