// The writer: what it writes reads back to the same document, in the form rich edit controls
// write.
#include "RichTextTestSupport.h"

#include "richtext/NotePlainText.h"
#include "richtext/RichTextFormat.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace orlo {
namespace {

// Everything a note keeps, one line per formatted run and per paragraph.
QStringList Describe(const QTextDocument& document)
{
    QStringList lines;
    // Only neighbouring blocks that share one list object are marked continued; a list block after
    // a plain paragraph is not, even if it belongs to the same list.
    const QTextList* previousList = nullptr;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        const QTextList* list = block.textList();
        // The alignment is masked to its horizontal bits, so vertical flags never make two
        // paragraphs differ, and a list style of 0 stands for a block outside any list.
        lines += QStringLiteral("paragraph align=%1 left=%2 right=%3 first=%4 before=%5 after=%6 "
                                "list=%7%8")
                     .arg(int(b.alignment() & Qt::AlignHorizontal_Mask))
                     .arg(b.leftMargin())
                     .arg(b.rightMargin())
                     .arg(b.textIndent())
                     .arg(b.topMargin())
                     .arg(b.bottomMargin())
                     .arg(list ? int(list->format().style()) : 0)
                     .arg(list && list == previousList ? QStringLiteral(" continued") : QString());
        previousList = list;
        QString runText;
        QString runProps;
        // flush writes the pending run only when it holds text, then empties it; runProps stays
        // set, so the next fragment is still compared against it.
        auto flush = [&] {
            if (!runText.isEmpty())
                lines += runProps + QStringLiteral(" \"") + runText + u'"';
            runText.clear();
        };
        // Neighbouring fragments with the same properties are merged into one line, so two
        // documents that split the same formatted text into fragments differently still describe
        // alike.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString props =
                QStringLiteral("  %1 %2pt charset=%3 w=%4 i=%5 u=%6 s=%7 fg=%8 bg=%9 v=%10")
                    .arg(f.fontFamilies().toStringList().value(0))
                    .arg(f.fontPointSize())
                    .arg(CharsetOf(f))
                    .arg(f.fontWeight())
                    .arg(f.fontItalic())
                    .arg(f.fontUnderline())
                    .arg(f.fontStrikeOut())
                    .arg(f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto") : f.foreground().color().name())
                    .arg(f.background().style() == Qt::NoBrush ? QStringLiteral("none") : f.background().color().name())
                    .arg(int(f.verticalAlignment()));
            if (props != runProps)
                flush();
            runProps = props;
            runText += it.fragment().text();
        }
        // The block's last run is written here, because the loop only flushes when the properties
        // change.
        flush();
    }
    return lines;
}

// read_ is the target of the ReadRtf call in roundTrip, and each test inspects it after that call.
class RtfWriterTest : public ::testing::Test, protected test::WithGuiApplication {
protected:
    // Writes, checks the output is plain ASCII, reads it back into read_.
    QString roundTrip(const QTextDocument& document)
    {
        const QString rtf = WriteRtf(document);
        // EXPECT rather than ASSERT, so every non-ASCII character is reported and the read-back
        // below still runs.
        for (QChar c : rtf)
            EXPECT_LT(c.unicode(), 0x80) << "non-ASCII in the RTF";
        const RtfReadResult result = ReadRtf(rtf, read_);
        // wasRtf is required as well as ok, so output that the reader only takes as plain text
        // fails; the RTF is printed with the failure.
        EXPECT_TRUE(result.ok && result.wasRtf) << rtf.toStdString();
        return rtf;
    }

    QTextDocument read_;
};

TEST_F(RtfWriterTest, formattedDocuments_surviveAWriteAndARead)
{
    for (const test::NamedDocument& named : test::FormattedDocuments()) {
        SCOPED_TRACE(named.name.toStdString());
        const auto document = named.make();
        const QString rtf = roundTrip(*document);
        // Both descriptions are joined into one string, so a failure shows them whole in a single
        // message, with the RTF after it.
        EXPECT_EQ(Describe(read_).join(u'\n').toStdString(), Describe(*document).join(u'\n').toStdString())
            << rtf.toStdString();
        EXPECT_EQ(NotePlainText(read_), NotePlainText(*document));
        // A second generation writes the same RTF: nothing drifts.
        EXPECT_EQ(WriteRtf(read_).toStdString(), rtf.toStdString());
    }
}

TEST_F(RtfWriterTest, bullets_areWrittenInTheRichEditForm)
{
    // Index 1 is the document with lists: two bullet items, then two numbered ones, as the
    // plain-text test further down shows.
    const auto lists = test::FormattedDocuments()[1].make();
    const QString rtf = WriteRtf(*lists);
    // Font 0 is the document's default font, 1 the text's, 2 the bullets' symbol font.
    EXPECT_TRUE(rtf.contains(QStringLiteral(R"({\f2\ftech\fcharset2 Symbol;})"))) << rtf.toStdString();
    // The first bullet paragraph carries the full \*\pn definition using font 2, plus the \pntext
    // prefix for readers that skip \pn; \fi-600\li600 makes a hanging indent, with the bullet in
    // the negative first-line indent.
    EXPECT_TRUE(rtf.contains(
        QStringLiteral(R"(\pard{\pntext\f2\'B7\tab}{\*\pn\pnlvlblt\pnf2\pnindent0{\pntxtb\'B7}}\fi-600\li600 First)")))
        << rtf.toStdString();
    // Later items of the same list repeat only the \pntext prefix, not the \*\pn group, and each
    // starts on a new line of the output.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\n{\\pntext\\f2\\'B7\\tab}Second bullet\\par\n"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral(R"({\pntext\f0 2.\tab}Two\par)"))) << rtf.toStdString();
    // The numbered list's definition: decimal numbers from 1, followed by a period given as
    // \pntxta text.
    EXPECT_TRUE(rtf.contains(QStringLiteral(R"(\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}})")));
}

