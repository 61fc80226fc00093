// A note's lines kept in one block: split as the line list splits, stored in the same bytes,
// and read, built, copied and compared like a list of strings.

#include <gtest/gtest.h>

#include "WrittenBytes.h"
#include "model/fileformat/TArch.h"
#include "model/fileformat/TMTextCodec.h"
#include "model/tasks/TMLinesScan.h"

using namespace orlo;
using Bytes = std::vector<std::uint8_t>;
using orlo::test::Written;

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
            lone[breakAt + 1] = 'y'; // a CR alone
            std::string lf = stored;
            lf[breakAt] = 'y'; // an LF alone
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

namespace {

// Stored notes of every kind a file may hold, as ReadNoteLines finds them.
std::vector<std::string> StoredNotes()
{
    std::vector<std::string> notes = {
        "",
        "a",
        "one line\r\n",
        "a\r\nb\r\n",
        "a\r\n\r\nb", // no final break
        "a\nb\n", // lone LFs
        "a\rb\r", // lone CRs
        "\r\n",
        "\n",
        "\r",
        "a\n\r",
        "caf\xE9\r\n\x80\r\n", // Windows-1252
        "caf\xC3\r\n\xA9\r\n", // a character cut by a line break: no UTF-8
        "na\xC3\xAFve caf\xC3\xA9\r\n", // UTF-8
    };
    // Breaks on the last byte of a 64-byte block and across the next edge.
    const std::string across =
        std::string(62, 'x') + "\r\n" + std::string(63, 'y') + "\r\n" + std::string(100, 'z') + "\r\n";
    notes.push_back(across);
    notes.push_back(across + "no final break");
    notes.push_back(across + "\xE9\r\n");
    std::string lone = across;
    lone[63] = 'w'; // the CR on the block's last byte alone
    notes.push_back(lone);
    return notes;
}

} // namespace

// A note read from a file is kept as stored and split when first read: every operation, as the
// first thing done with it, gives what the note split at once gives.
TEST(NoteLines, aStoredNoteReadsAsIfSplitAtOnce)
{
    for (const std::string& text : StoredNotes()) {
        SCOPED_TRACE(testing::PrintToString(text));
        const TTMLines split = TTMLines::Split(DecodeStoredText(std::string_view(text)));
        const std::vector<std::string> lines = split.ToStrings();
        const auto stored = [&] { return TTMLines::Stored(text); };

        EXPECT_EQ(stored().empty(), split.empty());
        EXPECT_EQ(stored().size(), split.size());
        EXPECT_EQ(stored().ToStrings(), lines);
        EXPECT_EQ(stored().Joined(), split.Joined());
        EXPECT_EQ(Written([&](TArch& a) { a.WriteNoteLines(stored()); }),
                  Written([&](TArch& a) { a.WriteNoteLines(split); }));
        {
            const TTMLines note = stored();
            EXPECT_EQ(std::vector<std::string>(note.begin(), note.end()), lines);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TTMLines note = stored();
            EXPECT_EQ(note[i], lines[i]);
        }
        if (!lines.empty()) {
            const TTMLines first = stored();
            EXPECT_EQ(first.front(), lines.front());
            const TTMLines last = stored();
            EXPECT_EQ(last.back(), lines.back());
        }

        EXPECT_EQ(stored(), split);
        EXPECT_EQ(split, stored());
        EXPECT_EQ(stored(), stored());
        EXPECT_EQ(stored() == TTMLines{"other"}, split == TTMLines{"other"});
        EXPECT_EQ(TTMLines() == stored(), split.empty());
    }
}

// Copies, assignments and changes of a note not split yet.
TEST(NoteLines, aStoredNoteCopiesAndChangesAsIfSplitAtOnce)
{
    for (const std::string& text : StoredNotes()) {
        SCOPED_TRACE(testing::PrintToString(text));
        const TTMLines split = TTMLines::Split(DecodeStoredText(std::string_view(text)));
        const std::vector<std::string> lines = split.ToStrings();

        {
            const TTMLines note = TTMLines::Stored(text);
            const TTMLines copy = note; // both unsplit
            EXPECT_EQ(copy.ToStrings(), lines);
            EXPECT_EQ(note.ToStrings(), lines);
        }
        {
            TTMLines assigned{"old"};
            const TTMLines note = TTMLines::Stored(text);
            assigned = note;
            EXPECT_EQ(assigned, split);
            TTMLines moved{"old"};
            moved = TTMLines::Stored(text);
            EXPECT_EQ(moved.Joined(), split.Joined());
            TTMLines constructed(std::move(moved));
            EXPECT_EQ(constructed.ToStrings(), lines);
        }
        {
            TTMLines note = TTMLines::Stored(text);
            TTMLines expected = split;
            note.push_back("added");
            expected.push_back("added");
            EXPECT_EQ(note.ToStrings(), expected.ToStrings());
            EXPECT_EQ(note.Joined(), expected.Joined());
        }
        {
            TTMLines note = TTMLines::Stored(text);
            note.reserve(40);
            note.push_back("");
            TTMLines expected = split;
            expected.push_back("");
            EXPECT_EQ(note, expected);
        }
        {
            TTMLines note = TTMLines::Stored(text);
            note.clear();
            EXPECT_TRUE(note.empty());
            EXPECT_EQ(note, TTMLines());
            EXPECT_EQ(note.Joined(), "");
        }
        if (!lines.empty()) {
            // A view handed out stays valid while the note is copied, compared and written.
            const TTMLines note = TTMLines::Stored(text);
            const TTMLine first = note.front();
            const TTMLines copy = note;
            EXPECT_EQ(note, copy);
            EXPECT_EQ(note.Joined(), split.Joined());
            EXPECT_EQ(first, lines.front());
        }
    }
}

// Stored bytes are compared by their lines: bytes that differ may split alike.
TEST(NoteLines, storedNotesCompareByTheirLines)
{
    struct TPair {
        const char* A;
        const char* B;
        bool Equal;
    };
    const TPair pairs[] = {
        {"a\n", "a\r\n", true},
        {"a\rb", "a\r\nb\r\n", true},
        {"caf\xE9\r\n", "caf\xC3\xA9\r\n", true}, // Windows-1252 and UTF-8 of one text
        {"a\r\n", "a\r\nb\r\n", false},
        {"a\r\n", "b\r\n", false},
        {"a\r\n", "a\r\n\r\n", false},
        {"\r\n", "\r\n", true},
    };
    for (const TPair& p : pairs) {
        SCOPED_TRACE(testing::PrintToString(std::string(p.A)) + " " + testing::PrintToString(std::string(p.B)));
        EXPECT_EQ(TTMLines::Stored(p.A) == TTMLines::Stored(p.B), p.Equal);
        EXPECT_EQ(TTMLines::Stored(p.B) == TTMLines::Stored(p.A), p.Equal);
        EXPECT_EQ(TTMLines::Stored(p.A) == TTMLines::Split(DecodeStoredText(std::string_view(p.B))), p.Equal);
    }
}
