// A note's lines kept in one block: split as the line list splits, stored in the same bytes,
// and read, built, copied and compared like a list of strings.

#include <gtest/gtest.h>

#include "model/fileformat/TArch.h"
#include "model/fileformat/TMTextCodec.h"
#include "model/tasks/TMLinesScan.h"

using namespace orlo;
using Bytes = std::vector<std::uint8_t>;

namespace {

template <class WriteFn>
Bytes Written(WriteFn write)
{
    TMemoryStream stream;
    TArch arch(stream);
    write(arch);
    return stream.Bytes();
}

} // namespace

TEST(NoteLines, splitLikeTheLineListAndStoreTheSameBytes)
{
    const std::string texts[] = {
        "",
        "a",
        "a\r\nb\r\n",
        "a\nb\rc",
        "a\r\n\r\nb",
        "\r\n",
        "\n",
        "\r",
        "a\n\r",
        "\r\r\n\n",
        "abcdefg\r\nhijklmnopqrstu\nv",
        "abcdefgh\r\n12345678\r",
        "abcdefghijklmnop",
        "\n\n\n\n\n\n\n\n\r\r",
        "1234567\r\r\n",
        "first line of a note\r\nsecond line of a note\r\n\r\nafter an empty one\r\n",
        "na\xC3\xAFve caf\xC3\xA9\r\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const TTMLines lines = TTMLines::Split(text);
        const std::vector<std::string> expected = SplitLines(text);
        EXPECT_EQ(lines.ToStrings(), expected);
        ASSERT_EQ(lines.size(), expected.size());
        EXPECT_EQ(lines.empty(), expected.empty());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(lines[i], expected[i]);
        }
        EXPECT_EQ(lines.Joined(), JoinLines(expected));
        EXPECT_EQ(Written([&](TArch& a) { a.WriteNoteLines(lines); }),
                  Written([&](TArch& a) { a.WriteLines(expected); }));
        EXPECT_EQ(lines, TTMLines(expected));
    }
}

// Long texts are scanned in blocks of 64 bytes: a CR LF split across two blocks, a break as the
// first or last byte of a block, and one stray CR or LF anywhere make the same lines as the
// line list makes.
TEST(NoteLines, longTextsSplitAlikeWhereverTheirBreaksFall)
{
    for (std::size_t length = 1; length <= 200; ++length) {
        for (std::size_t breakAt = 0; breakAt + 1 < length; breakAt += 5) {
            std::string stored(length, 'x');
            for (std::size_t i = 0; i + 1 < length; i += 23) {
                stored[i] = '\r';
                stored[i + 1] = '\n';
            }
            stored[breakAt] = '\r';
            stored[breakAt + 1] = '\n';
            stored += "\r\n";
            std::string lone = stored;
            lone[breakAt + 1] = 'y';   // a CR alone
            std::string lf = stored;
            lf[breakAt] = 'y';   // an LF alone
            std::string unterminated = stored.substr(0, stored.size() - 1);
            for (const std::string& text : {stored, lone, lf, unterminated}) {
                SCOPED_TRACE(testing::PrintToString(text));
                const TTMLines lines = TTMLines::Split(text);
                const std::vector<std::string> expected = SplitLines(text);
                ASSERT_EQ(lines.ToStrings(), expected);
                ASSERT_EQ(lines.Joined(), JoinLines(expected));
                ASSERT_EQ(lines, TTMLines(expected));
            }
        }
    }
}

// A note in the stored form is known to be ASCII from its split alone; one byte outside ASCII
// anywhere (in a whole block of 64, in the last bytes read where they lie, in a short text)
// still has the note read from memory checked and decoded, here from Windows-1252.
TEST(NoteLines, readFromMemoryDecodesAByteOutsideAsciiWhereverItLies)
{
    for (const std::size_t length : {1u, 40u, 63u, 64u, 65u, 127u, 128u, 150u, 200u}) {
        std::string ascii;
        while (ascii.size() < length)
            ascii += ascii.size() % 21 == 19 ? "\r\n" : "x";
        if (ascii.back() != '\n')
            ascii += "\r\n";
        std::vector<std::string> texts = {ascii};
        for (std::size_t at = 0; at < ascii.size(); ++at) {
            if (ascii[at] == 'x') {
                texts.push_back(ascii);
                texts.back()[at] = '\xE9';
            }
        }
        for (const std::string& text : texts) {
            SCOPED_TRACE(testing::PrintToString(text));
            TTMLines::Split(text);
            EXPECT_EQ(LastSplitWasAscii(), text == ascii);
            TMemoryStream stream(Written([&](TArch& a) { a.WriteString(text); }));
            TArch arch(stream);
            ASSERT_EQ(arch.ReadNoteLines().ToStrings(), SplitLines(DecodeStoredText(std::string_view(text))));
        }
    }
    // Known for the stored form only: any other text is not known to be ASCII.
    for (const char* text : {"a\nb", "a\r\nb", "a\rb\r\n"}) {
        TTMLines::Split(text);
        EXPECT_FALSE(LastSplitWasAscii()) << text;
    }
    TTMLines::Split("");
    EXPECT_TRUE(LastSplitWasAscii());
}

TEST(NoteLines, builtLineByLineAsAListWould)
{
    TTMLines lines;
    std::vector<std::string> expected;
    // Enough lines of growing length to make the block grow many times.
    for (int i = 0; i < 300; ++i) {
        const std::string line(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26));
        lines.push_back(line);
        expected.push_back(line);
    }
    EXPECT_EQ(lines.ToStrings(), expected);
    EXPECT_EQ(lines.front(), expected.front());
    EXPECT_EQ(lines.back(), expected.back());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected);
    EXPECT_EQ(lines.end() - lines.begin(), 300);

    TTMLines reserved;
    reserved.reserve(2);
    reserved.push_back("one");
    reserved.reserve(10);
    reserved.push_back("");
    reserved.push_back("three");
    EXPECT_EQ(reserved, (TTMLines{"one", "", "three"}));

    reserved.clear();
    EXPECT_TRUE(reserved.empty());
    EXPECT_EQ(reserved, TTMLines());
    EXPECT_EQ(reserved.Joined(), "");
}

TEST(NoteLines, copiesStandAloneAndComparisonsSeeEveryLine)
{
    TTMLines original{"alpha", "", "gamma"};
    TTMLines copy = original;
    copy.push_back("delta");
    EXPECT_EQ(original.size(), 3u);
    EXPECT_NE(copy, original);

    TTMLines moved = std::move(copy);
    EXPECT_EQ(moved.size(), 4u);
    copy = moved;
    EXPECT_EQ(copy, moved);

    // The same bytes split differently are different lines.
    EXPECT_NE((TTMLines{"ab", ""}), (TTMLines{"a", "b"}));
    EXPECT_NE((TTMLines{"a"}), (TTMLines{"a", ""}));
    EXPECT_NE((TTMLines{"a"}), (TTMLines{"b"}));
    EXPECT_EQ((TTMLines{}), TTMLines());
}

TEST(NoteLines, aLineIsReadLikeAString)
{
    const TTMLines lines{"first words here"};
    const std::string asString = lines[0];
    EXPECT_EQ(asString, "first words here");
    const std::string firstWord = lines.front().substr(0, lines.front().find(' '));
    EXPECT_EQ(firstWord, "first");
    std::string joined;
    for (const std::string& line : lines)
        joined += line;
    joined += lines[0];
    EXPECT_EQ(joined, "first words herefirst words here");
}
