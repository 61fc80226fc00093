#pragma once

#include <QTextCharFormat>

// Qt's character formats have no Windows character set; notes keep it, so that the note
// toolbar can show and change it and it survives a write and a read.

namespace orlo {

constexpr int kCharsetProperty = QTextFormat::UserProperty + 0x52; // 'R'

// The \fcharset number of a format, or -1 when none was set.
inline int CharsetOf(const QTextCharFormat& format)
{
    return format.hasProperty(kCharsetProperty) ? format.intProperty(kCharsetProperty) : -1;
}

inline void SetCharset(QTextCharFormat& format, int charset)
{
    format.setProperty(kCharsetProperty, charset);
}

} // namespace orlo
