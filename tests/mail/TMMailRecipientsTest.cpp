/*
 * Checks how recipient lists are parsed and how BuildMail writes them into the To header.
 * ParseRecipients keeps quoted commas and separates names from addresses. The helper ToField
 * builds a whole mail and returns only its To header, which the tests check for quoting, encoding
 * and folding. The last tests list addresses and a sender address that BuildMail must refuse, and
 * a long sender name whose header lines must stay within 998 bytes.
 */
#include "MailTestSupport.h"

#include "mail/TMMailError.h"
#include "mail/TMMailMessage.h"
#include "mail/TMMailRecipients.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orlo;
using orlo::test::HeaderLines;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

// Builds a mail with a fixed subject, body and sender and returns its To header line.
std::string ToField(const std::string& recipients)
{
    const TTMBuiltMail mail = BuildMail({"Reminder", {"body"}, recipients}, "Orlo", "me@example.org", 0);
    // rfind at position 0 tests whether the header starts with "To: ".
    for (const std::string& header : mail.Headers)
        if (header.rfind("To: ", 0) == 0)
            return header;
    // An empty result makes the callers' comparisons fail when no To header is found.
    return {};
}

} // namespace

TEST(TMMailRecipients, parsing_keepsQuotedCommasAndTakesTheNameApart)
{
    struct TCase {
        std::string Text;
        std::vector<TMailRecipient> Expected;
    };
    // Covers a quoted comma, a plain name, escaped quotes, angle brackets inside quotes, and empty
    // entries that are skipped.
    const TCase cases[] = {
        {"a@example.org", {{"", "a@example.org"}}},
        {"\"Doe, John\" <john@example.org>, b@example.org", {{"Doe, John", "john@example.org"}, {"", "b@example.org"}}},
        {"Ann Smith <ann@example.org>", {{"Ann Smith", "ann@example.org"}}},
        {"\"A \\\"B\\\" C\" <x@example.org>", {{"A \"B\" C", "x@example.org"}}},
        {"\"a<b>\" <c@example.org>", {{"a<b>", "c@example.org"}}},
        {" , <b@example.org>, ", {{"", "b@example.org"}}},
        // An unclosed quote runs to the end: one entry, not a list, which building refuses.
        {"\"Doe, John <j@example.org>", {{"", "\"Doe, John <j@example.org>"}}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseRecipients(c.Text), c.Expected) << c.Text;
}

TEST(TMMailRecipients, toField_keepsAQuotedNameWithACommaWhole)
{
    const TTMBuiltMail mail = BuildMail({"Reminder", {"body"}, "\"Doe, John\" <john@example.org>, b@example.org"},
                                        "Orlo", "me@example.org", 0);
    // The envelope gets only the bare addresses, while the To header keeps the quoted name as
    // written.
    EXPECT_THAT(mail.EnvelopeTo, ElementsAre("john@example.org", "b@example.org"));
    EXPECT_EQ(ToField("\"Doe, John\" <john@example.org>, b@example.org"),
              "To: \"Doe, John\" <john@example.org>, b@example.org");
}

TEST(TMMailRecipients, toField_encodesNonAsciiNames)
{
    // Two-byte UTF-8 characters in the name force an encoded word, while the address stays plain
    // after it.
    const std::string field = ToField("J\xC3\xBCrgen M\xC3\xBCller <jm@example.org>");
    EXPECT_THAT(field, StartsWith("To: =?UTF-8?B?"));
    EXPECT_THAT(field, ::testing::EndsWith(" <jm@example.org>"));
    // Every byte of the header must stay below 0x80.
    for (char c : field)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80U);
}

TEST(TMMailRecipients, toField_foldsALongListBetweenMailboxes)
{
    std::string recipients;
    std::vector<std::string> addresses;
    for (int i = 0; i < 20; ++i) {
        addresses.push_back("person" + std::to_string(i) + "@example.org");
        recipients += (i ? ", " : "") + addresses.back();
    }
    const std::vector<std::string> lines = HeaderLines(ToField(recipients));
    ASSERT_GT(lines.size(), 1U);
    std::string unfolded;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 78U) << lines[i];
        if (i > 0) {
            // Every continuation line starts with a space.
            EXPECT_EQ(lines[i][0], ' ');
        }
        // Joining the lines without their breaks undoes the folding, leaving only the leading
        // spaces, which SplitRecipients trims.
        unfolded += lines[i];
    }
    // substr(4) drops "To: ", so the remainder must split back into the same 20 addresses.
    EXPECT_EQ(SplitRecipients(unfolded.substr(4)), addresses);
}

TEST(TMMailRecipients, addressesThatCannotBeSentAsTheyStand_areRefused)
{
    // A non-ASCII local part, a space in the address, a quoted local part in brackets, an unclosed
    // quote and a 255-character text each make BuildMail throw.
    const std::vector<std::string> refused = {"j\xC3\xBC@example.org", "a b@example.org", "<\"x\"@example.org>",
                                              "\"Doe, John <j@example.org>", std::string(255, 'a')};
    for (const std::string& recipients : refused) {
        EXPECT_THROW(BuildMail({"Reminder", {"body"}, recipients}, "Orlo", "me@example.org", 0), EMailError)
            << recipients;
    }
    // A non-ASCII sender address is refused as well.
    EXPECT_THROW(BuildMail({"Reminder", {"body"}, "a@example.org"}, "Orlo", "m\xC3\xA9@example.org", 0), EMailError);
}

TEST(TMMailRecipients, aLongPlainSenderName_isEncodedSoItsLineStaysShort)
{
    // A 600-byte name with no spaces cannot fold at spaces, so every header line is checked
    // against 998 bytes.
    const std::string name(600, 'n');
    const TTMBuiltMail mail = BuildMail({"Reminder", {"body"}, "a@example.org"}, name, "me@example.org", 0);
    for (const std::string& header : mail.Headers)
        for (const std::string& line : HeaderLines(header))
            EXPECT_LE(line.size(), 998U);
}
