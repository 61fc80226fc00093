/*
 * Tests for the INI-style settings store and its helpers. Read converts a stored text by the type
 * of the default it is given, while Write turns values into fixed text forms and Save writes the
 * file with owner-only permissions. Missing or unwritable files give defaults or a false result
 * instead of an exception. The comma-text join and split with quoting, decimal rounding, temporary
 * file names and the layout version marker are checked too, each test in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TestDoubles.h"
#include "model/core/TMDateTime.h"
#include "settings/CfgSet.h"
#include "settings/VersionMarker.h"

using namespace orlo;
using namespace orlo::test;

namespace {

TSettings WithText(const TTempDir& dir, const std::string& text)
{
    const std::string path = dir.File("s.ini");
    // The text is written byte for byte, so the line endings and comment lines reach the reader
    // unchanged.
    WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    return TSettings(path);
}

} // namespace

TEST(Settings, storedTextsConvertByTheTypeOfTheDefault)
{
    TTempDir dir;
    // The mix of \r\n and \n endings, a blank line and a ; comment line checks that the reader
    // accepts all of them.
    const TSettings s = WithText(dir, "[S]\r\nyes=Y\r\nlower=y\nno=N\nint=42\nneg=-7\nbad=12abc\nreal=1.25\n"
                                      "comma=1,25\ndate=730120\ntext= spaced \n\n; comment\nempty=\n");
    struct BoolCase {
        const char* key;
        bool def, expected;
    };
    // Only an upper-case Y reads as true: y, N and a number all give false, and only a missing key
    // takes the default.
    for (const BoolCase& c : {BoolCase{"yes", false, true}, BoolCase{"lower", true, false}, BoolCase{"no", true, false},
                              BoolCase{"int", true, false}, BoolCase{"missing", true, true}}) {
        bool value = !c.expected;
        s.Read("S", c.key, value, c.def);
        EXPECT_EQ(value, c.expected) << c.key;
    }
    struct IntCase {
        const char* key;
        std::int32_t expected;
    };
    // A value that is not wholly an integer, such as 12abc or 1.25, reads as 0, as does an empty
    // one; only a missing key gives the default 99.
    for (const IntCase& c : {IntCase{"int", 42}, IntCase{"neg", -7}, IntCase{"bad", 0}, IntCase{"real", 0},
                             IntCase{"empty", 0}, IntCase{"missing", 99}}) {
        std::int32_t value = -1;
        s.Read("S", c.key, value, 99);
        EXPECT_EQ(value, c.expected) << c.key;
    }
    double real = -1;
    s.Read("S", "real", real, 5.0);
    EXPECT_EQ(real, 1.25);
    s.Read("s", "COMMA", real, 5.0); // sections and keys regardless of case; "," is no decimal point
    EXPECT_EQ(real, 0.0);
    TDateTime date = -1;
    s.ReadDate("S", "date", date, 0);
    EXPECT_EQ(date, EncodeDate(2000, 1, 1));
    std::string text;
    s.Read("S", "text", text, "def");
    // Spaces around a text value are kept as stored.
    EXPECT_EQ(text, " spaced ");
    s.Read("Other", "text", text, "def");
    EXPECT_EQ(text, "def");
}

TEST(Settings, valuesAreWrittenInTheirFixedForms)
{
    TTempDir dir;
    TSettings s(dir.File("out.dsk"));
    s.Write("Options", "Flag", true);
    s.Write("Options", "Off", false);
    s.Write("Options", "Count", std::int32_t{-12});
    s.Write("Options", "Ratio", 0.1);
    s.Write("Options", "Big", 1234567.5);
    s.WriteDate("Options", "Day", EncodeDate(2000, 1, 1) + 0.75);
    s.Write("Options", "Name", "two\nlines");
    // This write changes the value of Flag but keeps its first spelling; the newline in Name
    // becomes a space, and the time of day in Day is dropped.
    s.Write("options", "flag", false); // the same key, whatever its case
    EXPECT_EQ(s.ToText(), "[Options]\nFlag=N\nOff=N\nCount=-12\nRatio=0.1\nBig=1234567.5\nDay=730120\n"
                          "Name=two lines\n");
    ASSERT_TRUE(s.Save());
    struct stat info {};
    ::stat(dir.File("out.dsk").c_str(), &info);
    // Save leaves the file readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const TSettings back(dir.File("out.dsk"));
    double ratio = 0;
    back.Read("Options", "Ratio", ratio, 0.0);
    // 0.1 reads back exactly, so the written form keeps enough digits for a double to round-trip.
    EXPECT_EQ(ratio, 0.1);
}

TEST(Settings, aMissingOrUnwritableFileNeverRaises)
{
    TTempDir dir;
    const TSettings missing(dir.File("none.ini"));
    std::int32_t value = 0;
    missing.Read("A", "B", value, 5);
    EXPECT_EQ(value, 5);
    TSettings blocked(dir.File("none.ini/child.ini")); // a path under a file that does not exist as folder
    // The parent none.ini is made a regular file, so the path below it can't be created and Save
    // returns false instead of throwing.
    WriteFileBytes(dir.File("none.ini"), {1});
    blocked.Write("A", "B", 1);
    EXPECT_FALSE(blocked.Save());
}

TEST(CommaText, itemsWithBlanksCommasOrQuotesAreQuoted)
{
    const std::vector<std::string> items{"/plain/a.otdb", "/with space/b.otdb", "c,d", "say \"hi\""};
    const std::string text = JoinCommaText(items);
    // Items with a blank, a comma or a quote are wrapped in quotes with inner quotes doubled;
    // plain items stay bare.
    EXPECT_EQ(text, "/plain/a.otdb,\"/with space/b.otdb\",\"c,d\",\"say \"\"hi\"\"\"");
    EXPECT_EQ(SplitCommaText(text), items);
    // Splitting treats an unquoted blank like a comma, and empty text gives no items.
    EXPECT_EQ(SplitCommaText("a b,c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(SplitCommaText("").empty());
}

TEST(CfgSetRoutines, roundingAndTemporaryNames)
{
    EXPECT_EQ(RoundTo(2.345, 2), 2.35);
    EXPECT_EQ(RoundTo(2.36, 0), 2.4); // fewer than one place counts as one
    TTempDir dir;
    const std::string name = UniqueTempFileName(dir.Path().string(), "ot");
    EXPECT_EQ(std::filesystem::path(name).parent_path(), dir.Path());
    EXPECT_EQ(std::filesystem::path(name).filename().string().rfind("ot", 0), 0u);
    // The name is only generated: it lies in the given folder, starts with the prefix, and no file
    // by that name exists.
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(VersionMarker, missingReadsZeroAndTheWrittenValueReadsBack)
{
    TTempDir dir;
    EXPECT_EQ(ReadLayoutVersion(dir.File("ver.dsk")), 0);
    WriteFileBytes(dir.File("ver.dsk"),
                   {'[', 'V', 'e', 'r', 's', 'i', 'o', 'n', ']', '\n', 'V', 'a', 'l', 'u', 'e', '=', '3', '0'});
    EXPECT_EQ(ReadLayoutVersion(dir.File("ver.dsk")), 30);
    // The expected 31 is the value of CurrentLayoutVersion, so this check changes along with it.
    ASSERT_TRUE(WriteLayoutVersion(dir.File("ver.dsk"), CurrentLayoutVersion));
    EXPECT_EQ(ReadLayoutVersion(dir.File("ver.dsk")), 31);
}
