// A new task's six default rules are built only when first looked at; what they hold must not
// depend on when that is.

#include "TaskTestFixture.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceRuleList.h"

namespace orlo::test {
namespace {

using TaskDefaultRules = TaskFixture;

void ExpectDefaultsStartedAt(const ITMRecurrenceRuleList& rules, TDateTime start)
{
    ASSERT_EQ(rules.GetCount(), 6u);
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_NE(rules.FindByKind(kind), nullptr);
        EXPECT_EQ(rules.GetRule(static_cast<std::size_t>(kind))->GetKind(), kind);
        EXPECT_EQ(rules.FindByKind(kind)->GetStart(), start);
        EXPECT_EQ(rules.FindByKind(kind)->GetEndDate(), start);
    }
}

TEST_F(TaskDefaultRules, areStartedWhenTheTaskIsCreatedWhateverTheTimeTheyAreFirstUsed)
{
    const TDateTime created = clock.Current;
    TTMTask* looked = AddTask("looked at later");
    TTMTask* copied = AddTask("copied from");
    TTMTask* written = AddTask("written");
    clock.Current = At(2024, 5, 1, 8, 30);

    ExpectDefaultsStartedAt(looked->GetRecurrenceRules(), created);
    // The one-time rule carries the due date.
    EXPECT_EQ(looked->GetDueDate(), created);

    auto* copy = dynamic_cast<TTMTask*>(manager.NewTask());
    copy->SetRecurrenceRules(copied->GetRecurrenceRules());
    ExpectDefaultsStartedAt(copy->GetRecurrenceRules(), created);
    EXPECT_TRUE(copy->GetRecurrenceRules().IsEqual(copied->GetRecurrenceRules()));

    // Written without ever being looked at: the defaults are in the bytes.
    TMemoryStream stream;
    TArch arch(stream);
    written->GetRecurrenceRules().WriteToStream(arch);
    stream.Seek(0);
    ITMRecurrenceRuleList read;
    read.ReadFromStream(arch);
    ExpectDefaultsStartedAt(read, created);
}

TEST_F(TaskDefaultRules, surviveAFailedReadAndGoWhenCleared)
{
    const TDateTime created = clock.Current;
    ITMRecurrenceRuleList rules;
    rules.InitDefaults(created);
    // One rule of an unknown kind.
    TMemoryStream stream(std::vector<std::uint8_t>{1, 0, 0, 0, 9, 0, 0, 0});
    TArch arch(stream);
    EXPECT_THROW(rules.ReadFromStream(arch), EStreamError);
    ExpectDefaultsStartedAt(rules, created);

    rules.InitDefaults(created);
    rules.Clear();
    EXPECT_EQ(rules.GetCount(), 0u);
    EXPECT_EQ(rules.FindByKind(5), nullptr);
}

} // namespace
} // namespace orlo::test