TEST_F(RtfWriterTest, header_namesCodePageDefaultFontAndTables)
{
    QTextDocument document;
    // Tahoma becomes font 0, and 9 pt goes out as \fs18 because RTF sizes count half points.
    document.setDefaultFont(QFont(QStringLiteral("Tahoma"), 9));
    QTextCursor cursor(&document);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    cursor.insertText(QStringLiteral("x"), red);
    const QString rtf = WriteRtf(document);
    EXPECT_TRUE(
        rtf.startsWith(QStringLiteral(R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat{\fonttbl{\f0\fnil Tahoma;}})")))
        << rtf.toStdString();
    // The colour table opens with an empty entry for the automatic colour, so red is entry 1 and
    // the run writes \cf1.
    EXPECT_TRUE(rtf.contains(QStringLiteral(R"({\colortbl ;\red255\green0\blue0;})")));
    EXPECT_TRUE(rtf.contains(QStringLiteral(R"(\f0\fs18\cf1 x\par)"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith(QStringLiteral("}\n")));
    // Text without a family or size takes the document's defaults.
    roundTrip(document);
    const QTextCharFormat x = test::FormatOf(read_, QStringLiteral("x"));
    EXPECT_EQ(x.fontFamilies().toStringList().value(0), QStringLiteral("Tahoma"));
    EXPECT_EQ(x.fontPointSize(), 9.0);
}

TEST_F(RtfWriterTest, specialCharacters_areEscapedAndReadBack)
{
    struct Case {
        const char16_t* text;
        const char* rtf;
    };
    const Case cases[] = {
        // A backslash goes out as \uN: as a text byte it reads as another sign in some code pages.
        {u"a{b}c\\d", R"(a\{b\}c\u92?d)"},
        {u"\u00e9t\u00e9", R"(\u233?t\u233?)"},
        {u"\uFFFD\U0001F600", R"(\u-3?\u-10179?\u-8704?)"},
        {u"1\u00A02\u00AD3\u20114", R"(1\~2\-3\_4)"},
        {u"a\tb", R"(a\tab b)"},
        {u"a\u2028b", R"(a\line b)"},
        {u"1\t2", R"(1\tab 2)"},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        QTextCursor(&document).insertText(QString::fromUtf16(c.text));
        const QString rtf = roundTrip(document);
        EXPECT_TRUE(rtf.contains(QString::fromLatin1(c.rtf))) << rtf.toStdString();
        // Only the first block is compared, so every case must stay a single paragraph after
        // reading.
        EXPECT_EQ(read_.begin().text(), QString::fromUtf16(c.text)) << c.rtf;
    }
}

TEST_F(RtfWriterTest, fontNamesWithSpecialCharacters_surviveAWriteAndARead)
{
    // These families contain the font table's ; separator, braces, a backslash, characters outside
    // Latin-1 and a no-break space; each must come back as exactly one family.
    for (const QString& family :
         {QStringLiteral("A;B"), QStringLiteral("Caf\u00e9 {x}\\y"),
          QStringLiteral("\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"), QStringLiteral("nb\u00A0sp")}) {
        QTextDocument document;
        QTextCharFormat format;
        format.setFontFamilies({family});
        QTextCursor(&document).insertText(QStringLiteral("x"), format);
        const QString rtf = roundTrip(document);
        EXPECT_EQ(test::FormatOf(read_, QStringLiteral("x")).fontFamilies().toStringList(), QStringList(family))
            << rtf.toStdString();
    }
}

TEST_F(RtfWriterTest, emptyDocument_readsBackAsOneEmptyParagraph)
{
    QTextDocument document;
    // Even an empty document must produce output that the reader accepts as RTF.
    roundTrip(document);
    EXPECT_EQ(read_.blockCount(), 1);
    EXPECT_EQ(NotePlainLines(read_), QStringList(QString()));
}

TEST_F(RtfWriterTest, samples_surviveAWriteAndARead)
{
    for (const QString& name : test::SampleNames()) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument sample;
        // ASSERT inside the loop ends the whole test on the first sample that the reader rejects.
        ASSERT_TRUE(ReadRtf(test::ReadSample(name), sample).ok);
        roundTrip(sample);
        // Samples are only compared by description; plain text and a second write are not checked
        // here.
        EXPECT_EQ(Describe(read_), Describe(sample));
    }
}

TEST(NotePlainTextTest, paragraphsAreLines_listItemsTheirText)
{
    // A plain TEST has no fixture, so it makes sure a GUI application exists before it builds
    // documents.
    test::EnsureGuiApplication();
    const auto lists = test::FormattedDocuments()[1].make();
    EXPECT_EQ(NotePlainLines(*lists),
              QStringList({QStringLiteral("Before"), QStringLiteral("First bullet"), QStringLiteral("Second bullet"),
                           QStringLiteral("Between"), QStringLiteral("One"), QStringLiteral("Two")}));
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("a") + QChar::LineSeparator + u'b' +
                                      QChar::ObjectReplacementCharacter);
    // The line separator becomes \n and the object replacement character is dropped, and an empty
    // document gives an empty string.
    EXPECT_EQ(NotePlainText(document), QStringLiteral("a\nb"));
    EXPECT_EQ(NotePlainText(QTextDocument()), QString());
}

} // namespace
} // namespace orlo
