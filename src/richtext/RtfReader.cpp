/*
 * Turns a note's source into a QTextDocument. ReadRtf either hands the RTF part to an RtfParser
 * or, when the source does not start like RTF, copies it in as filtered plain text. The parser
 * pulls tokens from RtfTokenizer one at a time and keeps the current character, paragraph and
 * destination state in state_. It saves a copy on stack_ at each '{' and restores it at the
 * matching '}'. Header groups fill tables_ (fonts, colours, default code page), which the
 * RtfDocumentBuilder reads when it formats text. Body text, bytes and paragraph marks go to the
 * builder, and finish() runs once the outermost group closes or the source runs out.
 */
#include "richtext/RtfReader.h"

#include "richtext/RtfCharsets.h"
#include "richtext/RtfControlWords.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfReaderState.h"
#include "richtext/RtfTokenizer.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <vector>

namespace orlo {
namespace {

constexpr int kMaxTwips = 31680; // 22 inches, the widest page rich edit controls allow
constexpr int kMaxHalfPoints = 3276; // 1638 pt, their largest font
constexpr int kMaxFallbackCount = 16;

// Clamps a length parameter to plus or minus kMaxTwips; for example \li99999 reads as 31680.
int Twips(const RtfToken& token)
{
    return std::clamp(token.param, -kMaxTwips, kMaxTwips);
}

// A toggle word (\b, \b0) is on unless its parameter is 0.
bool On(const RtfToken& token)
{
    return !token.hasParam || token.param != 0;
}

class RtfParser {
public:
    // builder_ keeps a reference to tables_, which starts empty here; the builder sees the fonts,
    // colours and code page as parsing fills them.
    explicit RtfParser(QStringView source, QTextDocument& document) : tokenizer_(source), builder_(document, tables_) {}

    RtfReadResult run();

private:
    bool openGroup();
    bool closeGroup(); // false once the outermost group has closed
    void handleWord(const RtfToken& token);
    void handleSymbol(QChar symbol);
    void handleText(QStringView text);
    void handleByte(unsigned char byte);
    void handleUnicode(int value);
    void appendChar(char16_t c);
    void beginFont(int number);
    void endFont();
    void decodeFontBytes();
    void endColor();
    bool skipFallback();

    RtfTokenizer tokenizer_;
    RtfTables tables_;
    RtfCodePageDecoder decoder_; // for font names
    RtfDocumentBuilder builder_;
    // One saved RtfGroupState per open group; its size is the current nesting depth, which
    // openGroup caps at kRtfMaxGroupDepth.
    std::vector<RtfGroupState> stack_;
    RtfGroupState state_;
    int skippedDepth_ = 0; // nesting inside a group whose content is skipped
    // Set by the \* symbol and cleared by any other token, so it only marks the control word right
    // after it.
    bool starPending_ = false;
    int fallbackLeft_ = 0;

