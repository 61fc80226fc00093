/*
 * Writes a QTextDocument as RTF text that ReadRtf can read back. RtfDocumentWriter first walks
 * every fragment to register its fonts and colours in RtfTablesWriter, so both tables are complete
 * when the header is written. It then writes each block as paragraph properties, list fallback
 * text, runs and \par. Paragraph and character properties are written only when they differ from
 * the last ones written, tracked in para_ and chars_. All output passes through RtfEmitter, which
 * escapes text and adds the space a control word needs before a following letter or digit.
 */
#include "richtext/RtfWriter.h"

#include "richtext/RichTextFormat.h"
#include "richtext/RtfReaderState.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace orlo {
namespace {

// Document units become twips at this rate: 40 units give 600 twips.
constexpr double kTwipsPerUnit = 15.0;

struct FontKey {
    QString family;
    int charset = -1;
    bool operator==(const FontKey&) const = default;
};

// Collects the fonts and colours a document uses, in the order they first appear.
class RtfTablesWriter {
public:
    // Indices follow first appearance and are the \fN numbers in the table; the same family with
    // another charset is a separate entry.
    int font(const FontKey& key)
    {
        const auto found = std::find(fonts_.begin(), fonts_.end(), key);
        if (found != fonts_.end())
            return static_cast<int>(found - fonts_.begin());
        fonts_.append(key);
        return static_cast<int>(fonts_.size() - 1);
    }
    // The colour at list position N is table index N+1, after the empty automatic entry that
    // writeHeader writes first: the first colour used gets 1.
    int color(QRgb rgb)
    { // index 0 is the automatic colour
        const qsizetype index = colors_.indexOf(rgb);
        if (index >= 0)
            return static_cast<int>(index + 1);
        colors_.append(rgb);
        return static_cast<int>(colors_.size());
    }
    const QList<FontKey>& fonts() const { return fonts_; }
    const QList<QRgb>& colors() const { return colors_; }

private:
    QList<FontKey> fonts_;
    QList<QRgb> colors_;
};

class RtfEmitter {
public:
    void word(const char* name)
    {
        out_ += u'\\';
        out_ += QLatin1StringView(name);
        // A plain character written next needs a space before it, or a reader would take it as
        // part of the word or its number.
        needsDelimiter_ = true;
    }
    void word(const char* name, int param)
    {
        word(name);
        out_ += QString::number(param);
    }
    void raw(const char* text)
    {
        out_ += QLatin1StringView(text);
        needsDelimiter_ = false;
    }
    void text(QStringView text)
    {
        for (QChar c : text)
            character(c.unicode());
    }
    void character(char16_t c)
    {
        if (c == u'\\') {
            // As \\ a backslash is a text byte of the current font's code page, and some of them
            // (Johab, for one) give that byte another character: only \uN keeps it a backslash.
            word("u", 0x5C);
            out_ += u'?';
            needsDelimiter_ = false;
        } else if (c == u'{' || c == u'}') {
            out_ += u'\\';
            out_ += QChar(c);
            needsDelimiter_ = false;
        } else if (c == u'\t') {
            word("tab");
        } else if (c == 0x2028) {
            word("line");
        } else if (c == 0x00A0) {
            raw("\\~");
        } else if (c == 0x00AD) {
            raw("\\-");
        } else if (c == 0x2011) {
            raw("\\_");
        } else if (c < 0x20 || c == 0x7F || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC || c == 0x2029) {
            // control characters and QTextDocument's own markers are not text
        } else if (c < 0x80) {
            // For example \b followed by 'x' becomes '\b x', which a reader splits back into the
            // word and the text.
            if (needsDelimiter_)
                out_ += u' ';
            out_ += QChar(c);
            needsDelimiter_ = false;
        } else {
            word("u", c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c));
            out_ += u'?';
            needsDelimiter_ = false;
        }
    }
    // A font table entry's name: it ends at ';' and knows no control symbols, so those are
    // written as escapes and everything beyond printable ASCII as \uN. Readers trim names.
    void fontName(QStringView name)
    {
        if (needsDelimiter_)
            out_ += u' ';
        needsDelimiter_ = false;
        for (QChar c : name.trimmed()) {
            const char16_t u = c.unicode();
            if (u == u';') {
                // Written as an escaped byte, the ';' joins the reader's name bytes instead of
                // ending the entry.
                raw("\\'3b");
            } else if (u == u'{' || u == u'}') {
                out_ += u'\\';
                out_ += c;
            } else if (u >= 0x20 && u < 0x7F && u != u'\\') { // a backslash as \uN, as in text
                out_ += c;
            } else {
                word("u", u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u));
                out_ += u'?';
            }
            needsDelimiter_ = false;
        }
    }
    void newline()
    {
        out_ += u'\n';
        needsDelimiter_ = false;
    }
    QString take() { return std::move(out_); }

