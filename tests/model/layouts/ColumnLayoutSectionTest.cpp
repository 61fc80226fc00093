#include <gtest/gtest.h>

#include "model/fileformat/TArch.h"
#include "model/layouts/STColumnList.h"
#include "HandBytes.h"

using namespace orlo;
using orlo::test::THandBytes;

namespace {

// The column-layout section as a version 10 file has it: two task-view layouts and one of the
// other view, then the current names of kind 0 and kind 1.
THandBytes Layouts()
{
    THandBytes bytes;
    bytes.Int(3);
    bytes.Str("Default Task View Layout").Int(0).Int(3);
    bytes.Str("colName").Byte(1).Int(200).Int(-1);
    bytes.Str("colDueDate").Byte(1).Int(90).Int(0);
    bytes.Str("colNote").Byte(0).Int(120).Int(-1);
    bytes.Str("1=2\r\n0=1\r\n");
    bytes.Str("Compact").Int(0).Int(1).Str("colName").Byte(1).Int(300).Int(-1).Str("");
    bytes.Str("Reminders").Int(1).Int(1).Str("colAlarm").Byte(1).Int(80).Int(-1).Str("0=1\r\n");
    return bytes;
}

std::vector<std::uint8_t> WithCurrent(const std::string& kind0, const std::string& kind1)
{
    return Layouts().Str(kind0).Str(kind1).Get();
}

class ColumnLayoutSection : public ::testing::Test {
protected:
    // True when the whole section was used.
    bool Load(const std::vector<std::uint8_t>& bytes)
    {
        TMemoryStream stream(bytes);
        TTMArch arch(stream);
        arch.FileVersion = 10;
        store.LoadLayouts(arch);
        return stream.Remaining() == 0;
    }
    std::vector<std::uint8_t> Save()
    {
        TMemoryStream stream;
        TTMArch arch(stream);
        arch.SetMode(TTMArch::Writing);
        store.SaveLayouts(arch);
        return stream.Bytes();
    }

    TSTColumnListList store;
};

TEST_F(ColumnLayoutSection, readsLayoutsColumnsSortingAndCurrentNames)
{
    store.AddLayout("Replaced");
    int changes = 0;
    store.SetOnChange([&](TSTColumnListList&) { ++changes; });

    ASSERT_TRUE(Load(WithCurrent("compact", "")));

    ASSERT_EQ(store.GetCount(), 3u);
    EXPECT_EQ(store.FindByName("Replaced"), nullptr) << "reading replaces every layout";
    const TSTColumnList& first = *store.GetLayout(0);
    EXPECT_EQ(first.Name, "Default Task View Layout");
    EXPECT_EQ(first.Kind, 0);
    EXPECT_EQ(
        first.Columns,
        (std::vector<TSTColumn>{{"colName", true, 200, -1}, {"colDueDate", true, 90, 0}, {"colNote", false, 120, -1}}));
    EXPECT_EQ(first.SortText, (std::vector<std::string>{"1=2", "0=1"}));
    EXPECT_TRUE(store.GetLayout(1)->SortText.empty());
    EXPECT_EQ(store.GetLayout(2)->Kind, 1);

    EXPECT_EQ(store.PeekCurrent(0), store.GetLayout(1)) << "current names compare ignoring case";
    EXPECT_EQ(store.PeekCurrent(1), nullptr) << "an empty name leaves the kind without current layout";
    EXPECT_EQ(changes, 2);
}

TEST_F(ColumnLayoutSection, anUnknownCurrentNameLeavesTheKindWithoutCurrentLayoutUntilAsked)
{
    ASSERT_TRUE(Load(WithCurrent("Gone", "Reminders")));
    EXPECT_EQ(store.PeekCurrent(0), nullptr);
    EXPECT_EQ(store.PeekCurrent(1), store.GetLayout(2));
    EXPECT_EQ(store.GetCurrent(0), store.GetLayout(0));
}

// Writing gives the same layouts back, the other view's included; the current names are
// those the store resolves (as stored, and the first layout of a kind that had none).
TEST_F(ColumnLayoutSection, writesTheLayoutsBackWithTheResolvedCurrentNames)
{
    ASSERT_TRUE(Load(WithCurrent("compact", "")));
    EXPECT_EQ(Save(), WithCurrent("Compact", "Reminders"));
}

TEST_F(ColumnLayoutSection, anEmptyStoreIsACountAndTwoEmptyNames)
{
    EXPECT_EQ(Save(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(Load(Save()));
    EXPECT_EQ(store.GetCount(), 0u);
    EXPECT_EQ(store.GetCurrent(0), nullptr);
}

// Counts are checked against the bytes left before anything is allocated, and data ending
// anywhere inside the section fails.
TEST_F(ColumnLayoutSection, damagedSectionsFailWithAStreamError)
{
    std::vector<std::vector<std::uint8_t>> damaged = {
        THandBytes().Int(-1).Get(),
        THandBytes().Int(0x10000000).Str("").Str("").Get(),
        THandBytes().Int(1).Str("A").Int(0).Int(0x7FFFFFFF).Get(),
        THandBytes().Int(1).Str("A").Int(0).Int(-5).Str("").Str("").Str("").Get(),
    };
    const std::vector<std::uint8_t> valid = WithCurrent("Compact", "");
    for (std::size_t size = 0; size < valid.size(); ++size)
        damaged.emplace_back(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
    for (const auto& bytes : damaged)
        EXPECT_THROW(Load(bytes), EStreamError) << bytes.size() << " bytes";
}

} // namespace
