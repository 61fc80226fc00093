#pragma once

#include <QString>

class QTextDocument;

// Writes a QTextDocument as RTF in the form Windows rich edit controls write it, so that they,
// WordPad and LibreOffice read it: font and colour tables, character and paragraph formats,
// bullets and numbering as \pn groups with a \pntext fallback, and every character beyond
// ASCII as \uN with a "?" for readers that do not know \u. The result is pure ASCII.

namespace orlo {

QString WriteRtf(const QTextDocument& document);

} // namespace orlo
