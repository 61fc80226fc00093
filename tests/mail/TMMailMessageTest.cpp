/*
 * Checks the mail building helpers without a server: header text encoding and folding, mailbox and
 * date formatting, recipient splitting, CRLF body joining, the seven-bit body test, and the
 * headers and refusals of BuildMail. Each test calls the functions directly and compares the
 * returned strings. Folded header output is split with HeaderLines before its lines are checked.
 */
#include "MailTestSupport.h"

#include "mail/TMMailError.h"
#include "mail/TMMailHeaders.h"
#include "mail/TMMailMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace orlo;
using orlo::test::HeaderLines;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// A subject with a backslash and parentheses but no non-ASCII byte, two body lines and one
// recipient.
const TEMailMsgInfo Reminder{"Reminder: Work\\Report (Due on: )", {"first", "second"}, "a@example.org"};

} // namespace

TEST(TMMailHeaders, plainAsciiText_staysAsIs)
{
    // Printable ASCII of normal length is expected back unchanged, with no encoded word.
    EXPECT_EQ(EncodeHeaderText("Reminder: Work\\Report (Due on: 01/07/2025 10:00)"),
              "Reminder: Work\\Report (Due on: 01/07/2025 10:00)");
}

TEST(TMMailHeaders, textThatNeedsEncoding_becomesFoldedUtf8Words)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Covers non-ASCII text, ASCII that already looks like an encoded word, a 950-character run
    // with no space to fold at, and multi-byte characters that must not be split across words.
    const Case cases[] = {
        {"accents", "Réunion à 10h"},
        {"looks like an encoded word", "=?UTF-8?B?QQ==?="},
        {"long ASCII", std::string(950, 'x')},
        {"long multi-byte", std::string(60, ' ') + "日本語のテキスト" + std::string(30, 'a') + "ü€😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string encoded = EncodeHeaderText(c.text);
        for (const std::string& line : HeaderLines(encoded)) {
            // Continuation lines of a folded header begin with a space, which is not part of the
            // encoded word.
            const std::string word = line.front() == ' ' ? line.substr(1) : line;
            EXPECT_THAT(word, StartsWith("=?UTF-8?B?"));
            // Of the 75 bytes, "=?UTF-8?B?" and "?=" take 12, leaving 63 for the Base64 text.
            EXPECT_LE(word.size(), 75u); // an encoded word's limit
            // Every byte must be printable ASCII other than space.
            for (char ch : word)
                EXPECT_TRUE(ch > 0x20 && ch < 0x7F) << "unexpected byte in " << word;
        }
    }
}

TEST(TMMailHeaders, mailbox_quotesOrEncodesTheName)
{
    EXPECT_EQ(FormatMailbox("", "me@example.org"), "me@example.org");
    EXPECT_EQ(FormatMailbox("Ann Smith", "ann@example.org"), "\"Ann Smith\" <ann@example.org>");
    // Inside the quoted name, each double quote and each backslash gets a backslash in front.
    EXPECT_EQ(FormatMailbox("A \"B\" \\C", "x@y"), "\"A \\\"B\\\" \\\\C\" <x@y>");
    // A non-ASCII name is expected as an encoded word instead of a quoted string.
    EXPECT_THAT(FormatMailbox("Zoë", "z@y"), StartsWith("=?UTF-8?B?"));
}

TEST(TMMailHeaders, date_isInEnglishWithNumericZone)
{
    // tzset must follow each setenv so local time conversion sees the new zone; since EXPECT does
    // not abort, the reset at the end always runs.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(FormatMailDate(std::time_t(1751364000)), "Tue, 01 Jul 2025 10:00:00 +0000");
    setenv("TZ", "Asia/Kolkata", 1); // a zone with half hours, east of UTC
    tzset();
    // The same instant, shifted 5 h 30 min east, with the offset written as +0530.
    EXPECT_EQ(FormatMailDate(std::time_t(1751364000)), "Tue, 01 Jul 2025 15:30:00 +0530");
    unsetenv("TZ");
    tzset();
}

TEST(TMMailMessage, recipients_splitAtCommas)
{
    EXPECT_THAT(SplitRecipients("a@x.org"), ElementsAre("a@x.org"));
    // Spaces around each address are trimmed and the empty entry after the trailing comma is
    // dropped.
    EXPECT_THAT(SplitRecipients(" a@x.org , b@y.org,"), ElementsAre("a@x.org", "b@y.org"));
    // Only the address inside angle brackets is kept and the display name is discarded.
    EXPECT_THAT(SplitRecipients("Ann <a@x.org>, <b@y.org>"), ElementsAre("a@x.org", "b@y.org"));
    // A list of separators only gives no recipients.
    EXPECT_THAT(SplitRecipients(" , "), ElementsAre());
}