private:
    QString out_;
    bool needsDelimiter_ = false;
};

// Uses the first listed family, or the document's default family when the format names none.
QString FamilyOf(const QTextCharFormat& format, const QTextDocument& document)
{
    // Trimmed, as readers trim font table names, so that two names differing only in blanks
    // do not become two entries that read back as one.
    const QString family = format.fontFamilies().toStringList().value(0).trimmed();
    return family.isEmpty() ? document.defaultFont().family().trimmed() : family;
}

int HalfPointsOf(const QTextCharFormat& format, const QTextDocument& document)
{
    // The size falls back from the format to the document's default font and then to 12 pt. It is
    // rounded to half-points, so 10.5 pt gives 21, and it is clamped to 2 to 3276, the range the
    // reader accepts.
    double points = format.fontPointSize();
    if (points <= 0)
        points = document.defaultFont().pointSizeF();
    if (points <= 0)
        points = kRtfDefaultHalfPoints / 2.0;
    return std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276);
}

// Besides converting the format, this registers its font and colours in tables, which
// collectTables relies on; a brush with no style keeps colour index 0.
RtfCharProps CharPropsOf(const QTextCharFormat& format, const QTextDocument& document, RtfTablesWriter& tables)
{
    RtfCharProps props;
    props.font = tables.font({FamilyOf(format, document), CharsetOf(format)});
    props.halfPoints = HalfPointsOf(format, document);
    // Any weight from DemiBold up is written as bold.
    props.bold = format.fontWeight() >= QFont::DemiBold;
    props.italic = format.fontItalic();
    props.underline = format.fontUnderline();
    props.strike = format.fontStrikeOut();
    if (format.foreground().style() != Qt::NoBrush)
        props.color = tables.color(format.foreground().color().rgb());
    if (format.background().style() != Qt::NoBrush)
        props.highlight = tables.color(format.background().color().rgb());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        props.vertical = 1;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        props.vertical = 2;
    return props;
}

int Twips(double units)
{
    // Clamped to the same 31680 twips either way that the reader accepts.
    return std::clamp(static_cast<int>(std::lround(units * kTwipsPerUnit)), -31680, 31680);
}

RtfParaProps ParaPropsOf(const QTextBlock& block, const QTextDocument& document)
{
    const QTextBlockFormat format = block.blockFormat();
    RtfParaProps props;
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Centre is checked before right and justify; anything else stays left.
    if (align & Qt::AlignHCenter)
        props.alignment = RtfAlignment::Center;
    else if (align & (Qt::AlignRight | Qt::AlignTrailing))
        props.alignment = RtfAlignment::Right;
    else if (align & Qt::AlignJustify)
        props.alignment = RtfAlignment::Justify;
    // The left indent adds the block's indent levels, times the document's indent width, to its
    // margin.
    double left = format.leftMargin() + format.indent() * document.indentWidth();
    if (const QTextList* list = block.textList()) {
        props.list = list->format().style();
        // A list adds at least one indent level and a hanging first line of one indent width: with
        // indentWidth 40, list indent 1 and no other margin, \li600 and \fi-600.
        left += std::max(1, list->format().indent()) * document.indentWidth();
        props.firstLineTwips = -Twips(document.indentWidth());
    } else {
        props.firstLineTwips = Twips(format.textIndent());
    }
    props.leftTwips = Twips(left);
    props.rightTwips = Twips(format.rightMargin());
    // Spacing is never written negative.
    props.spaceBeforeTwips = std::max(0, Twips(format.topMargin()));
    props.spaceAfterTwips = std::max(0, Twips(format.bottomMargin()));
    return props;
}

