/*
 * Pins the archive's byte layout and reading rules. Ints are little-endian 32-bit, doubles are
 * 8-byte IEEE 754, and strings are a 4-byte length followed by the bytes. A lines block is one
 * string with a CR LF after each line. Reads past the end or of impossible lengths throw
 * EStreamError before allocating. Stored text that is not valid UTF-8 is converted from
 * Windows-1252. The model archive starts in an unknown file version.
 */
#include <gtest/gtest.h>

#include "WrittenBytes.h"
#include "model/fileformat/TArch.h"
#include "model/fileformat/TMTextCodec.h"

using namespace orlo;
using Bytes = std::vector<std::uint8_t>;
using orlo::test::Written;

TEST(ArchBytes, primitivesHaveTheirExactEncodings)
{
    // An empty string is just its zero length.
    EXPECT_EQ(Written([](TArch& a) { a.WriteString(""); }), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Written([](TArch& a) { a.WriteInt(22); }), (Bytes{0x16, 0, 0, 0}));
    // -2 is stored in two's complement, so every byte but the lowest is 0xFF.
    EXPECT_EQ(Written([](TArch& a) { a.WriteInt(-2); }), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    // 1.0 is the double 0x3FF0000000000000, written low byte first.
    EXPECT_EQ(Written([](TArch& a) { a.WriteDouble(1.0); }), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(Written([](TArch& a) { a.WriteBool(true); }), (Bytes{1}));
    EXPECT_EQ(Written([](TArch& a) {
                  // Each line is followed by CR LF, the last one included. Two one-letter lines
                  // give a length of 6.
                  a.WriteLines({"a", "b"});
              }),
              (Bytes{6, 0, 0, 0, 'a', '\r', '\n', 'b', '\r', '\n'}));
    // Valid UTF-8 is stored unchanged, and the length counts bytes, not characters.
    EXPECT_EQ(Written([](TArch& a) { a.WriteString("\xC3\xA9"); }), (Bytes{2, 0, 0, 0, 0xC3, 0xA9}));
}

TEST(ArchBytes, valuesReadBackAsWritten)
{
    TMemoryStream stream;
    TArch arch(stream);
    arch.WriteByte(200);
    arch.WriteInt(INT32_MIN);
    arch.WriteDouble(45000.75);
    arch.WriteString("Caf\xC3\xA9");
    arch.WriteString("");
    arch.WriteLines({"first", "", "third"});
    stream.Seek(0);
    EXPECT_EQ(arch.ReadByte(), 200);
    EXPECT_EQ(arch.ReadInt(), INT32_MIN);
    EXPECT_EQ(arch.ReadDouble(), 45000.75);
    EXPECT_EQ(arch.ReadString(), "Caf\xC3\xA9");
    EXPECT_EQ(arch.ReadString(), "");
    EXPECT_EQ(arch.ReadLines(), (std::vector<std::string>{"first", "", "third"}));
    // The reads consumed exactly what was written, leaving nothing over.
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(ArchBytes, anyNonZeroByteReadsAsTrue)
{
    // Any nonzero byte reads as true, up to 0xFF. Only zero reads as false.
    for (const int value : {1, 2, 0x80, 0xFF}) {
        TMemoryStream stream(Bytes{static_cast<std::uint8_t>(value)});
        EXPECT_TRUE(TArch(stream).ReadBool()) << value;
    }
    TMemoryStream zero(Bytes{0});
    EXPECT_FALSE(TArch(zero).ReadBool());
}

TEST(ArchLines, splitAtCrLfOrEitherAlone)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A CR LF pair is one break, and a lone CR or LF is one break. A trailing break adds no empty
    // last line, so "\r\r\n\n" is a CR, then a CR LF, then an LF: three empty lines. "\n\r" is two
    // breaks because LF CR is not a pair.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\r", {"a", ""}},
        {"\r\r\n\n", {"", "", ""}},
        // Longer than a word of eight bytes, with breaks on and across word edges.
        {"abcdefg\r\nhijklmnopqrstu\nv", {"abcdefg", "hijklmnopqrstu", "v"}},
        {"abcdefgh\r\n12345678\r", {"abcdefgh", "12345678"}},
        {"abcdefghijklmnop", {"abcdefghijklmnop"}},
        {"\n\n\n\n\n\n\n\n\r\r", {"", "", "", "", "", "", "", "", "", ""}},
        {"1234567\r\r\n", {"1234567", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST(ArchErrors, readingPastTheEndFails)
{
    TMemoryStream stream(Bytes{1, 2, 3});
    TArch arch(stream);
    // Three bytes cannot hold a 4-byte int, no byte at all is left for ReadByte, and seven cannot
    // hold a double.
    EXPECT_THROW(arch.ReadInt(), EStreamError);
    TMemoryStream empty;
    EXPECT_THROW(TArch(empty).ReadByte(), EStreamError);
    TMemoryStream shortDouble(Bytes{0, 0, 0, 0, 0, 0, 0});
    EXPECT_THROW(TArch(shortDouble).ReadDouble(), EStreamError);
}

TEST(ArchErrors, aLengthBeyondTheDataLeftFailsBeforeAllocating)
{
    // 0x7FFFFFFF bytes promised by a stream of 8 bytes: refused without a 2 GiB allocation,
    // which the address sanitizer would report.
    TMemoryStream huge(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c', 'd'});
    EXPECT_THROW(TArch(huge).ReadString(), EStreamError);
    TMemoryStream negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    // A negative length is refused.
    EXPECT_THROW(TArch(negative).ReadString(), EStreamError);
    TMemoryStream oneShort(Bytes{3, 0, 0, 0, 'a', 'b'});
    // One byte short is refused just as firmly as a huge length.
    EXPECT_THROW(TArch(oneShort).ReadString(), EStreamError);
}

TEST(ArchErrors, aCountIsCheckedAgainstTheDataLeft)
{
    TMemoryStream stream(Bytes{100, 0, 0, 0, 1, 2, 3, 4});
    // A count of 100 cannot fit in the 4 bytes that follow, so it is refused. A count of 1 fits
    // those 4 bytes exactly and is returned.
    EXPECT_THROW(TArch(stream).ReadCount(4), EStreamError);
    TMemoryStream fits(Bytes{1, 0, 0, 0, 1, 2, 3, 4});
    EXPECT_EQ(TArch(fits).ReadCount(4), 1);
    TMemoryStream negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    // A negative count is refused as well.
    EXPECT_THROW(TArch(negative).ReadCount(1), EStreamError);
}

TEST(StoredText, invalidUtf8IsReadAsWindows1252)
{
    // "Café – €5" as Windows-1252.
    TMemoryStream stream(Bytes{9, 0, 0, 0, 'C', 'a', 'f', 0xE9, ' ', 0x96, ' ', 0x80, '5'});
    // The whole text fails UTF-8 validation, so every byte is converted as Windows-1252.
    EXPECT_EQ(TArch(stream).ReadString(), "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"
                                          "5");
    // The bytes Windows-1252 leaves undefined are kept as the control characters they number.
    EXPECT_EQ(Windows1252ToUtf8("\x81\x8D"), "\xC2\x81\xC2\x8D");
}

TEST(StoredText, utf8ValidationRejectsMalformedSequences)
{
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("\xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("\xC3")); // truncated
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF")); // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // beyond U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\x80"));
}

// Long runs of ASCII are passed over in blocks: a bad or a good multi-byte sequence is found
// wherever it falls, also across the end of a block.
TEST(StoredText, utf8ValidationFindsASequenceAnywhereInALongText)
{
    // The two-byte sequence is placed at each of 150 offsets in 160 ASCII characters. It therefore
    // lands at every position relative to the eight-byte blocks, including across a block edge.
    for (std::size_t at = 0; at < 150; ++at) {
        SCOPED_TRACE(at);
        std::string text(160, 'a');
        text.replace(at, 2, "\xC3\xA9");
        EXPECT_TRUE(IsValidUtf8(text));
        // Replacing the continuation byte leaves the lead byte alone, so the text must be invalid.
        text[at + 1] = 'b'; // a lead byte without its continuation
        EXPECT_FALSE(IsValidUtf8(text));
        // Replacing the lead byte as well leaves a stray continuation byte, so the text must still
        // be invalid.
        text[at] = '\x80'; // a continuation without its lead byte
        EXPECT_FALSE(IsValidUtf8(text));
    }
}

TEST(ModelArch, settingTheModeResetsTheFileVersion)
{
    TMemoryStream stream;
    TTMArch arch(stream);
    // A new model archive starts with FileVersion -1, meaning no version is known yet.
    EXPECT_EQ(arch.FileVersion, -1);
    arch.FileVersion = 21;
    // Changing the mode puts FileVersion back to -1, so a version set while reading does not carry
    // over into writing.
    arch.SetMode(TTMArch::Writing);
    EXPECT_EQ(arch.FileVersion, -1);
    EXPECT_EQ(arch.GetMode(), TTMArch::Writing);
}
