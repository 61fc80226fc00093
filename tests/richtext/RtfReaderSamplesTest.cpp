// Notes as Windows rich edit controls and WordPad write them: the document must hold their
// characters and formats.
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

using test::FormatOf;
using test::ReadSample;

// Fixture reading one sample into document_; the WithGuiApplication base is constructed before
// document_, so fonts exist when the document is built.
class RtfReaderSamplesTest : public ::testing::Test, protected test::WithGuiApplication {
protected:
    QStringList read(const char* sample)
    {
        // Every sample must read without error and be recognised as RTF rather than taken as plain
        // text; the returned lines are the plain-text view used in the comparisons.
        const RtfReadResult result = ReadRtf(ReadSample(QString::fromLatin1(sample)), document_);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_TRUE(result.wasRtf);
        return NotePlainLines(document_);
    }
    // First font family of the needle's first character, or an empty string when the format names
    // none.
    QString family(const QString& needle) { return FormatOf(document_, needle).fontFamilies().toStringList().value(0); }

    QTextDocument document_;
};

TEST_F(RtfReaderSamplesTest, windows1252Accents_decodeThroughTheAnsiCodePage)
{
    EXPECT_EQ(read("ansi-accents.rtf"), QStringList({QStringLiteral("Café crème brûlée — naïve façade"),
                                                     QStringLiteral("À bientôt, «garçon»? €10 œuvre")}));
    // The run keeps its font and size as well as its characters, so decoding does not lose the
    // character format.
    EXPECT_EQ(family(QStringLiteral("Café")), QStringLiteral("Arial"));
    EXPECT_EQ(FormatOf(document_, QStringLiteral("Café")).fontPointSize(), 10.0);
}

TEST_F(RtfReaderSamplesTest, cyrillicFont_decodesItsBytesAsWindows1251)
{
    EXPECT_EQ(read("cyrillic.rtf"), QStringList({QStringLiteral("Café Привет, мир! Съешь же ещё этих мягких "
                                                                "французских булок.")}));
    const QTextCharFormat cyrillic = FormatOf(document_, QStringLiteral("Привет"));
    EXPECT_EQ(cyrillic.fontFamilies().toStringList().value(0), QStringLiteral("Arial CYR"));
    // CharsetOf gives the character-set number stored on a format: the Cyrillic run carries 204
    // and the Latin run 0, so the set is kept per run, not per document.
    EXPECT_EQ(CharsetOf(cyrillic), 204);
    EXPECT_EQ(CharsetOf(FormatOf(document_, QStringLiteral("Café"))), 0);
}

TEST_F(RtfReaderSamplesTest, greekAnsiCodePage_decodesBothFonts)
{
    EXPECT_EQ(read("greek.rtf"), QStringList({QStringLiteral("Καλημέρα κόσμε· ΆΈΉ ϊΰ"),
                                              QStringLiteral("no charset, document code page: Ωμέγα")}));
    // The run carries charset 161, and its point size survives alongside it.
    EXPECT_EQ(CharsetOf(FormatOf(document_, QStringLiteral("Καλημέρα"))), 161);
    EXPECT_EQ(FormatOf(document_, QStringLiteral("Καλημέρα")).fontPointSize(), 12.0);
}