bool IsBullet(QTextListFormat::Style style)
{
    // Circle and square lists are written as bullets too, so they read back as disc lists.
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

const char* NumberingWord(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return "pnlcltr";
    case QTextListFormat::ListUpperAlpha:
        return "pnucltr";
    case QTextListFormat::ListLowerRoman:
        return "pnlcrm";
    case QTextListFormat::ListUpperRoman:
        return "pnucrm";
    default:
        // Decimal and any other non-bullet style are written as decimal numbering.
        return "pndec";
    }
}

class RtfDocumentWriter {
public:
    explicit RtfDocumentWriter(const QTextDocument& document) : document_(document) {}

    QString write()
    {
        collectTables();
        writeHeader();
        bool first = true;
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            writeParagraphStart(block, first);
            writeRuns(block);
            if (chars_.vertical != 0) {
                // Superscript open at a paragraph mark makes LibreOffice drop the run and the mark.
                out_.word("nosupersub");
                chars_.vertical = 0;
            }
            out_.word("par");
            out_.newline();
            first = false;
        }
        out_.raw("}");
        out_.newline();
        return out_.take();
    }

private:
    void collectTables()
    {
        // The default font first, so that \deff0 names it.
        tables_.font({document_.defaultFont().family().trimmed(), -1});
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().isValid())
                    CharPropsOf(it.fragment().charFormat(), document_, tables_);
            if (block.textList() && IsBullet(block.textList()->format().style()) && symbolFont_ < 0)
                symbolFont_ = tables_.font({QStringLiteral("Symbol"), 2});
        }
    }

    void writeHeader()
    {
        out_.raw("{");
        out_.word("rtf", 1);
        out_.word("ansi");
        out_.word("ansicpg", 1252);
        out_.word("deff", 0);
        out_.word("nouicompat");
        out_.raw("{");
        out_.word("fonttbl");
        for (qsizetype i = 0; i < tables_.fonts().size(); ++i) {
            const FontKey& font = tables_.fonts()[i];
            out_.raw("{");
            out_.word("f", static_cast<int>(i));
            // A charset of -1 writes no \fcharset.
            out_.word(font.charset == 2 ? "ftech" : "fnil");
            if (font.charset >= 0)
                out_.word("fcharset", font.charset);
            out_.fontName(font.family);
            out_.raw(";}");
        }
        out_.raw("}");
        out_.newline();
        if (!tables_.colors().isEmpty()) {
            out_.raw("{");
            out_.word("colortbl");
            // The lone ';' is the empty entry 0, which ReadRtf reads as the automatic colour; this
            // matches the offset of one in RtfTablesWriter::color.
            out_.raw(" ;");
            for (QRgb rgb : tables_.colors()) {
                out_.word("red", qRed(rgb));
                out_.word("green", qGreen(rgb));
                out_.word("blue", qBlue(rgb));
                out_.raw(";");
            }
            out_.raw("}");
            out_.newline();
        }
        out_.word("viewkind", 4);
        out_.word("uc", 1);
    }

    void writeParagraphStart(const QTextBlock& block, bool first)
    {
        const RtfParaProps para = ParaPropsOf(block, document_);
        // Paragraph properties are written only for the first block and when they change, since
        // the reader keeps them from one paragraph to the next.
        const bool restate = first || !(para == para_);
        const QTextList* list = block.textList();
        if (restate)
            out_.word("pard");
        // List fallback text is written for every list block, restated or not, because it belongs
        // to each paragraph.
        if (list) {
            // The fallback text that readers without \pn show in place of the bullet or number.
            out_.raw("{");
            out_.word("pntext");
            if (IsBullet(para.list)) {
                out_.word("f", symbolFont_);
                // The bullet is written as a byte of the Symbol font.
                out_.raw("\\'B7");
            } else {
                out_.word("f", 0);
                // The item's own label from the list, in font 0.
                out_.text(list->itemText(block));
            }
            out_.word("tab");
            out_.raw("}");
        }
        if (restate) {
            if (list)
                writeNumbering(para.list);
            switch (para.alignment) {
            case RtfAlignment::Left:
                break;
            case RtfAlignment::Center:
                out_.word("qc");
                break;
            case RtfAlignment::Right:
                out_.word("qr");
                break;
            case RtfAlignment::Justify:
                out_.word("qj");
                break;
            }
            const std::pair<const char*, int> indents[] = {{"fi", para.firstLineTwips},
                                                           {"li", para.leftTwips},
                                                           {"ri", para.rightTwips},
                                                           {"sb", para.spaceBeforeTwips},
                                                           {"sa", para.spaceAfterTwips}};
            // Zero values are left out, as \pard has already set them to 0.
            for (const auto& [name, twips] : indents)
                if (twips != 0)
                    out_.word(name, twips);
        }
        // Kept for the comparison with the next block.
        para_ = para;
    }

    void writeNumbering(QTextListFormat::Style style)
    {
        // The \pn group is marked with \* so that readers which do not know it skip it.
        out_.raw("{\\*");
        out_.word("pn");
        if (IsBullet(style)) {
            out_.word("pnlvlblt");
            out_.word("pnf", symbolFont_);
            out_.word("pnindent", 0);
            // Closes both the bullet text group and the \pn group.
            out_.raw("{\\pntxtb\\'B7}}");
        } else {
            out_.word("pnlvlbody");
            out_.word("pnf", 0);
            out_.word("pnindent", 0);
            out_.word("pnstart", 1);
            out_.word(NumberingWord(style));
            // Numbering starts at 1 with a '.' after the number; the second brace closes the \pn
            // group.
            out_.raw("{\\pntxta.}}");
        }
    }

    void writeRuns(const QTextBlock& block)
    {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // collectTables registered every key, so these lookups return existing table indices.
            writeCharProps(CharPropsOf(fragment.charFormat(), document_, tables_));
            out_.text(fragment.text());
        }
    }

    void writeCharProps(const RtfCharProps& props)
    {
        const RtfCharProps& was = chars_;
        // Font and size are always written for the first run. The other properties start from
        // RtfCharProps' defaults, the reader's initial state too, so only those that differ are
        // written.
        if (props.font != was.font || !haveChars_)
            out_.word("f", props.font);
        if (props.halfPoints != was.halfPoints || !haveChars_)
            out_.word("fs", props.halfPoints);
        if (props.bold != was.bold)
            props.bold ? out_.word("b") : out_.word("b", 0);
        if (props.italic != was.italic)
            props.italic ? out_.word("i") : out_.word("i", 0);
        if (props.underline != was.underline)
            props.underline ? out_.word("ul") : out_.word("ulnone");
        if (props.strike != was.strike)
            props.strike ? out_.word("strike") : out_.word("strike", 0);
        if (props.color != was.color)
            out_.word("cf", props.color);
        if (props.highlight != was.highlight)
            out_.word("highlight", props.highlight);
        if (props.vertical != was.vertical)
            out_.word(props.vertical == 1 ? "super" : props.vertical == 2 ? "sub" : "nosupersub");
        chars_ = props;
        haveChars_ = true;
    }

    const QTextDocument& document_;
    RtfTablesWriter tables_;
    RtfEmitter out_;
    int symbolFont_ = -1;
    RtfParaProps para_;
    RtfCharProps chars_;
    bool haveChars_ = false;
};

} // namespace

QString WriteRtf(const QTextDocument& document)
{
    return RtfDocumentWriter(document).write();
}

} // namespace orlo
