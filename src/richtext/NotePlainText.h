#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// The plain-text view of a note, as the plain note stores it: one line per paragraph (a line
// break inside a paragraph starts a new line too), list items as their text without the
// bullet or number.

namespace orlo {

QStringList NotePlainLines(const QTextDocument& document);
QString NotePlainText(const QTextDocument& document); // the lines joined with "\n"

} // namespace orlo
