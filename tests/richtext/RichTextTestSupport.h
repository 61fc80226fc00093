#pragma once

#include <QString>
#include <QStringList>
#include <QTextCharFormat>

#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace orlo::test {

// A QGuiApplication for fonts; created once, on the offscreen platform.
void EnsureGuiApplication();

// A fixture base that creates it before the fixture's members (documents need its fonts).
struct WithGuiApplication {
    WithGuiApplication() { EnsureGuiApplication(); }
};

QString SourceDir(); // the repository's root
QString SamplesDir();
QStringList SampleNames(); // the *.rtf files of the samples folder
QString ReadSample(const QString& name); // as the task field holds it

// The format of the first character of `needle` in the document; fails the test when absent.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& needle);

// Documents built in code with every format the writer must keep.
struct NamedDocument {
    QString name;
    std::function<std::unique_ptr<QTextDocument>()> make;
};
const std::vector<NamedDocument>& FormattedDocuments();

} // namespace orlo::test
