// Writes a database whose tasks carry the rich-text samples of the test suite as their notes,
// one task per sample, named after it: the note panel's end-to-end run opens it.
// Usage: notepanel_sample_database OUT SAMPLE.rtf...

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <memory>

#include "cli/CliDatabase.h"
#include "model/categories/ITMCategory.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "richtext/NotePlainText.h"
#include "richtext/RtfReader.h"
#include "storage/DatabaseFile.h"

namespace {

orlo::TTMLines Lines(const QString& text)
{
    orlo::TTMLines lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.push_back(line.toStdString());
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv); // documents need its fonts
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT SAMPLE.rtf...\n", argv[0]);
        return 64;
    }
    orlo::TCliModel model;
    orlo::TTMFacade& facade = model.Facade();
    orlo::ITMCategory* category = facade.GetCategoryManager().GetRoot()->GetChild(0);
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        // As a note field holds it: rich-edit RTF is ASCII.
        const QString source = QString::fromUtf8(file.readAll());
        QTextDocument document;
        orlo::ReadRtf(source, document);
        orlo::ITMTask* task = facade.GetTaskManager().NewTask();
        task->SetName(QFileInfo(file).completeBaseName().toStdString());
        task->SetCategory(category);
        task->GetNoteRTF() = Lines(source);
        task->GetNote() = Lines(orlo::NotePlainText(document));
    }
    facade.SetStream(std::make_unique<orlo::TDatabaseFile>(argv[1], orlo::TDatabaseFile::TAccess::ReadWrite));
    facade.Save();
    return 0;
}
