#pragma once

#include <QList>
#include <QString>

// The Windows character sets a rich-text note can name for a font (the note toolbar offers
// these), and the code page each one means for the bytes written in that font.

namespace orlo {

struct RtfCharset {
    QString name; // "ANSI_CHARSET", ...
    int value; // the \fcharset number
};

// The eighteen character sets of the note toolbar, in the toolbar's order.
const QList<RtfCharset>& RtfToolbarCharsets();

// The code page of a character set: 1252 for ANSI; 0 for DEFAULT, none (-1) and unknown sets,
// which use the document's \ansicpg; -1 for SYMBOL, whose bytes are glyph numbers of a symbol
// font.
int CodePageOfCharset(int charset);

} // namespace orlo
