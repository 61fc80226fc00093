// The archive reads a memory stream in place and any other stream through its virtual calls:
// both paths must give the same values, texts and errors.

#include <gtest/gtest.h>

#include "PlainStream.h"
#include "model/fileformat/TArch.h"
#include "model/fileformat/TMTextCodec.h"

using namespace orlo;
using orlo::test::TPlainStream;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Writes the text through WriteString, so a case can give plain text and get it in the
// length-prefixed stored form.
Bytes StoredText(const std::string& text)
{
    TMemoryStream stream;
    TArch arch(stream);
    arch.WriteString(text);
    return stream.Bytes();
}

struct TTextCase {
    const char* Name;
    std::string Stored;
    // The text expected from ReadString. Stored text that is not valid UTF-8 reads back converted.
    std::string Text; // as read
    // The lines expected from ReadLines and ReadNoteLines. Line breaks are removed, and a final
    // break adds no empty line.
    std::vector<std::string> Lines; // as read as lines
};

// Lets gtest print a failing case by its name rather than dumping its raw bytes.
void PrintTo(const TTextCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StoredTextPaths : public ::testing::TestWithParam<TTextCase> {};

TEST_P(StoredTextPaths, readTheSameFromMemoryAndFromAnotherStream)
{
    const TTextCase& c = GetParam();
    const Bytes bytes = StoredText(c.Stored);
    // The same bytes are read once from a memory stream and once from the other stream type, and
    // each read must agree.
    for (const bool inMemory : {true, false}) {
        SCOPED_TRACE(inMemory ? "memory stream" : "other stream");
        TMemoryStream memory(bytes);
        TPlainStream plain(bytes);
        // The static_cast gives both branches of the conditional the common type TStream&.
        TStream& stream = inMemory ? static_cast<TStream&>(memory) : plain;
        TArch arch(stream);
        EXPECT_EQ(arch.ReadString(), c.Text);
        // Each read consumes the stored string, so the stream is rewound before the next form is
        // read.
        stream.Seek(0);
        EXPECT_EQ(arch.ReadLines(), c.Lines);
        stream.Seek(0);
        EXPECT_EQ(arch.ReadNoteLines().ToStrings(), c.Lines);
        // Checked after the last read: the note-line reader must consume exactly the stored
        // length, nothing more or less.
        EXPECT_EQ(stream.Remaining(), 0u);
    }
}

// Longer than eight bytes, so the validator's eight-byte skip over ASCII is exercised before any
// non-ASCII byte.
const std::string LongAscii = "a line well beyond eight bytes";

// Each case is named after its Name field by the last argument. The cases cover empty text, plain
// ASCII, valid UTF-8, text that falls back to Windows-1252, and every kind of line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredTextPaths,
    ::testing::Values(
        TTextCase{"empty", "", "", {}}, TTextCase{"ascii", LongAscii, LongAscii, {LongAscii}},
        TTextCase{"utf8AfterLongAscii", LongAscii + "\xC3\xA9", LongAscii + "\xC3\xA9", {LongAscii + "\xC3\xA9"}},
        // A lone lead byte at the very end, after a run the validator skips eight at a time.
        TTextCase{"truncatedUtf8AfterLongAscii", LongAscii + "\xC3", LongAscii + "\xC3\x83", {LongAscii + "\xC3\x83"}},
        TTextCase{"windows1252", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC", {"caf\xC3\xA9 \xE2\x82\xAC"}},
        TTextCase{"everyLineEnd",
                  "first line of text\r\nsecond\rthird line here\nfourth\r\n",
                  "first line of text\r\nsecond\rthird line here\nfourth\r\n",
                  {"first line of text", "second", "third line here", "fourth"}},
        TTextCase{"emptyLinesAndNoFinalBreak",
                  "\r\n\r\nlast without a break",
                  "\r\n\r\nlast without a break",
                  {"", "", "last without a break"}},
        TTextCase{"windows1252Lines",
                  "na\xEFve\r\nr\xE9sum\xE9",
                  "na\xC3\xAFve\r\nr\xC3\xA9sum\xC3\xA9",
                  {"na\xC3\xAFve", "r\xC3\xA9sum\xC3\xA9"}},
        // Every line ending in CR LF, as notes are stored, in Windows-1252.
        TTextCase{"windows1252StoredForm",
                  "na\xEFve\r\nr\xE9sum\xE9\r\n",
                  "na\xC3\xAFve\r\nr\xC3\xA9sum\xC3\xA9\r\n",
                  {"na\xC3\xAFve", "r\xC3\xA9sum\xC3\xA9"}},
        // A two-byte character cut by a line break is no UTF-8.
        TTextCase{
            "utf8CutByALineBreak", "caf\xC3\r\n\xA9\r\n", "caf\xC3\x83\r\n\xC2\xA9\r\n", {"caf\xC3\x83", "\xC2\xA9"}}),
    [](const ::testing::TestParamInfo<TTextCase>& testCase) { return std::string(testCase.param.Name); });

class DamagedDataPaths : public ::testing::TestWithParam<bool> {};

TEST_P(DamagedDataPaths, failTheSameFromMemoryAndFromAnotherStream)
{
    const bool inMemory = GetParam();
    // Both streams are built from the same bytes, but only the one selected by the parameter is
    // handed to the archive.
    const auto read = [inMemory](const Bytes& bytes, auto action) {
        TMemoryStream memory(bytes);
        TPlainStream plain(bytes);
        TArch arch(inMemory ? static_cast<TStream&>(memory) : plain);
        action(arch);
    };
    // Each call gives fewer bytes than the value needs, or a length prefix that promises more than
    // follows, and must throw EStreamError on both paths.
    EXPECT_THROW(read(Bytes{1, 2, 3}, [](TArch& a) { a.ReadInt(); }), EStreamError);
    EXPECT_THROW(read(Bytes{1, 2, 3, 4, 5, 6, 7}, [](TArch& a) { a.ReadDouble(); }), EStreamError);
    EXPECT_THROW(read(Bytes{}, [](TArch& a) { a.ReadByte(); }), EStreamError);
    EXPECT_THROW(read(Bytes{5, 0, 0, 0, 'a', 'b'}, [](TArch& a) { a.ReadString(); }), EStreamError);
    EXPECT_THROW(read(Bytes{5, 0, 0, 0, 'a', 'b'}, [](TArch& a) { a.ReadLines(); }), EStreamError);
    // A length prefix of all 0xFF bytes is -1 as a signed 32-bit int. It has to be refused, not
    // treated as a huge size.
    EXPECT_THROW(read(Bytes{0xFF, 0xFF, 0xFF, 0xFF}, [](TArch& a) { a.ReadString(); }), EStreamError);
    // A value read whole still counts when the next one is cut short.
    read(Bytes{7, 0, 0, 0, 1}, [](TArch& a) {
        EXPECT_EQ(a.ReadInt(), 7);
        EXPECT_EQ(a.ReadByte(), 1);
        EXPECT_THROW(a.ReadByte(), EStreamError);
    });
}

INSTANTIATE_TEST_SUITE_P(Streams, DamagedDataPaths, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& testCase) {
                             return std::string(testCase.param ? "memory" : "other");
                         });

TEST(ArchWritePaths, memoryAndOtherStreamsGetTheSameBytes)
{
    // One write sequence is applied to both streams. It covers every primitive plus a lines block
    // with an empty line and an empty lines block.
    const auto write = [](TArch& a) {
        a.WriteByte(9);
        a.WriteInt(-3);
        a.WriteDouble(0.5);
        a.WriteString(LongAscii);
        a.WriteLines({"one", "", "three"});
        a.WriteLines({});
    };
    TMemoryStream memory;
    TArch toMemory(memory);
    write(toMemory);
    TPlainStream plain({});
    TArch toPlain(plain);
    write(toPlain);
    // Both paths must produce byte-identical output.
    EXPECT_EQ(memory.Bytes(), plain.Get());
    // The reported size must match the bytes actually held.
    EXPECT_EQ(memory.GetSize(), memory.Bytes().size());
}

TEST(MemoryStream, writesOverwriteInPlaceAppendPastTheEndAndKeepTheBytesExact)
{
    TMemoryStream stream;
    stream.Write("abcdef", 6);
    EXPECT_EQ(stream.Bytes(), (Bytes{'a', 'b', 'c', 'd', 'e', 'f'}));
    stream.Seek(2);
    // Writing inside the data overwrites in place, and the size stays 6.
    stream.Write("XY", 2); // within
    EXPECT_EQ(stream.GetSize(), 6u);
    stream.Seek(5);
    // Starting at 5, the first byte overwrites the last one and the next two extend the stream.
    // Size and position both end at 8.
    stream.Write("123", 3); // over the last byte and beyond
    EXPECT_EQ(stream.GetPosition(), 8u);
    EXPECT_EQ(stream.Bytes(), (Bytes{'a', 'b', 'X', 'Y', 'e', '1', '2', '3'}));
    // Seeking past the end of the 8 bytes throws.
    EXPECT_THROW(stream.Seek(9), EStreamError);

    // Writing on after Bytes() and reading back.
    stream.Write("!", 1);
    stream.Seek(0);
    char read[16] = {};
    // Read returns the count actually read: 9 of the 16 asked for.
    EXPECT_EQ(stream.Read(read, sizeof read), 9u);
    EXPECT_EQ(std::string(read, 9), "abXYe123!");
    EXPECT_EQ(stream.Bytes().size(), 9u);

    // TakeBytes moves the data out and leaves the stream empty, with size and position at 0.
    const Bytes taken = stream.TakeBytes();
    EXPECT_EQ(taken.size(), 9u);
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_TRUE(stream.Bytes().empty());
}

