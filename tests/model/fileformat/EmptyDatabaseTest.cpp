#include "FileFormatFixture.h"
#include "model/categories/TMCategory.h"
#include "model/filters/ITMFilter.h"

namespace orlo::test {
namespace {

using EmptyDatabaseTest = FileFormatFixture;

// A new database holds the category "My Tasks" and nothing else; its file is the header, the
// category, no tasks, the working filter with its hidden category condition, no resources, no
// assignments and no column layouts.
TEST_F(EmptyDatabaseTest, newDatabase_isWrittenByteForByteAsTheLayoutSays)
{
    const Bytes written = Saved();

    const auto* myTasks = dynamic_cast<const TTMCategory*>(TopCategory(0));
    ASSERT_NE(myTasks, nullptr);
    ASSERT_EQ(myTasks->GetName(), "My Tasks");
    const ITMFilterManager& filters = facade.GetFilterManager();
    const ITMFilterItem& work = *filters.WorkItem();
    ASSERT_EQ(work.FieldCount(), 1u);
    const ITMFilterItemField& hidden = *work.Fields(0);

    THandBytes expected;
    expected.Int(22).Byte(0).Byte(0).Str("");
    expected.Int(1).Str(myTasks->GetIDString()).Str("My Tasks").Int(1);
    expected.Int(static_cast<std::int32_t>(myTasks->GetExpandedStates().size()));
    for (const auto& [kind, expanded] : myTasks->GetExpandedStates())
        expected.Int(kind).Byte(expanded ? 1 : 0);
    expected.Int(0); // no children
    expected.Int(0); // no tasks
    expected.Str(filters.GetIDString()).Str(filters.GetName());
    expected.Str(work.GetIDString()).Str(work.GetName()).Int(1);
    expected.Str("TTMFilterItemField_Array").Str(hidden.GetIDString()).Str("FCategory");
    expected.Byte(hidden.GetActive() ? 1 : 0).Byte(1).Int(0).Int(0); // hidden; not excluding; no items
    expected.Int(0); // no presets
    expected.Int(0).Int(0); // resources, assignments
    expected.Int(0).Str("").Str(""); // column layouts
    EXPECT_EQ(written, expected.Get());
}

TEST_F(EmptyDatabaseTest, emptyFile_loadsAsAnEmptyDatabaseWithMyTasks)
{
    ASSERT_TRUE(Load({}));
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 0u);
    ASSERT_EQ(facade.GetCategoryManager().GetRoot()->GetChildCount(), 1u);
    EXPECT_EQ(TopCategory(0)->GetName(), "My Tasks");
    EXPECT_TRUE(services.Prompt.Errors.empty());
}

} // namespace
} // namespace orlo::test
