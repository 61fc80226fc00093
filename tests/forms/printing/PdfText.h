#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orlo::test {

// The text of a PDF file as poppler's pdftotext reads it (an independent reader), line by line as
// printed; empty with
// `error` set when it cannot be read.
inline QString PdfText(const QString& file, QString* error = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftotext failed (is poppler-utils installed?): ") + process.errorString() +
                     QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where the texts stop being found in this order: -1 when all of them are, in order.
inline int FirstOutOfOrder(const QString& text, const QStringList& wanted)
{
    qsizetype from = 0;
    for (int i = 0; i < wanted.size(); ++i) {
        const qsizetype at = text.indexOf(wanted[i], from);
        if (at < 0)
            return i;
        from = at + wanted[i].size();
    }
    return -1;
}

} // namespace orlo::test
