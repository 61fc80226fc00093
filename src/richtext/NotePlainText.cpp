/*
 * Turns a text document into plain lines. It removes embedded-object markers and splits each block
 * at its soft line breaks.
 */
#include "richtext/NotePlainText.h"

#include <QTextBlock>
#include <QTextDocument>

namespace orlo {

QStringList NotePlainLines(const QTextDocument& document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        // Objects such as images leave no trace in the plain text.
        text.remove(QChar::ObjectReplacementCharacter);
        // A block with no line separator yields exactly one line, which is empty for an empty
        // paragraph.
        lines += text.split(QChar::LineSeparator);
    }
    return lines;
}

QString NotePlainText(const QTextDocument& document)
{
    return NotePlainLines(document).join(u'\n');
}

} // namespace orlo
