// Reading and writing a 1 MiB formatted note, beside a baseline that only copies its bytes.
#include "richtext/NotePlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Creates the QGuiApplication once for the process when none exists yet. argc and argv are static
// because QGuiApplication keeps references to them for its whole lifetime. The offscreen platform
// is set only when QT_QPA_PLATFORM is unset, so a caller's own choice wins.
void EnsureApplication()
{
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "richtext_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Paragraphs of mixed formats (fonts, sizes, colours, styles, alignment, bullets, text beyond
// ASCII) until the RTF reaches 1 MiB.
const QString& FormattedNote()
{
    // The lambda builds this once, on the first call, and every benchmark below shares it, so
    // generating the note stays outside all timed loops.
    static const QString rtf = [] {
        EnsureApplication();
        QTextDocument document;
        QTextCursor cursor(&document);
        const QStringList families = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                                      QStringLiteral("Courier New")};
        QString result;
        // Each pass adds 200 paragraphs, then serialises the whole document again. The loop stops
        // once the RTF reaches 1024 * 1024 QString characters, which are UTF-16 units, not bytes.
        for (int paragraph = 0; result.size() < 1024 * 1024; ++paragraph) {
            for (int batch = 0; batch < 200; ++batch, ++paragraph) {
                QTextBlockFormat block;
                block.setAlignment(paragraph % 5 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
                cursor.insertBlock(block);
                // Paragraph numbers whose remainder by 7 is 0, 1 or 2 (0, 1, 2, 7, 8, 9, ...)
                // start a new disc list.
                if (paragraph % 7 < 3) {
                    QTextListFormat bullets;
                    bullets.setStyle(QTextListFormat::ListDisc);
                    cursor.createList(bullets);
                }
                for (int run = 0; run < 6; ++run) {
                    QTextCharFormat format;
                    format.setFontFamilies({families[(paragraph + run) % families.size()]});
                    // Runs 0 to 5 get 8, 11, 14, 17, 20 and 23 points. Bold falls on odd runs,
                    // italic on runs 1 and 4, and underline on run 4.
                    format.setFontPointSize(8 + (run * 3) % 20);
                    format.setFontWeight(run % 2 ? QFont::Bold : QFont::Normal);
                    format.setFontItalic(run % 3 == 1);
                    format.setFontUnderline(run == 4);
                    if (run == 5)
                        format.setForeground(QColor(200, 30, paragraph % 256));
                    cursor.insertText(run == 3 ? QStringLiteral("Café Привет 日本 ")
                                               : QStringLiteral("Some words of a task note %1 ").arg(run),
                                      format);
                }
            }
            result = orlo::WriteRtf(document);
        }
        return result;
    }();
    return rtf;
}

void BM_CopyBaseline(benchmark::State& state)
{
    // The copy works on the UTF-8 bytes, and their count is what SetBytesProcessed reports.
    const QByteArray bytes = FormattedNote().toUtf8();
    std::vector<char> target(static_cast<size_t>(bytes.size()));
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.constData(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadRtf(benchmark::State& state)
{
    const QString& rtf = FormattedNote();
    for (auto _ : state) {
        // A new document per iteration, so each read starts from an empty one.
        QTextDocument document;
        benchmark::DoNotOptimize(orlo::ReadRtf(rtf, document).ok);
    }
    // This counts the RTF's QString length, not its UTF-8 bytes, so the rate compares with the
    // copy baseline only approximately.
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state)
{
    const QString& rtf = FormattedNote();
    QTextDocument document;
    // The note is read once, outside the loop, so only WriteRtf is timed, and it writes the
    // document as the reader builds it.
    orlo::ReadRtf(rtf, document);
    for (auto _ : state) {
        const QString written = orlo::WriteRtf(document);
        benchmark::DoNotOptimize(written.size());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

void BM_PlainText(benchmark::State& state)
{
    QTextDocument document;
    orlo::ReadRtf(FormattedNote(), document);
    for (auto _ : state)
        benchmark::DoNotOptimize(orlo::NotePlainText(document).size());
    state.SetBytesProcessed(state.iterations() * FormattedNote().size());
}
BENCHMARK(BM_PlainText)->Unit(benchmark::kMillisecond);

} // namespace