TEST(TMMailMessage, bodyLines_joinWithCrLfAndBareBreaksBecomeCrLf)
{
    // Lines are joined with CRLF and no terminator follows the last, so a final empty line leaves
    // the text ending in CRLF.
    EXPECT_EQ(JoinBodyLines({"one", "two", ""}), "one\r\ntwo\r\n");
    // A bare LF and a bare CR inside a line each become CRLF, and an existing CRLF stays a single
    // break.
    EXPECT_EQ(JoinBodyLines({"a\nb", "c\rd", "e\r\nf"}), "a\r\nb\r\nc\r\nd\r\ne\r\nf");
    EXPECT_EQ(JoinBodyLines({}), "");
}

TEST(TMMailMessage, sevenBitBody_onlyForShortAsciiLines)
{
    EXPECT_TRUE(IsSevenBitBody("plain\r\ntext"));
    // 998 bytes per line is the limit; two such lines separated by CRLF still pass.
    EXPECT_TRUE(IsSevenBitBody(std::string(998, 'x') + "\r\n" + std::string(998, 'y')));
    // One byte over the limit, 999, fails.
    EXPECT_FALSE(IsSevenBitBody(std::string(999, 'x')));
    EXPECT_FALSE(IsSevenBitBody("caf\xC3\xA9"));
    // The length argument keeps the NUL that a plain string literal would stop at.
    EXPECT_FALSE(IsSevenBitBody(std::string("nul\0byte", 8)));
}

TEST(TMMailMessage, build_setsSenderRecipientsAndSubject)
{
    TEMailMsgInfo message = Reminder;
    message.Recipients = "a@example.org, b@example.org";
    const TTMBuiltMail mail = BuildMail(message, "Orlo Reminder", "me@example.org", 0);
    EXPECT_EQ(mail.EnvelopeFrom, "me@example.org");
    EXPECT_THAT(mail.EnvelopeTo, ElementsAre("a@example.org", "b@example.org"));
    // IsSupersetOf allows further headers, such as Date, beside the listed ones.
    EXPECT_THAT(mail.Headers, ::testing::IsSupersetOf({
                                  "From: \"Orlo Reminder\" <me@example.org>",
                                  "Reply-To: \"Orlo Reminder\" <me@example.org>",
                                  "To: a@example.org, b@example.org",
                                  "Subject: Reminder: Work\\Report (Due on: )",
                              }));
    // Body lines are joined with CRLF, with no CRLF after the last line.
    EXPECT_EQ(mail.Body, "first\r\nsecond");
    EXPECT_TRUE(mail.BodyIs7Bit);
}

TEST(TMMailMessage, build_refusesLineBreaksInHeaderValues)
{
    struct Case {
        const char* field;
        std::string subject, recipients, senderName, senderEMail;
    };
    const std::string ok = "a@example.org";
    // Each case puts a CRLF, bare LF, bare CR or NUL into one field, and the error text must name
    // that field.
    const Case cases[] = {
        {"The subject", "Hi\r\nBcc: victim@example.org", ok, "Me", ok},
        {"The subject", "Hi\nX-Injected: 1", ok, "Me", ok},
        {"The subject", std::string("Hi\0there", 8), ok, "Me", ok},
        {"The recipient list", "Hi", "a@example.org\r\nBcc: victim@example.org", "Me", ok},
        {"The recipient list", "Hi", "a@example.org\rDATA", "Me", ok},
        {"The sender name", "Hi", ok, "Me\r\nX-Injected: 1", ok},
        {"The sender e-mail address", "Hi", ok, "Me", "me@example.org\nRCPT TO:<x@y>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const TEMailMsgInfo message{c.subject, {"body"}, c.recipients};
        // try and catch are used instead of EXPECT_THROW so the error text can be compared as
        // well.
        try {
            BuildMail(message, c.senderName, c.senderEMail, 0);
            ADD_FAILURE() << "not refused";
        } catch (const EMailError& error) {
            EXPECT_EQ(std::string(error.what()), std::string(c.field) + " contains a line break or NUL character.");
        }
    }
}

TEST(TMMailMessage, build_refusesAMessageWithoutRecipient)
{
    // The recipient text splits into no address, so BuildMail has nobody to send to and throws.
    const TEMailMsgInfo message{"Hi", {"body"}, " , "};
    EXPECT_THROW(BuildMail(message, "Me", "me@example.org", 0), EMailError);
}

TEST(TMMailMessage, bodyLinesMayHoldLineBreaks_theyAreNotHeaders)
{
    // Line breaks inside body lines become CRLF in the body and never turn into extra headers.
    const TEMailMsgInfo message{"Hi", {"line\nBcc: x@y"}, "a@example.org"};
    EXPECT_EQ(BuildMail(message, "", "me@example.org", 0).Body, "line\r\nBcc: x@y");
}
