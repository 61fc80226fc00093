// Opening a task whose note is 1 MiB of formatted RTF in the note box: what the user waits for
// between focusing the task and seeing its note (reading the RTF into the box, laying it out
// and painting the part in view), and writing it back with "Apply".
#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <benchmark/benchmark.h>

#include <memory>

#include "TestDoubles.h"
#include "controllers/notes/TMTaskNoteController.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

using namespace orlo;

QApplication& Application()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "notepanel_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static application torn down after main crashes in Qt's own exit.
    static auto* application = new QApplication(argc, argv);
    return *application;
}

// Paragraphs in three fonts, several sizes, bold, italic, colours, centred lines, bullets and
// text beyond ASCII, until the RTF reaches 1 MiB; as the task's rich note holds it.
TTMLines MegabyteNote()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const QStringList families = {"Arial", "Times New Roman", "Courier New"};
    QString rtf;
    for (int paragraph = 0; rtf.size() < 1024 * 1024; rtf = WriteRtf(document)) {
        for (int batch = 0; batch < 400; ++batch, ++paragraph) {
            QTextBlockFormat block;
            block.setAlignment(paragraph % 5 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
            cursor.insertBlock(block);
            if (paragraph % 7 < 3)
                cursor.createList(QTextListFormat::ListDisc);
            for (int run = 0; run < 6; ++run) {
                QTextCharFormat format;
                format.setFontFamilies({families[(paragraph + run) % families.size()]});
                format.setFontPointSize(8 + (run * 3) % 20);
                format.setFontWeight(run % 2 ? QFont::Bold : QFont::Normal);
                format.setFontItalic(run % 3 == 1);
                if (run == 5)
                    format.setForeground(QColor(200, 30, paragraph % 256));
                cursor.insertText(run == 3 ? QString::fromUtf8("Café Привет 日本 ")
                                           : QString("Some words of a task note %1 ").arg(run),
                                  format);
            }
        }
    }
    TTMLines lines;
    for (const QString& line : rtf.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

struct TPanel {
    test::TTestServices services;
    TTMFacade facade{services.Get()};
    QTextEdit box;
    TTMTaskNoteController note;
    ITMTask* big = nullptr;
    ITMTask* small = nullptr;

    TPanel()
    {
        ITMCategory* category = facade.GetCategoryManager().GetRoot()->GetChild(0);
        big = facade.GetTaskManager().NewTask();
        big->SetCategory(category);
        big->GetNoteRTF() = MegabyteNote();
        small = facade.GetTaskManager().NewTask();
        small->SetCategory(category);
        box.resize(900, 300);
        box.show();
        note.SetTaskManager(&facade.GetTaskManager());
        note.SetNoteEditor(&box);
    }
    ~TPanel() { note.SetTaskManager(nullptr); }
};

TPanel& Panel()
{
    Application();
    static auto* panel = new TPanel; // lives as long as the application
    return *panel;
}

// Focus moves to the task with the big note: read into the box, laid out and painted.
void BM_OpenMegabyteNote(benchmark::State& state)
{
    TPanel& panel = Panel();
    std::size_t bytes = 0;
    for (const std::string& line : panel.big->GetNoteRTF())
        bytes += line.size() + 1;
    for (auto _ : state) {
        state.PauseTiming();
        panel.note.FocusedTaskChanged(panel.small);
        QApplication::processEvents();
        state.ResumeTiming();
        panel.note.FocusedTaskChanged(panel.big);
        panel.box.repaint();
        QApplication::processEvents();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["characters"] = static_cast<double>(panel.box.document()->characterCount());
}
BENCHMARK(BM_OpenMegabyteNote)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Baseline: only reading the RTF into a document that no box shows.
void BM_ReadMegabyteNoteOnly(benchmark::State& state)
{
    TPanel& panel = Panel();
    QString source;
    for (const std::string& line : panel.big->GetNoteRTF())
        source += QString::fromStdString(line) + QLatin1Char('\n');
    for (auto _ : state) {
        QTextDocument document;
        benchmark::DoNotOptimize(ReadRtf(source, document).ok);
    }
}
BENCHMARK(BM_ReadMegabyteNoteOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// "Apply" on the big note: both notes written back into the task, which then shows again.
void BM_ApplyMegabyteNote(benchmark::State& state)
{
    TPanel& panel = Panel();
    panel.note.FocusedTaskChanged(panel.big);
    for (auto _ : state)
        panel.note.ApplyNote();
}
BENCHMARK(BM_ApplyMegabyteNote)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace
