/*
 * Builds a QTextDocument from the reader's calls. Text with the same character properties is
 * gathered into one run. Raw bytes in the run wait in runBytes_ until text or a property change
 * forces them to be decoded in the run's code page, and each flushed run becomes one insertText
 * with its format. A finished paragraph gets its block format and list membership at once. The
 * next block is inserted only when more text arrives, so the document ends without an empty
 * trailing block. finish() formats the last paragraph when it was not closed.
 */
#include "richtext/RtfDocumentBuilder.h"

#include "richtext/RichTextFormat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace orlo {
namespace {

// Document units are pixels at 96 per inch: 15 twips each.
constexpr double kTwipsPerUnit = 15.0;

bool IsMultiByteCodePage(int codePage)
{
    // In these code pages one character may take two bytes, so ASCII-range bytes must stay with
    // their lead byte.
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361 ||
           codePage == 65001;
}

// Characters a text block cannot hold as they are: control characters, and the markers
// QTextDocument uses for its own structure (paragraph and frame boundaries, objects).
bool Keep(char16_t c)
{
    if (c < 0x20)
        return c == u'\t';
    return c != 0x7F && c != 0xFDD0 && c != 0xFDD1 && c != 0xFFFC && c != 0x2029;
}

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& document, const RtfTables& tables)
    : document_(document), tables_(tables), cursor_(&document)
{}

void RtfDocumentBuilder::switchRun(const RtfCharProps& chars)
{
    // Identical properties keep the run open, so text split across several calls ends up in one
    // insertText.
    if (haveRun_ && chars == runProps_)
        return;
    // Flushed before runCodePage_ changes, so pending bytes are decoded in the code page they were
    // written in.
    flushRun();
    haveRun_ = true;
    runProps_ = chars;
    runCodePage_ = tables_.codePageOf(chars);
    runIsMultiByte_ = IsMultiByteCodePage(runCodePage_);
}

void RtfDocumentBuilder::appendText(QStringView text, const RtfCharProps& chars)
{
    switchRun(chars);
    if (runIsMultiByte_) {
        // Double-byte code pages write trail bytes in the ASCII range as plain characters.
        for (QChar c : text) {
            // Queued as bytes so that a trail byte is decoded together with the lead byte before
            // it.
            if (c.unicode() < 0x80)
                runBytes_.append(static_cast<char>(c.unicode()));
            else
                appendChar(c.unicode(), chars);
        }
        return;
    }
    // Any bytes queued earlier come before this text, so they are decoded first.
    decodePendingBytes();
    for (QChar c : text)
        if (Keep(c.unicode()))
            runText_.append(c);
}

void RtfDocumentBuilder::appendChar(char16_t c, const RtfCharProps& chars)
{
    switchRun(chars);
    decodePendingBytes();
    if (c == 0x2029)
        c = 0x2028; // a paragraph separator inside a paragraph breaks the line only
    if (Keep(c))
        runText_.append(QChar(c));
}

void RtfDocumentBuilder::appendByte(unsigned char byte, const RtfCharProps& chars)
{
    switchRun(chars);
    runBytes_.append(static_cast<char>(byte));
}

void RtfDocumentBuilder::decodePendingBytes()
{
    if (runBytes_.isEmpty())
        return;
    const QString decoded = decoder_.decode(runCodePage_, runBytes_);
    runBytes_.clear();
    for (QChar c : decoded) {
        // A decoded paragraph separator, like the one in appendChar, becomes a line break inside
        // this paragraph.
        char16_t u = c.unicode() == 0x2029 ? char16_t(0x2028) : c.unicode();
        if (Keep(u))
            runText_.append(QChar(u));
    }
}

void RtfDocumentBuilder::flushRun()
{
    decodePendingBytes();
    if (runText_.isEmpty())
        return;
    openPendingBlock();
    cursor_.insertText(runText_, formatOf(runProps_));
    runText_.clear();
}

void RtfDocumentBuilder::openPendingBlock()
{
    if (!blockPending_)
        return;
    // Starts the next paragraph with empty formats; applyParagraph sets its real format later.
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    blockPending_ = false;
}

void RtfDocumentBuilder::endParagraph(const RtfParaProps& para)
{
    flushRun();
    openPendingBlock();
    applyParagraph(para);
    // The paragraph that follows is opened only once it gets text; a final \par therefore adds no
    // empty block.
    blockPending_ = true;
}

void RtfDocumentBuilder::finish(const RtfParaProps& para)
{
    flushRun();
    // After endParagraph the current block already has its format, and the pending block was never
    // created.
    if (!blockPending_)
        applyParagraph(para);
}

void RtfDocumentBuilder::applyParagraph(const RtfParaProps& para)
{
    QTextBlockFormat format;
    switch (para.alignment) {
    case RtfAlignment::Left:
        break;
    case RtfAlignment::Center:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case RtfAlignment::Right:
        format.setAlignment(Qt::AlignRight);
        break;
    case RtfAlignment::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    const bool inList = para.list != QTextListFormat::ListStyleUndefined;
    // With 15 twips per unit, \li720 gives 48. In a list with an indent width of 40, the margin
    // becomes 48 - 40 = 8, and it never goes below 0.
    double left = para.leftTwips / kTwipsPerUnit;
    if (inList) // the list's own indent holds the bullet; the margin is what lies beyond it
        left = std::max(0.0, left - document_.indentWidth());
    if (left != 0)
        format.setLeftMargin(left);
    if (para.rightTwips != 0)
        format.setRightMargin(para.rightTwips / kTwipsPerUnit);
    // List items keep no first-line indent, which would move the bullet.
    if (!inList && para.firstLineTwips != 0)
        format.setTextIndent(para.firstLineTwips / kTwipsPerUnit);
    if (para.spaceBeforeTwips != 0)
        format.setTopMargin(para.spaceBeforeTwips / kTwipsPerUnit);
    if (para.spaceAfterTwips != 0)
        format.setBottomMargin(para.spaceAfterTwips / kTwipsPerUnit);
    cursor_.setBlockFormat(format);

    const int blockNumber = cursor_.block().blockNumber();
    if (!inList) {
        // Any paragraph outside a list ends the current list, so a later list item starts a new
        // list.
        lastList_ = nullptr;
        return;
    }
    // Consecutive paragraphs with the same list style form one list.
    if (lastList_ && lastListBlock_ == blockNumber - 1 && lastList_->format().style() == para.list) {
        lastList_->add(cursor_.block());
    } else {
        QTextListFormat listFormat;
        listFormat.setStyle(para.list);
        listFormat.setIndent(1);
        lastList_ = cursor_.createList(listFormat);
    }
    lastListBlock_ = blockNumber;
}

QTextCharFormat RtfDocumentBuilder::formatOf(const RtfCharProps& chars) const
{
    QTextCharFormat format;
    if (const RtfFont* font = tables_.font(chars.font)) {
        if (!font->name.isEmpty())
            format.setFontFamilies(QStringList{font->name});
        if (font->charset >= 0)
            SetCharset(format, font->charset);
    }
    // The size is held in half-points: 24 gives 12 points.
    format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold)
        format.setFontWeight(QFont::Bold);
    if (chars.italic)
        format.setFontItalic(true);
    if (chars.underline)
        format.setFontUnderline(true);
    if (chars.strike)
        format.setFontStrikeOut(true);
    // Only an index that the color table resolves sets a color; other indices leave the default.
    if (auto color = tables_.color(chars.color))
        format.setForeground(*color);
    if (auto color = tables_.color(chars.highlight))
        format.setBackground(*color);
    // Only 1 (superscript) and 2 (subscript) change the alignment; any other value leaves the
    // baseline.
    if (chars.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chars.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

} // namespace orlo