    // The font table entry being read.
    bool fontOpen_ = false;
    int fontNumber_ = 0;
    int fontCodePage_ = 0; // \cpgN, which overrides the character set's code page
    RtfFont font_;
    QByteArray fontBytes_;
    // The colour table entry being read.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;
};

// Consumes tokens until the outermost group closes, the source ends, or nesting passes
// kRtfMaxGroupDepth; only the last case fails, and ReadRtf then clears the document.
RtfReadResult RtfParser::run()
{
    for (;;) {
        const RtfToken token = tokenizer_.next();
        if (token.kind == RtfToken::Kind::End)
            break;
        // Inside a skipped group only braces matter: nested opens raise skippedDepth_, still
        // bounded by the depth limit, and closes lower it. When it falls back to 0 the skipped
        // group itself closes through closeGroup, restoring the state saved when it opened.
        if (skippedDepth_ > 0) {
            if (token.kind == RtfToken::Kind::GroupOpen && ++skippedDepth_ > kRtfMaxGroupDepth)
                return {false, true,
                        QStringLiteral("The note is nested more than %1 groups deep.").arg(kRtfMaxGroupDepth)};
            if (token.kind == RtfToken::Kind::GroupClose && --skippedDepth_ == 0)
                closeGroup();
            continue;
        }
        switch (token.kind) {
        case RtfToken::Kind::GroupOpen:
            if (!openGroup())
                return {false, true,
                        QStringLiteral("The note is nested more than %1 groups deep.").arg(kRtfMaxGroupDepth)};
            break;
        case RtfToken::Kind::GroupClose:
            // closeGroup returns false only when the outermost group closes; anything after it in
            // the source is ignored.
            if (!closeGroup()) {
                builder_.finish(state_.para);
                return {};
            }
            break;
        case RtfToken::Kind::Word:
            handleWord(token);
            break;
        case RtfToken::Kind::Symbol:
            handleSymbol(token.symbol);
            break;
        case RtfToken::Kind::Byte:
            handleByte(static_cast<unsigned char>(token.param));
            break;
        case RtfToken::Kind::Text:
            handleText(token.text);
            break;
        case RtfToken::Kind::Binary:
            skipFallback();
            break; // pictures and objects are not shown
        case RtfToken::Kind::End:
            break;
        }
    }
    // Unclosed groups: keep what was read, as rich edit controls do.
    builder_.finish(state_.para);
    return {};
}

bool RtfParser::openGroup()
{
    fallbackLeft_ = 0;
    starPending_ = false;
    // At the limit the group is refused and run() aborts the whole read.
    if (stack_.size() >= static_cast<size_t>(kRtfMaxGroupDepth))
        return false;
    stack_.push_back(state_);
    return true;
}

bool RtfParser::closeGroup()
{
    fallbackLeft_ = 0;
    starPending_ = false;
    if (stack_.empty())
        return true; // a stray brace before the document's group: ignored
    // A font entry may end at its group's brace instead of a ';', so it is stored before the font
    // table's state is popped.
    if (state_.destination == RtfDestination::FontTable)
        endFont();
    const RtfGroupState inner = state_;
    state_ = stack_.back();
    stack_.pop_back();
    // Only the list style leaves the \pn group; its other changes are discarded with the inner
    // state.
    if (inner.destination == RtfDestination::Bullets && state_.destination != RtfDestination::Bullets)
        state_.para.list = inner.para.list; // {\*\pn ...} sets the paragraph around it
    if (stack_.empty()) {
        state_ = inner; // the document's last paragraph keeps the formats it ended with
        return false;
    }
    return true;
}

bool RtfParser::skipFallback()
{
    if (fallbackLeft_ <= 0)
        return false;
    --fallbackLeft_;
    return true;
}

void RtfParser::appendChar(char16_t c)
{
    if (state_.destination == RtfDestination::Text)
        builder_.appendChar(c, state_.chars);
}

void RtfParser::handleText(QStringView text)
{
    starPending_ = false;
    if (fallbackLeft_ > 0) {
        const qsizetype skipped = std::min<qsizetype>(fallbackLeft_, text.size());
        fallbackLeft_ -= static_cast<int>(skipped);
        text = text.sliced(skipped);
    }
    switch (state_.destination) {
    case RtfDestination::Text:
        if (!text.isEmpty())
            builder_.appendText(text, state_.chars);
        break;
    case RtfDestination::FontTable:
        for (QChar c : text) {
            if (c == u';') {
                endFont();
            } else if (fontOpen_) {
                // ASCII characters are gathered as bytes together with any \'hh bytes of the name,
                // so a multi-byte name split across escapes and plain letters decodes as one piece
                // in the font's code page.
                if (c.unicode() < 0x80) {
                    fontBytes_.append(static_cast<char>(c.unicode()));
                } else {
                    decodeFontBytes(); // keep the name's characters in order
                    font_.name += c;
                }
            }
        }
        break;
    case RtfDestination::ColorTable:
        // Colour components arrive as control words; the text matters here only for the ';' that
        // closes each entry.
        for (QChar c : text)
            if (c == u';')
                endColor();
        break;
    case RtfDestination::Bullets:
    case RtfDestination::Skip:
        break;
    }
}

void RtfParser::handleByte(unsigned char byte)
{
    starPending_ = false;
    // An escaped byte is one fallback character; outside the text and an open font entry it is
    // dropped.
    if (skipFallback())
        return;
    if (state_.destination == RtfDestination::Text)
        builder_.appendByte(byte, state_.chars);
    else if (state_.destination == RtfDestination::FontTable && fontOpen_)
        fontBytes_.append(static_cast<char>(byte));
}

void RtfParser::handleUnicode(int value)
{
    if (value < 0)
        value += 65536;
    if (value >= 0 && value <= 0xFFFF) {
        if (state_.destination == RtfDestination::FontTable && fontOpen_) {
            decodeFontBytes();
            font_.name += QChar(static_cast<char16_t>(value));
        } else {
            appendChar(static_cast<char16_t>(value));
        }
    }
    fallbackLeft_ = state_.fallbackCount;
}

void RtfParser::handleSymbol(QChar symbol)
{
    // \* is remembered for the next control word rather than handled on its own, and it uses up no
    // fallback character.
    if (symbol == u'*') {
        starPending_ = true;
        return;
    }
    starPending_ = false;
    if (skipFallback())
        return;
    switch (symbol.unicode()) {
    case u'\\':
    case u'{':
    case u'}':
        // Escaped backslashes and braces are literal text; in the font table they join the name's
        // pending bytes.
        if (state_.destination == RtfDestination::Text)
            builder_.appendText(QStringView(&symbol, 1), state_.chars); // may be a trail byte
        else if (state_.destination == RtfDestination::FontTable && fontOpen_)
            fontBytes_.append(static_cast<char>(symbol.unicode()));
        break;
    case u'~':
        appendChar(0x00A0);
        break;
    case u'-':
        appendChar(0x00AD);
        break;
    case u'_':
        appendChar(0x2011);
        break;
    case u'\t':
        appendChar(u'\t');
        break;
    default:
        break; // \: \| and unknown symbols mean nothing here
    }
}

void RtfParser::beginFont(int number)
{
    // Starting a new \fN entry closes any entry still open, so a table that leaves out a ';' still
    // stores each font.
    endFont();
    fontOpen_ = true;
    fontNumber_ = number;
    font_ = RtfFont{};
    fontCodePage_ = 0;
    fontBytes_.clear();
}

void RtfParser::decodeFontBytes()
{
    // \cpgN wins over the charset's code page; when neither gives one, the name decodes in the
    // document's default code page.
    font_.codePage = fontCodePage_ > 0 ? fontCodePage_ : CodePageOfCharset(font_.charset);
    font_.name += decoder_.decode(font_.codePage ? font_.codePage : tables_.defaultCodePage, fontBytes_);
    fontBytes_.clear();
}

void RtfParser::endFont()
{
    if (!fontOpen_)
        return;
    fontOpen_ = false;
    decodeFontBytes();
    font_.name = font_.name.trimmed();
    // A repeated font number replaces the earlier entry.
    tables_.fonts[fontNumber_] = font_;
}

void RtfParser::endColor()
{
    // Every ';' adds one entry, so indices follow the order of the entries, and an entry with no
    // \red, \green or \blue is automatic. For '\colortbl ;\red255\green0\blue0;' index 0 is
    // automatic and index 1 is red.
    if (colorGiven_)
        tables_.colors.append(QColor(red_, green_, blue_));
    else
        tables_.colors.append(std::nullopt);
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
}

void RtfParser::handleWord(const RtfToken& token)
{
    // The star applies only to this word and is cleared first, so the next word sees no star.
    const bool star = starPending_;
    starPending_ = false;
    const std::optional<RtfWord> found = FindRtfWord(token.text);
    if (!found) {
        if (star) { // an ignorable destination we do not know: {\*\dest ...}
            state_.destination = RtfDestination::Skip;
            skippedDepth_ = 1;
        } else {
            // An unknown word without \* is ignored, but it still counts as one fallback
            // character.
            skipFallback();
        }
        return;
    }
    const RtfWord word = *found;
    if (word != RtfWord::Unicode && skipFallback())
        return;
    RtfCharProps& chars = state_.chars;
    RtfParaProps& para = state_.para;
    const int param = token.param;
    switch (word) {
    case RtfWord::Ansi:
        // Each of these words sets a fixed default code page, used for fonts whose own code page
        // is 0.
        tables_.defaultCodePage = 1252;
        break;
    case RtfWord::Mac:
        tables_.defaultCodePage = 10000;
        break;
    case RtfWord::Pc:
        tables_.defaultCodePage = 437;
        break;
    case RtfWord::Pca:
        tables_.defaultCodePage = 850;
        break;
    case RtfWord::AnsiCpg:
        // \ansicpg0 or a missing parameter keeps the code page already set.
        if (param > 0)
            tables_.defaultCodePage = param;
        break;
    case RtfWord::Urtf:
        tables_.defaultCodePage = 65001;
        break;
    case RtfWord::Deff:
        tables_.defaultFont = param;
        break;
    case RtfWord::FontTable:
        state_.destination = RtfDestination::FontTable;
        break;
    case RtfWord::ColorTable:
        state_.destination = RtfDestination::ColorTable;
        break;
    // \fcharset and \cpg mean something only inside an open font entry; elsewhere they are
    // ignored.
    case RtfWord::Charset:
        if (fontOpen_)
            font_.charset = param;
        break;
    case RtfWord::Cpg:
        if (fontOpen_)
            fontCodePage_ = param;
        break;
    case RtfWord::Red:
    case RtfWord::Green:
    case RtfWord::Blue:
        (word == RtfWord::Red ? red_ : word == RtfWord::Green ? green_ : blue_) = std::clamp(param, 0, 255);
        colorGiven_ = true;
        break;
    case RtfWord::Bullets:
        state_.destination = RtfDestination::Bullets;
        // A \pn group starts as a bullet list; BodyLevel or a numbering word inside it can change
        // that before closeGroup copies the style to the paragraph.
        para.list = QTextListFormat::ListDisc;
        break;
    // The whole group is skipped: from here run() only counts braces until this group closes.
    case RtfWord::Skip:
        state_.destination = RtfDestination::Skip;
        skippedDepth_ = 1;
        break;
    case RtfWord::Plain:
        chars = RtfCharProps{};
        break;
    case RtfWord::Font:
        if (state_.destination == RtfDestination::FontTable)
            beginFont(param);
        else
            chars.font = param;
        break;
    case RtfWord::FontSize:
        // A bare word restores the default size; otherwise the size is kept within 2 to
        // kMaxHalfPoints half-points, the same range the writer produces.
        chars.halfPoints = token.hasParam ? std::clamp(param, 2, kMaxHalfPoints) : kRtfDefaultHalfPoints;
        break;
    case RtfWord::Bold:
        chars.bold = On(token);
        break;
    case RtfWord::Italic:
        chars.italic = On(token);
        break;
    case RtfWord::Underline:
        chars.underline = On(token);
        break;
    case RtfWord::UnderlineNone:
        chars.underline = false;
        break;
    case RtfWord::Strike:
        chars.strike = On(token);
        break;
    case RtfWord::Color:
        chars.color = param;
        break;
    case RtfWord::Highlight:
        chars.highlight = param;
        break;
    case RtfWord::Super:
        chars.vertical = 1;
        break;
    case RtfWord::Sub:
        chars.vertical = 2;
        break;
    case RtfWord::NoSuperSub:
        chars.vertical = 0;
        break;
    case RtfWord::Pard:
        para = RtfParaProps{};
        break;
    case RtfWord::AlignLeft:
        para.alignment = RtfAlignment::Left;
        break;
    case RtfWord::AlignCenter:
        para.alignment = RtfAlignment::Center;
        break;
    case RtfWord::AlignRight:
        para.alignment = RtfAlignment::Right;
        break;
    case RtfWord::AlignJustify:
        para.alignment = RtfAlignment::Justify;
        break;
    case RtfWord::LeftIndent:
        para.leftTwips = Twips(token);
        break;
    case RtfWord::RightIndent:
        para.rightTwips = Twips(token);
        break;
    case RtfWord::FirstIndent:
        para.firstLineTwips = Twips(token);
        break;
    case RtfWord::SpaceBefore:
        // Spacing cannot be negative: a negative parameter reads as 0.
        para.spaceBeforeTwips = std::clamp(Twips(token), 0, kMaxTwips);
        break;
    case RtfWord::SpaceAfter:
        para.spaceAfterTwips = std::clamp(Twips(token), 0, kMaxTwips);
        break;
    case RtfWord::Par:
        // A paragraph mark outside the text destination, such as one in the font table, adds no
        // paragraph.
        if (state_.destination == RtfDestination::Text)
            builder_.endParagraph(para);
        break;
    case RtfWord::Line:
        appendChar(0x2028);
        break;
    case RtfWord::Tab:
    case RtfWord::Cell:
        appendChar(u'\t');
        break;
    case RtfWord::BulletLevel:
        para.list = QTextListFormat::ListDisc;
        break;
    case RtfWord::BodyLevel:
        para.list = QTextListFormat::ListDecimal;
        break;
    case RtfWord::ContinueLevel:
        para.list = QTextListFormat::ListStyleUndefined;
        break;
    case RtfWord::Decimal:
    case RtfWord::LowerAlpha:
    case RtfWord::UpperAlpha:
    case RtfWord::LowerRoman:
    case RtfWord::UpperRoman:
        // Only a numbered list takes a numbering style; a bullet or no-list paragraph ignores
        // these words. The style is picked by the word's offset from Decimal, so these five words
        // must stay consecutive, in this order, in RtfWord.
        if (para.list != QTextListFormat::ListDisc && para.list != QTextListFormat::ListStyleUndefined) {
            static constexpr QTextListFormat::Style styles[] = {
                QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
                QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};
            para.list = styles[static_cast<int>(word) - static_cast<int>(RtfWord::Decimal)];
        }
        break;
    case RtfWord::WordList:
        // Gives a paragraph with no list a bullet list; an existing style is kept.
        if (para.list == QTextListFormat::ListStyleUndefined)
            para.list = QTextListFormat::ListDisc;
        break;
    case RtfWord::Unicode:
        handleUnicode(param);
        break;
    case RtfWord::FallbackCount:
        state_.fallbackCount = std::clamp(param, 0, kMaxFallbackCount);
        break;
    case RtfWord::EmDash:
        appendChar(0x2014);
        break;
    case RtfWord::EnDash:
        appendChar(0x2013);
        break;
    case RtfWord::Bullet:
        appendChar(0x2022);
        break;
    case RtfWord::LeftQuote:
        appendChar(0x2018);
        break;
    case RtfWord::RightQuote:
        appendChar(0x2019);
        break;
    case RtfWord::LeftDoubleQuote:
        appendChar(0x201C);
        break;
    case RtfWord::RightDoubleQuote:
        appendChar(0x201D);
        break;
    case RtfWord::EmSpace:
        appendChar(0x2003);
        break;
    case RtfWord::EnSpace:
        appendChar(0x2002);
        break;
    }
}

// The RTF document in the source: from its opening brace, after blanks and a byte-order mark;
// nothing when the source is not RTF.
std::optional<QStringView> RtfPart(QStringView source)
{
    qsizetype i = 0;
    // Leading whitespace and byte-order marks are skipped only to find the RTF signature; the
    // returned view starts at its brace.
    while (i < source.size() && (source[i].isSpace() || source[i] == QChar(0xFEFF)))
        ++i;
    const QStringView rest = source.sliced(i);
    if (rest.startsWith(u"{\\rtf") || rest.startsWith(u"{\\urtf"))
        return rest;
    return std::nullopt;
}

// Copies plain text into the document as one insertion. It turns CRLF, a lone CR and the paragraph
// separator into '\n' and keeps tabs. It drops other control characters and the few code points
// listed below.
void ReadPlainText(QStringView source, QTextDocument& document)
{
    QString text;
    text.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        const char16_t c = source[i].unicode();
        if (c == u'\r') {
            // For CRLF the CR is dropped, and the LF that follows adds the single newline.
            if (i + 1 < source.size() && source[i + 1] == u'\n')
                continue;
            text.append(u'\n');
        } else if (c == u'\n' || c == u'\t' || (c >= 0x20 && c != 0x7F && c != 0xFDD0 && c != 0xFDD1 && c != 0xFFFC)) {
            text.append(QChar(c == 0x2029 ? u'\n' : c));
        }
    }
    QTextCursor(&document).insertText(text);
}

} // namespace

RtfReadResult ReadRtf(QStringView source, QTextDocument& document)
{
    // Undo is off while loading, so the clear and the inserts do not become undoable steps; the
    // caller's setting is restored on every path.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    RtfReadResult result;
    if (const std::optional<QStringView> rtf = RtfPart(source)) {
        result = RtfParser(*rtf, document).run();
        // A failed read leaves an empty document rather than a partial one.
        if (!result.ok)
            document.clear();
    } else {
        ReadPlainText(source, document);
        result.wasRtf = false;
    }
    document.setUndoRedoEnabled(undo);
    return result;
}

} // namespace orlo