TEST_F(RtfReaderSamplesTest, shiftJisFont_joinsDoubleBytesAndLiteralTrailBytes)
{
    // テ is written "\'83e": a trail byte in the ASCII range stays plain text. The second line
    // has \uN characters whose two-byte fallbacks are skipped (\uc2).
    EXPECT_EQ(read("japanese.rtf"), QStringList({QStringLiteral("日記のテキスト、カメラ"), QStringLiteral("日記 ok")}));
    // Family names can themselves be non-ASCII and must decode as well as the text does.
    EXPECT_EQ(family(QStringLiteral("日記の")), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(CharsetOf(FormatOf(document_, QStringLiteral("日記の"))), 128);
}

TEST_F(RtfReaderSamplesTest, formattingSample_keepsStylesSizesColoursAlignmentAndBullets)
{
    const QStringList lines = read("formatting.rtf");
    // ASSERT rather than EXPECT, because the checks below read lines[8], which would be out of
    // range with fewer lines.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Plain bold italic underlined struck"));
    EXPECT_EQ(lines[8], QStringLiteral("Unicode: €  αβγ 😀 日本"));

    EXPECT_EQ(FormatOf(document_, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(document_, QStringLiteral("Plain")).fontWeight(), QFont::Normal);
    EXPECT_TRUE(FormatOf(document_, QStringLiteral("italic")).fontItalic());
    EXPECT_FALSE(FormatOf(document_, QStringLiteral("bold")).fontItalic());
    EXPECT_TRUE(FormatOf(document_, QStringLiteral("underlined")).fontUnderline());
    EXPECT_TRUE(FormatOf(document_, QStringLiteral("struck")).fontStrikeOut());
    EXPECT_FALSE(FormatOf(document_, QStringLiteral("underlined")).fontStrikeOut());

    // Sizes come back in points, so a half-point value in the sample appears here halved.
    EXPECT_EQ(FormatOf(document_, QStringLiteral("small")).fontPointSize(), 8.0);
    EXPECT_EQ(FormatOf(document_, QStringLiteral("medium")).fontPointSize(), 14.0);
    EXPECT_EQ(FormatOf(document_, QStringLiteral("large")).fontPointSize(), 24.0);

    EXPECT_EQ(FormatOf(document_, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatOf(document_, QStringLiteral("blue")).foreground().color(), QColor(0, 0, 255));
    // Text in the automatic colour has no foreground brush at all, rather than an explicit black
    // one.
    EXPECT_EQ(FormatOf(document_, QStringLiteral("automatic")).foreground().style(), Qt::NoBrush);

    const QTextBlock centred = document_.findBlockByNumber(3);
    EXPECT_EQ(centred.text(), QStringLiteral("Centred line"));
    // Only the horizontal bits are compared, since the alignment value may also carry vertical
    // flags.
    EXPECT_EQ(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(document_.findBlockByNumber(4).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(document_.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Margins come out as twips divided by 15, so 200 twips gives about 13.33.
    EXPECT_NEAR(document_.findBlockByNumber(0).blockFormat().bottomMargin(), 200 / 15.0, 1e-9);

    // findBlockByNumber counts paragraphs from 0; block 5 must belong to a three-item disc list
    // while block 8 belongs to none.
    const QTextList* list = document_.findBlockByNumber(5).textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2).text(), QStringLiteral("Third item"));
    EXPECT_EQ(document_.findBlockByNumber(8).textList(), nullptr);
    EXPECT_EQ(family(QStringLiteral("Unicode")), QStringLiteral("Courier New"));
}

TEST_F(RtfReaderSamplesTest, wordpadExtras_showFieldResultsAndSkipEverythingElse)
{
    // Field results, escaped braces and backslash, a tab and a line break must appear as text,
    // while everything else in the sample is dropped.
    EXPECT_EQ(
        read("wordpad-extras.rtf"),
        QStringList({QStringLiteral("Visit the site today."),
                     QStringLiteral("Braces { and } and a backslash \\ stay.\tTabbed"), QStringLiteral("next line"),
                     QStringLiteral("Binary skipped"), QStringLiteral("Unknown words are ignored")}));
    const QTextCharFormat link = FormatOf(document_, QStringLiteral("the site"));
    // The link text keeps its underline and blue, while the word after the field has no underline,
    // so the field's formatting ends with the field.
    EXPECT_TRUE(link.fontUnderline());
    EXPECT_EQ(link.foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(FormatOf(document_, QStringLiteral("today")).fontUnderline());
}

} // namespace
} // namespace orlo
