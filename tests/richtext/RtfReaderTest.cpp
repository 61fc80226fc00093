// The reader on small, targeted inputs: control words, fallbacks, destinations and damage.
#include "RichTextTestSupport.h"

#include "richtext/NotePlainText.h"
#include "richtext/RichTextFormat.h"
#include "richtext/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace orlo {
namespace {

// One reader case: an RTF source and the exact plain text expected from it.
struct TextCase {
    const char* name;
    const char* source; // UTF-8
    const char* plain; // expected plain text, UTF-8
};

// gtest calls PrintTo to show a parameter in failure messages; printing only the name keeps raw
// RTF out of the output.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

// Parameterised over kTextCases; SetUp makes the GUI application before the document in each test
// body is created.
class RtfReaderTextTest : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override { test::EnsureGuiApplication(); }
};

TEST_P(RtfReaderTextTest, readsExpectedPlainText)
{
    QTextDocument document;
    const RtfReadResult result = ReadRtf(QString::fromUtf8(GetParam().source), document);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    // Compared as std::string so the UTF-8 literals must match byte for byte.
    EXPECT_EQ(NotePlainText(document).toStdString(), GetParam().plain);
}

const TextCase kTextCases[] = {
    {"finalParAddsNoEmptyLine", R"({\rtf1 a\par b\par})", "a\nb"},
    {"emptyParagraphsKept", R"({\rtf1 a\par\par b\par})", "a\n\nb"},
    {"lastParagraphWithoutPar", R"({\rtf1 a\par b})", "a\nb"},
    {"emptyDocument", R"({\rtf1 })", ""},
    {"sourceLineBreaksAreNotText", "{\\rtf1 a\r\nb\n\\par}", "ab"},
    {"backslashNewlineIsPar", "{\\rtf1 a\\\nb}", "a\nb"},
    {"unicodeSkipsOneFallback", R"({\rtf1 \u8364?x})", "€x"},
    {"unicodeSkipsEscapedFallback", R"({\rtf1\ansi \u8364\'80x})", "€x"},
    {"ucTwoSkipsTwoBytes", R"({\rtf1\uc2 \u26085\'93\'fax})", "日x"},
    {"ucZeroSkipsNothing", R"({\rtf1\uc0 \u26085 x})", "日x"},
    {"ucIsScopedToItsGroup", R"({\rtf1 {\uc2 \u945 ab}\u946 cd})", "αβd"},
    {"fallbackEndsAtGroupEnd", R"({\rtf1\uc3 {\u945 a}bc})", "αbc"},
    {"negativeUnicode", R"({\rtf1 \u-3913?})", "\uf0b7"},
    {"surrogatePair", R"({\rtf1 \u-10179?\u-8704?})", "😀"},
    {"specialCharacters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\_})", "—–•‘’“”\xc2\xa0‑"},
    {"escapedSymbols", R"({\rtf1 \\ \{ \}})", "\\ { }"},
    {"tabAndLine", R"({\rtf1 a\tab b\line c})", "a\tb\nc"},
    {"unknownWordsIgnored", R"({\rtf1 a\foo b\bar12 c\baz-3 d})", "abcd"},
    {"unknownStarredDestinationSkipped", R"({\rtf1 a{\*\foo secret {nested}}b})", "ab"},
    {"knownDestinationsSkipped", R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\pict 0102}{\*\generator G;}a})",
     "a"},
    {"fieldResultShownInstructionSkipped", R"({\rtf1{\field{\*\fldinst{HYPERLINK "x"}}{\fldrslt{link}}}})", "link"},
    {"binSkipsItsBytes", R"({\rtf1 a{\*\data\bin3 }{\}b})", "ab"},
    {"binOutsideStarredGroup", R"({\rtf1 a\bin2 xyb})", "ab"},
    {"hugeBinTakesTheRest", R"({\rtf1 a\bin99999999999 bcd})", "a"},
    {"negativeBin", R"({\rtf1 a\bin-5 b})", "ab"},
    {"pntextIsReplacedByTheList", R"({\rtf1{\pntext\'B7\tab}{\*\pn\pnlvlblt}x\par})", "x"},
    {"listtextSkipped", R"({\rtf1{\listtext 1.\tab}x\ls1\par})", "x"},
    {"tableCellsBecomeTabs", R"({\rtf1\trowd\cellx100\cellx200 a\cell b\cell\row c})", "a\tb\t\nc"},
    {"unclosedGroupsKeepTheirText", R"({\rtf1 a{\b b{\i c)", "abc"},
    {"textAfterTheDocumentIgnored", R"({\rtf1 a}b})", "a"},
    {"strayClosingBracesInside", R"({\rtf1 {a}}})", "a"},
    {"truncatedHexEscape", R"({\rtf1 a\'4)", "a"},
    {"malformedHexEscape", R"({\rtf1 a\'zzb\'4xc})", "azzbxc"},
    {"trailingBackslash", "{\\rtf1 a\\", "a"},
    {"overlongControlWord",
     R"({\rtf1 a\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa99999999999999999999 b})", "ab"},
    {"controlCharactersDropped",
     "{\\rtf1 a\\u1?\\u0?\x01\x7f"
     "b\\u8233?c}",
     "ab\nc"},
    {"documentMarkersDropped", R"({\rtf1 a\u-560?\u-559?\u-4?b})", "ab"},
    {"symbolFontKeepsBytes", R"({\rtf1{\fonttbl{\f0\fcharset2 Symbol;}}\f0 \'61\'b7})", "a·"},
    {"cpgOverridesCharset", R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1251 X;}}\f0 \'c0})", "А"},
    {"ansicpgAppliesToDefaultCharset", R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset1 X;}}\f0 \'8a})", "Š"},
    {"ansiCharsetIsWindows1252UnderAnyAnsiCpg",
     R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 A;}{\f1 B;}}\f0 \'e9\f1 \'e9})", "éй"},
    {"shiftJisTrailBytesWrittenAsEscapedSymbols",
     R"({\rtf1{\fonttbl{\f0\fcharset128 J;}}\f0 \'95\\\'96\{\'83\\\'83\}})", "表本ソマ"},
    {"unknownCodePageReadsAs1252", R"({\rtf1\ansi\ansicpg99999 \'e9})", "é"},
    {"undefinedByteBecomesReplacement", R"({\rtf1{\fonttbl{\f0\fcharset161 G;}}\f0 \'d2})", "\ufffd"},
    {"truncatedDoubleByte", R"({\rtf1{\fonttbl{\f0\fcharset128 J;}}\f0 a\'93})", "a\ufffd"},
    {"vietnameseLastLetterNotHeldBack", R"({\rtf1{\fonttbl{\f0\fcharset163 V;}}\f0 Vi\'d2t a{\b b}})",
     "Vi\xcc\x89t ab"},
    {"utf8Rtf", R"({\urtf1 \'c3\'a9})", "é"},
    {"macCodePage", R"({\rtf1\mac \'8e})", "é"},
    {"pcCodePage", R"({\rtf1\pc \'82})", "é"},
    {"literalNonAsciiText", "{\\rtf1 d\xc3\xa9j\xc3\xa0}", "déjà"},
};

