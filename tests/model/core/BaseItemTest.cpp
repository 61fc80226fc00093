/*
 * Tests TGUID text handling and TTMBaseItem identities. ToString writes a braced upper-case form;
 * Parse accepts hex digits of either case; ParseStored accepts only exactly what ToString writes.
 * Generate must give distinct version-4 identities. While a TTMIdentityFollowsScope exists, new
 * items share a placeholder identity until ReplacePlaceholderIdentity gives them a random one. The
 * last test checks that building a manager without a facade breaks a contract naming its unit.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>

#include "model/core/TMBaseItem.h"
#include "model/core/TMContract.h"

using namespace orlo;

TEST(GuidText, formatsDataFieldsAsNumbersAndData4InStorageOrder)
{
    TGUID id;
    id.Data1 = 0x0123ABCD;
    id.Data2 = 0x00EF;
    id.Data3 = 0x4A5B;
    // ToString writes Data1 as 8 digits, Data2 and Data3 as 4 each, and Data4's bytes in array
    // order, split 2 and 6.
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
        // The top four bits of Data3 must be 4, and the top two bits of Data4[0] must be binary
        // 10.
        EXPECT_EQ(id.Data3 >> 12, 4);
        EXPECT_EQ(id.Data4[0] & 0xC0, 0x80);
        const std::string text = id.ToString();
        // 38 characters: 32 hex digits, 4 dashes and 2 braces.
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
    // A malformed string does not leave the old identity in place; the item gets a new one that
    // parses.
    item.SetIDString(GetParam());
    EXPECT_NE(item.GetID(), before);
    EXPECT_TRUE(TGUID::Parse(item.GetIDString()).has_value());
}

// The cases are empty text, text with no braces, a missing closing brace, a non-hex letter, an
// underscore for a dash, trailing text and a leading plus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedGuidText,
    testing::Values("", "not a guid", "0123ABCD-00EF-4A5B-8C01-DEADBEEF007F", "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F",
                    "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007G}", "{0123ABCD_00EF-4A5B-8C01-DEADBEEF007F}",
                    "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F}x", "{+123ABCD-00EF-4A5B-8C01-DEADBEEF007F}"));

// Every byte at every position of a valid identity: only a hexadecimal digit in place of a digit
// is still an identity, and then exactly the one with that digit's value; upper case only for
// the stored form. Braces and dashes take nothing else.
TEST(GuidText, everyByteAtEveryPositionParsesOnlyAsADigitOfItsCase)
{
    const std::string valid = "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F}";
    const auto digitValue = [](int c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (std::size_t pos = 0; pos < valid.size(); ++pos) {
        // Braces and dashes are not hex digits, so at those positions only the unchanged byte may
        // parse.
        const bool digitPlace = digitValue(valid[pos]) >= 0;
        for (int byte = 0; byte < 256; ++byte) {
            std::string text = valid;
            text[pos] = static_cast<char>(byte);
            const bool digit = digitPlace && digitValue(byte) >= 0;
            // a to f parse with Parse but not with ParseStored.
            const bool upperDigit = digit && !(byte >= 'a' && byte <= 'f');
            const bool same = byte == static_cast<unsigned char>(valid[pos]);
            const std::optional<TGUID> any = TGUID::Parse(text);
            const std::optional<TGUID> stored = TGUID::ParseStored(text);
            ASSERT_EQ(any.has_value(), same || digit) << pos << " " << byte;
            ASSERT_EQ(stored.has_value(), same || upperDigit) << pos << " " << byte;
            if (any) {
                // The same identity as the text with that digit in upper case.
                std::string upper = text;
                upper[pos] = static_cast<char>(std::toupper(byte));
                // Parse reads lower-case digits as their value, and ToString writes them upper
                // case.
                ASSERT_EQ(any->ToString(), upper) << pos << " " << byte;
            }
            if (stored) {
                ASSERT_EQ(stored->ToString(), text) << pos << " " << byte;
            }
        }
    }
}

TEST(GuidText, storedFormIsExactlyWhatToStringWrites)
{
    for (int i = 0; i < 100; ++i) {
        const TGUID id = TGUID::Generate();
        EXPECT_EQ(TGUID::ParseStored(id.ToString()), id);
    }
    // ParseStored refuses a lower-case digit at either end of an otherwise valid identity.
    EXPECT_FALSE(TGUID::ParseStored("{0123abcd-00EF-4A5B-8C01-DEADBEEF007F}").has_value());
    EXPECT_FALSE(TGUID::ParseStored("{0123ABCD-00EF-4A5B-8C01-DEADBEEF007f}").has_value());
    for (const char* malformed :
         {"", "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F", "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F}x",
          "(0123ABCD-00EF-4A5B-8C01-DEADBEEF007F)"}) {
        EXPECT_FALSE(TGUID::ParseStored(malformed).has_value()) << malformed;
        EXPECT_FALSE(TGUID::Parse(malformed).has_value()) << malformed;
    }
}

// Items made while a reader's identities follow share a placeholder instead of a random draw;
// whatever the reader does not replace gets a fresh random identity on request, and items made
// outside the scope draw as ever.
TEST(IdentityFollows, itemsShareAPlaceholderUntilGivenOrReplaced)
{
    std::set<std::string> seen;
    {
        // Items made inside the scope share the placeholder, a nested scope gives the same one,
        // and the outer scope still applies after the nested one ends.
        const TTMIdentityFollowsScope outer;
        TTMBaseItem first;
        TTMBaseItem second;
        {
            const TTMIdentityFollowsScope nested;
            TTMBaseItem third;
            EXPECT_EQ(third.GetID(), first.GetID());
        }
        TTMBaseItem afterNested;
        EXPECT_EQ(afterNested.GetID(), first.GetID());
        EXPECT_EQ(first.GetID(), second.GetID());
        // The placeholder's version bits are not 4, so it can never equal a generated identity.
        EXPECT_NE(first.GetID().Data3 >> 12, 4) << "no generated identity equals the placeholder";

        second.SetIDString("{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F}");
        // An item already given a well-formed identity keeps it.
        second.ReplacePlaceholderIdentity();
        EXPECT_EQ(second.GetIDString(), "{0123ABCD-00EF-4A5B-8C01-DEADBEEF007F}");

        first.ReplacePlaceholderIdentity();
        afterNested.ReplacePlaceholderIdentity();
        for (const TTMBaseItem* item : {&first, &afterNested}) {
            EXPECT_EQ(item->GetID().Data3 >> 12, 4);
            seen.insert(item->GetIDString());
        }
        const TGUID kept = first.GetID();
        // A second replacement changes nothing once the placeholder is gone.
        first.ReplacePlaceholderIdentity();
        EXPECT_EQ(first.GetID(), kept);
    }
    TTMBaseItem outside;
    EXPECT_EQ(outside.GetID().Data3 >> 12, 4);
    seen.insert(outside.GetIDString());
    // Three distinct identities: first, afterNested and outside.
    EXPECT_EQ(seen.size(), 3u);
}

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
        // Unit() names the unit whose contract failed, here "TMBaseItem".
        EXPECT_EQ(error.Unit(), "TMBaseItem");
    }
}
