// Replays the fuzz target's seeds and the samples through the same case the fuzzer runs, so
// every ctest run checks them even where no fuzzing happens.
#include "RichTextTestSupport.h"

#include "richtext/RtfFuzzCase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace orlo {
namespace {

TEST(RtfCorpusReplayTest, seedsAndSamples_readWriteAndReadBackConsistently)
{
    test::EnsureGuiApplication();
    const QString corpus = test::SourceDir() + QStringLiteral("/fuzz/corpus/richtext");
    QStringList paths;
    for (const QString& name : QDir(corpus).entryList(QDir::Files))
        paths += corpus + u'/' + name;
    for (const QString& name : test::SampleNames())
        paths += test::SamplesDir() + u'/' + name;
    ASSERT_FALSE(QDir(corpus).entryList(QDir::Files).isEmpty()) << corpus.toStdString();
    for (const QString& path : paths) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(RunRtfFuzzCase(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())),
                  std::string())
            << path.toStdString();
    }
}

} // namespace
} // namespace orlo