// The case name becomes the test name, so every name must be unique and a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Fixture for single tests; the base creates the GUI application before document_ is constructed.
class RtfReaderTest : public ::testing::Test, protected test::WithGuiApplication {
protected:
    QTextDocument document_;
};

TEST_F(RtfReaderTest, plainTextNote_readsAsPlainTextLines)
{
    // Input without an RTF header is taken as plain text: braces and \par stay literal, and CRLF,
    // LF and a blank line split it into lines.
    const RtfReadResult result = ReadRtf(QStringLiteral("First line\r\nSecond {line} \\par\n\nFourth"), document_);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.wasRtf);
    EXPECT_EQ(NotePlainLines(document_),
              QStringList({QStringLiteral("First line"), QStringLiteral("Second {line} \\par"), QString(),
                           QStringLiteral("Fourth")}));
}

TEST_F(RtfReaderTest, leadingBlanksBeforeRtf_stillReadAsRtf)
{
    // A byte-order mark and whitespace before the header still count as RTF.
    EXPECT_TRUE(ReadRtf(QStringLiteral("\xFEFF \r\n{\\rtf1 \\b x}"), document_).wasRtf);
    EXPECT_EQ(NotePlainText(document_), QStringLiteral("x"));
}

TEST_F(RtfReaderTest, readingReplacesThePreviousContent)
{
    ReadRtf(QStringLiteral("{\\rtf1 old\\par old}"), document_);
    ReadRtf(QStringLiteral("{\\rtf1 new}"), document_);
    EXPECT_EQ(NotePlainText(document_), QStringLiteral("new"));
    // The second read discards the first document's text and leaves no undo step behind.
    EXPECT_FALSE(document_.isUndoAvailable());
}

