#pragma once

#include "richtext/RtfCodePageDecoder.h"
#include "richtext/RtfReaderState.h"

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;
class QTextList;

// Fills a QTextDocument with the text and formats the RTF reader finds. Text arrives in
// pieces (runs, escaped bytes, single characters) and is gathered while its format stays the
// same, so the document receives one insertion per formatted run. A paragraph mark opens the
// next block only when more content follows, so a final \par adds no empty line.

namespace orlo {

class RtfDocumentBuilder {
public:
    RtfDocumentBuilder(QTextDocument& document, const RtfTables& tables);

    void appendText(QStringView text, const RtfCharProps& chars);
    void appendChar(char16_t c, const RtfCharProps& chars);
    void appendByte(unsigned char byte, const RtfCharProps& chars);
    void endParagraph(const RtfParaProps& para);
    void finish(const RtfParaProps& para);

private:
    void switchRun(const RtfCharProps& chars);
    void decodePendingBytes();
    void flushRun();
    void openPendingBlock();
    void applyParagraph(const RtfParaProps& para);
    QTextCharFormat formatOf(const RtfCharProps& chars) const;

    QTextDocument& document_;
    const RtfTables& tables_;
    QTextCursor cursor_;
    RtfCodePageDecoder decoder_;

    bool haveRun_ = false;
    RtfCharProps runProps_;
    int runCodePage_ = 0;
    bool runIsMultiByte_ = false;
    QString runText_;
    QByteArray runBytes_;

    bool blockPending_ = false;
    QTextList* lastList_ = nullptr;
    int lastListBlock_ = -1;
};

} // namespace orlo