TEST(MemoryStream, loadedBytesAreReadWhereTheyLieAndCopiedBeforeAWrite)
{
    auto owner = std::make_shared<Bytes>(Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
    // The stream reads the shared buffer in place, without a copy.
    TMemoryStream stream(TLoadedBytes(owner, owner->data(), owner->size()));
    EXPECT_EQ(stream.GetSize(), 8u);
    // Consume returns a pointer into the owner's own buffer, which shows no copy was made.
    EXPECT_EQ(stream.Consume(2), owner->data());
    char read[3] = {};
    EXPECT_EQ(stream.Read(read, sizeof read), 3u);
    EXPECT_EQ(std::string(read, 3), "cde");
    // Writing at position 5 makes the stream copy the data first. The shared owner keeps its
    // original bytes.
    stream.Write("XY", 2);
    EXPECT_EQ(stream.Bytes(), (Bytes{'a', 'b', 'c', 'd', 'e', 'X', 'Y', 'h'}));
    EXPECT_EQ(*owner, (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));

    // Bytes held in a vector are taken over as before.
    TMemoryStream held(TLoadedBytes(Bytes{1, 2, 3}));
    EXPECT_EQ(held.Bytes(), (Bytes{1, 2, 3}));
    // A slice of the shared buffer, its last two bytes. TakeBytes hands back just those two.
    TMemoryStream borrowed(TLoadedBytes(owner, owner->data() + 6, 2));
    EXPECT_EQ(borrowed.TakeBytes(), (Bytes{'g', 'h'}));
}

TEST(MemoryStream, manySmallWritesKeepEveryByte)
{
    TMemoryStream stream;
    TArch arch(stream);
    // 10000 writes of 4 bytes each grow the buffer many times. All 40000 bytes must survive the
    // growth and read back in order.
    for (std::int32_t i = 0; i < 10000; ++i)
        arch.WriteInt(i);
    ASSERT_EQ(stream.Bytes().size(), 40000u);
    stream.Seek(0);
    for (std::int32_t i = 0; i < 10000; ++i)
        ASSERT_EQ(arch.ReadInt(), i);
}

} // namespace