TEST_F(RtfReaderTest, deepNesting_failsWithAClearErrorAndAnEmptyDocument)
{
    // Both plain groups and starred destinations nested 100000 deep must trip the depth limit;
    // each round first reads a valid note, so an empty document afterwards shows the old content
    // was cleared too.
    for (const QString& opener : {QStringLiteral("{"), QStringLiteral("{\\*\\x")}) {
        ReadRtf(QStringLiteral("{\\rtf1 keep}"), document_);
        const QString source = QStringLiteral("{\\rtf1 a") + opener.repeated(100000) + u'b';
        const RtfReadResult result = ReadRtf(source, document_);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QStringLiteral("nested"))) << result.error.toStdString();
        EXPECT_TRUE(document_.isEmpty());
    }
}

TEST_F(RtfReaderTest, nestingWithinTheLimit_reads)
{
    const int depth = kRtfMaxGroupDepth - 1;
    // depth groups in all: the outer rtf group plus depth - 1 bold groups, closed by depth braces;
    // the innermost x must still be bold.
    const QString source =
        QStringLiteral("{\\rtf1") + QStringLiteral("{\\b ").repeated(depth - 1) + u'x' + QString(depth, u'}');
    ASSERT_TRUE(ReadRtf(source, document_).ok);
    EXPECT_EQ(NotePlainText(document_), QStringLiteral("x"));
    EXPECT_EQ(test::FormatOf(document_, QStringLiteral("x")).fontWeight(), QFont::Bold);
}

TEST_F(RtfReaderTest, groupsRestoreCharacterFormats_plainResetsThem)
{
    // Font f1 at 40 half-points (20 pt), bold and italic; the group turns these off at 10 pt and
    // its end restores them for c; \plain then resets d to 12 pt and font f0.
    ReadRtf(QStringLiteral(R"({\rtf1{\fonttbl{\f0 Zero;}{\f1 One;}}\f1\fs40\b\i a{\b0\i0\fs20 b}c\plain d})"),
            document_);
    const QTextCharFormat a = test::FormatOf(document_, QStringLiteral("a"));
    const QTextCharFormat b = test::FormatOf(document_, QStringLiteral("b"));
    const QTextCharFormat c = test::FormatOf(document_, QStringLiteral("c"));
    const QTextCharFormat d = test::FormatOf(document_, QStringLiteral("d"));
    EXPECT_TRUE(a.fontItalic() && a.fontWeight() == QFont::Bold && a.fontPointSize() == 20.0);
    EXPECT_TRUE(!b.fontItalic() && b.fontWeight() == QFont::Normal && b.fontPointSize() == 10.0);
    EXPECT_TRUE(c.fontItalic() && c.fontWeight() == QFont::Bold && c.fontPointSize() == 20.0);
    EXPECT_EQ(c.fontFamilies().toStringList().value(0), QStringLiteral("One"));
    EXPECT_FALSE(d.fontItalic());
    EXPECT_EQ(d.fontPointSize(), 12.0);
    EXPECT_EQ(d.fontFamilies().toStringList().value(0), QStringLiteral("Zero"));
}

TEST_F(RtfReaderTest, fontTableForms_inlineEntriesAndAlternativeNames)
{
    // Entries without their own braces, separated by semicolons, with alternative-name and panose
    // groups that must not leak into the name; \f7 has no entry, so z gets no family.
    ReadRtf(
        QStringLiteral(
            R"({\rtf1{\fonttbl\f0\fswiss Helvetica;\f1\froman{\*\falt Tms}{\*\panose 02020603050405020304}Times;}\f1 x\f0 y\f7 z})"),
        document_);
    EXPECT_EQ(test::FormatOf(document_, QStringLiteral("x")).fontFamilies().toStringList(),
              QStringList(QStringLiteral("Times")));
    EXPECT_EQ(test::FormatOf(document_, QStringLiteral("y")).fontFamilies().toStringList(),
              QStringList(QStringLiteral("Helvetica")));
    EXPECT_TRUE(test::FormatOf(document_, QStringLiteral("z")).fontFamilies().toStringList().isEmpty());
}

