#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// Turns bytes written in a Windows code page into text, through iconv. One decoder serves a
// whole read and keeps one converter per code page it met.

namespace orlo {

class RtfCodePageDecoder {
public:
    RtfCodePageDecoder() = default;
    ~RtfCodePageDecoder();
    RtfCodePageDecoder(const RtfCodePageDecoder&) = delete;
    RtfCodePageDecoder& operator=(const RtfCodePageDecoder&) = delete;

    // Bytes that the code page does not define become U+FFFD, one per byte; an unknown code
    // page reads as Windows-1252. Code page -1 (a symbol font) keeps each byte as the
    // character of the same number in Windows-1252, as the font draws them.
    QString decode(int codePage, const QByteArray& bytes);

private:
    void* converterFor(int codePage);

    std::map<int, void*> converters_;
};

} // namespace orlo
