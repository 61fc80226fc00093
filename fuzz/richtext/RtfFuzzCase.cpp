/*
 * Runs one fuzz input as a stored note through read, write, read and write again on QTextDocument,
 * and returns a description of the first property that broke, or an empty string.
 * EnsureApplication makes a QGuiApplication on the first call, offscreen unless a platform is
 * already chosen. Input that the reader turns down is not a failure; only RTF that WriteRtf
 * produced has to come back intact.
 */
#include "richtext/RtfFuzzCase.h"

#include "richtext/NotePlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

namespace orlo {
namespace {

void EnsureApplication()
{
    // An application that already exists is reused, so a host that made its own does not get a
    // second one.
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_richtext";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace

std::string RunRtfFuzzCase(const std::uint8_t* data, std::size_t size)
{
    EnsureApplication();
    // Notes reach the reader as the database holds them: text decoded from UTF-8.
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument first;
    // A rejected input ends the case with no problem reported.
    if (!ReadRtf(source, first).ok)
        return {};
    const QString written = WriteRtf(first);
    QTextDocument second;
    const RtfReadResult again = ReadRtf(written, second);
    if (!again.ok || !again.wasRtf)
        return "our own RTF did not read back: " + again.error.toStdString();
    if (NotePlainText(second) != NotePlainText(first))
        return "the plain text changed in a write and read:\n" + NotePlainText(first).toStdString() + "\n---\n" +
               NotePlainText(second).toStdString();
    const QString rewritten = WriteRtf(second);
    // The writer must be stable on its own output, so the second write is compared with the first.
    if (rewritten != written)
        return "writing the read-back note gave other RTF:\n" + written.toStdString() + "\n---\n" +
               rewritten.toStdString();
    return {};
}

} // namespace orlo