TEST_F(RtfReaderTest, colourIndexOutsideTheTable_isAutomatic)
{
    // Entry 0 of the colour table is empty and stands for automatic; \cf1 picks the one defined
    // colour, while 9 and -1 fall outside the table.
    ReadRtf(QStringLiteral(R"({\rtf1{\colortbl;\red1\green2\blue3;}\cf1 a\cf9 b\cf-1 c})"), document_);
    EXPECT_EQ(test::FormatOf(document_, QStringLiteral("a")).foreground().color(), QColor(1, 2, 3));
    EXPECT_EQ(test::FormatOf(document_, QStringLiteral("b")).foreground().style(), Qt::NoBrush);
    EXPECT_EQ(test::FormatOf(document_, QStringLiteral("c")).foreground().style(), Qt::NoBrush);
}

TEST_F(RtfReaderTest, extremeSizesAndIndents_areClamped)
{
    // Point sizes clamp to the range 1 to 1638, and the left indent to -31680 twips, shown divided
    // by 15 like other margins.
    ReadRtf(QStringLiteral(R"({\rtf1\fs999999999\li-999999999 a\par\fs0 b})"), document_);
    EXPECT_EQ(test::FormatOf(document_, QStringLiteral("a")).fontPointSize(), 1638.0);
    EXPECT_EQ(test::FormatOf(document_, QStringLiteral("b")).fontPointSize(), 1.0);
    EXPECT_NEAR(document_.begin().blockFormat().leftMargin(), -31680 / 15.0, 1e-9);
}

TEST_F(RtfReaderTest, paragraphFormatsApplyAtTheParagraphMark)
{
    // \qr after b's text still aligns b's paragraph, since paragraph formats are taken at \par;
    // \pard resets c to left. Twips divide by 15: li300 gives 20, ri150 gives 10, fi-150 gives -10
    // and sb60 gives 4.
    ReadRtf(QStringLiteral(R"({\rtf1\pard\qc a\par b\qr\par\pard c\par\qj\li300\ri150\fi-150\sb60 d})"), document_);
    auto align = [&](int n) {
        return document_.findBlockByNumber(n).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(0), Qt::AlignHCenter);
    EXPECT_EQ(align(1), Qt::AlignRight);
    EXPECT_EQ(align(2), Qt::AlignLeft);
    EXPECT_EQ(align(3), Qt::AlignJustify);
    const QTextBlockFormat d = document_.findBlockByNumber(3).blockFormat();
    EXPECT_EQ(d.leftMargin(), 20.0);
    EXPECT_EQ(d.rightMargin(), 10.0);
    EXPECT_EQ(d.textIndent(), -10.0);
    EXPECT_EQ(d.topMargin(), 4.0);
}

TEST_F(RtfReaderTest, numberedAndBulletedLists_becomeSeparateLists)
{
    // Old-style \pn numbering: the \pntext groups are dropped and \pnucrm gives upper Roman over
    // two items; a \pard then \pnlvlblt starts a separate bullet list, and the last \pard leaves
    // plain outside any list.
    ReadRtf(QStringLiteral(R"({\rtf1
\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pnindent0\pnstart1\pnucrm{\pntxta.}}\fi-360\li360 one\par
{\pntext 2.\tab}two\par
\pard{\pntext\'B7\tab}{\*\pn\pnlvlblt{\pntxtb\'B7}}\fi-360\li360 dot\par
\pard plain\par})"),
            document_);
    EXPECT_EQ(NotePlainText(document_), QStringLiteral("one\ntwo\ndot\nplain"));
    const QTextList* numbers = document_.findBlockByNumber(0).textList();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListUpperRoman);
    EXPECT_EQ(numbers->count(), 2);
    const QTextList* bullets = document_.findBlockByNumber(2).textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_NE(bullets, numbers);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(document_.findBlockByNumber(3).textList(), nullptr);
}

} // namespace
} // namespace orlo
