/*
 * Checks the text form of TGUID and how TTMBaseItem and ITMBaseManager handle identities.
 * Formatting and Parse are checked as inverses, and Parse also accepts lower-case hex. Generate is
 * sampled 1000 times for its version bits, its variant bits and uniqueness. A parameterised suite
 * feeds malformed texts to Parse, which must refuse them, and to SetIDString, which must then give
 * the item a fresh, parseable identity. A manager built without a facade must throw
 * EContractViolation naming its unit.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/core/TMBaseItem.h"
#include "model/core/TMContract.h"

using namespace orlo;

TEST(GuidText, formatsDataFieldsAsNumbersAndData4InStorageOrder)
{
    TGUID id;
    id.Data1 = 0x0123ABCD;
    id.Data2 = 0x00EF;
    id.Data3 = 0x4A5B;
    // Data4 is printed byte by byte in storage order: its first two bytes form the fourth group
    // and the other six the last group.
    id.Data4 = {0x8C, 0x01, 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x7F};
    EXPECT_EQ(id.ToString(), "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F}");
    EXPECT_EQ(TGUID::Parse(id.ToString()), id);
    EXPECT_EQ(TGUID::Parse("{0123abcd-00ef-4a5b-8c01-deadbeef007f}"), id);
}

TEST(GuidText, generatedIdentitiesAreVersion4AndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const TGUID id = TGUID::Generate();
        // The top four bits of Data3 hold the version, and the top two bits of Data4[0] must be
        // binary 10 for the variant.
        EXPECT_EQ(id.Data3 >> 12, 4);
        EXPECT_EQ(id.Data4[0] & 0xC0, 0x80);
        const std::string text = id.ToString();
        // 38 is 32 hex digits plus 4 dashes plus 2 braces.
        EXPECT_EQ(text.size(), 38u);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

class MalformedGuidText : public testing::TestWithParam<const char*> {};

TEST_P(MalformedGuidText, isRefusedByParseAndGivesAFreshIdentity)
{
    EXPECT_FALSE(TGUID::Parse(GetParam()).has_value());
    TTMBaseItem item;
    const TGUID before = item.GetID();
    item.SetIDString(GetParam());
    // A refused text does not leave the old identity in place: the item gets a new one.
    EXPECT_NE(item.GetID(), before);
    EXPECT_TRUE(TGUID::Parse(item.GetIDString()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedGuidText,
                         testing::Values("", "not a guid", "0123ABCD-00EF-4A5B-8C01-DEADBEEF007F",
                                         "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F",
                                         "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007G}",
                                         "{0123ABCD_00EF-4A5B-8C01-DEADBEEF007F}",
                                         "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F}x",
                                         "{+123ABCD-00EF-4A5B-8C01-DEADBEEF007F}"));

TEST(BaseItem, setIDStringKeepsAWellFormedIdentity)
{
    TTMBaseItem item;
    item.SetIDString("{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F}");
    EXPECT_EQ(item.GetIDString(), "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F}");
}

TEST(BaseManager, constructionWithoutFacadeIsAContractViolationNamingTheUnit)
{
    try {
        ITMBaseManager manager(nullptr);
        FAIL() << "expected a contract violation";
    } catch (const EContractViolation& error) {
        EXPECT_EQ(error.Unit(), "TMBaseItem");
    }
}
