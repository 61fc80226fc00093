#pragma once

#include <QString>
#include <QStringView>

class QTextDocument;

// Reads a rich-text note: RTF as Windows rich edit controls, WordPad and this program write
// it, into a QTextDocument. A note that is not RTF at all (plain text stored in the field)
// reads as plain text. Malformed RTF reads as far as it makes sense; only input nested too
// deep to be a real note fails, and then the document is left empty.

namespace orlo {

struct RtfReadResult {
    bool ok = true;
    bool wasRtf = true; // false: the source was read as plain text
    QString error; // why it failed, for the user
};

inline constexpr int kRtfMaxGroupDepth = 1000;

RtfReadResult ReadRtf(QStringView source, QTextDocument& document);

} // namespace orlo
