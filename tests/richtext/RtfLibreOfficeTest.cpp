// An independent reader agrees with ours: LibreOffice's text conversion of every sample and of
// everything our writer produces gives the same text as our plain-text view.
#include "RichTextTestSupport.h"

#include "richtext/NotePlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace orlo {
namespace {

// What our reader makes of one RTF file, as lines of the plain-text view; numbers runs parallel to
// lines, one entry per line.
struct Expected {
    QStringList lines;
    QStringList numbers; // per line: the list number LibreOffice writes before it, if any
};

// Reads the RTF into a fresh document and walks its blocks, splitting each at line separators so
// one block may give several lines; only the first line of a numbered list item gets its item
// text, since only that line carries the number.
Expected ExpectedText(const QString& rtf)
{
    QTextDocument document;
    EXPECT_TRUE(ReadRtf(rtf, document).ok);
    Expected expected;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        // Any list style other than the three bullet styles counts as numbered, so its item text
        // is expected before the line.
        const bool numbered = list && list->format().style() != QTextListFormat::ListDisc &&
                              list->format().style() != QTextListFormat::ListCircle &&
                              list->format().style() != QTextListFormat::ListSquare;
        const QStringList lines = block.text().split(QChar::LineSeparator);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            expected.lines += lines[i];
            expected.numbers += numbered && i == 0 ? list->itemText(block) : QString();
        }
    }
    // The plain-text view, whose lines these are, is what the comparison is about.
    EXPECT_EQ(expected.lines, NotePlainLines(document));
    return expected;
}

bool IsBulletGlyph(QChar c)
{
    // Any of these characters at the start of a LibreOffice line is taken as a bullet and stripped
    // rather than compared.
    static const QString glyphs = QStringLiteral("\u2022\u00B7\u25CF\u25E6\u25AA\u25A0");
    return glyphs.contains(c);
}

QString StripLeading(QStringView line, bool bullets)
{
    qsizetype i = 0;
    // Skips spaces, tabs and, when bullets is set, bullet glyphs; a line made only of these
    // becomes empty.
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t' || (bullets && IsBulletGlyph(line[i]))))
        ++i;
    return line.sliced(i).toString();
}

void DropTrailingEmptyLines(QStringList& lines)
{
    // Applied to both sides, so a difference only in trailing line breaks does not fail the
    // comparison.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
}

QStringList Normalised(QString text, const Expected& expected)
{
    // A leading byte-order mark is removed so that it does not become part of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // LibreOffice gives the characters of a symbol font (\fcharset2) as the glyph numbers they
    // are, in the private-use area U+F020..U+F0FF; we keep the bytes, as rich edit controls do.
    for (QChar& c : text)
        if (c.unicode() >= 0xF020 && c.unicode() <= 0xF0FF)
            c = QChar(static_cast<char16_t>(c.unicode() - 0xF000));
    QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        lines[i] = StripLeading(lines[i], true);
        // When line i is a numbered item and LibreOffice's line starts with our item text, that
        // prefix and the blanks after it are removed: "2.\ttwo" with number "2." becomes "two". A
        // prefix that does not match is left in place so the comparison shows it.
        if (i < expected.numbers.size() && !expected.numbers[i].isEmpty() && lines[i].startsWith(expected.numbers[i]))
            lines[i] = StripLeading(QStringView(lines[i]).sliced(expected.numbers[i].size()), false);
    }
    DropTrailingEmptyLines(lines);
    return lines;
}

QStringList ExpectedNormalised(const Expected& expected)
{
    // Our side loses leading spaces and tabs only; any bullet glyph in our own text stays and is
    // compared.
    QStringList lines;
    for (const QString& line : expected.lines)
        lines += StripLeading(line, false);
    DropTrailingEmptyLines(lines);
    return lines;
}

void WriteFile(const QString& path, const QString& rtf)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // Comparing the written byte count with the UTF-8 size catches a short write.
    ASSERT_EQ(file.write(rtf.toUtf8()), rtf.toUtf8().size());
}

TEST(RtfLibreOfficeTest, libreOfficeReadsTheSameTextAsOurPlainTextView)
{
    test::EnsureGuiApplication();
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "soffice not found; scripts/install-deps.sh test installs "
                                       "libreoffice-writer-nogui";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString in = work.filePath(QStringLiteral("in"));
    const QString out = work.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));

    QMap<QString, Expected> files; // file base name -> what we read from it
    // Each file is written to the input folder and read by our reader at once, keyed by its base
    // name, which is also the name of LibreOffice's .txt output.
    auto add = [&](const QString& name, const QString& rtf) {
        WriteFile(in + u'/' + name + QStringLiteral(".rtf"), rtf);
        files.insert(name, ExpectedText(rtf));
    };
    for (const QString& sample : test::SampleNames()) {
        const QString rtf = test::ReadSample(sample);
        const QString base = QFileInfo(sample).completeBaseName();
        add(QStringLiteral("sample-") + base, rtf);
        QTextDocument document;
        // Each sample is also read and written back by our writer, so both the original and our
        // rewrite go through LibreOffice.
        ReadRtf(rtf, document);
        add(QStringLiteral("written-sample-") + base, WriteRtf(document));
    }
    for (const test::NamedDocument& named : test::FormattedDocuments())
        add(QStringLiteral("written-") + named.name, WriteRtf(*named.make()));

    // One call for all files: LibreOffice is slow to start.
    QStringList arguments = {QStringLiteral("--headless"),
                             QStringLiteral("--norestore"),
                             QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                             QStringLiteral("--convert-to"),
                             QStringLiteral("txt:Text (encoded):UTF8"),
                             QStringLiteral("--outdir"),
                             out};
    for (const QString& name : files.keys())
        arguments += in + u'/' + name + QStringLiteral(".rtf");
    QProcess process;
    // Merged channels put stderr into the same log that is printed on failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(soffice, arguments);
    ASSERT_TRUE(process.waitForStarted(60000)) << process.errorString().toStdString();
    // Up to a minute to start and ten minutes for the whole conversion.
    ASSERT_TRUE(process.waitForFinished(10 * 60 * 1000)) << "soffice did not finish";
    const std::string log = process.readAll().toStdString();
    ASSERT_EQ(process.exitCode(), 0) << log;

    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        QFile converted(out + u'/' + it.key() + QStringLiteral(".txt"));
        // A missing .txt means LibreOffice did not convert that file; the log shows why.
        ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << "no conversion\n" << log;
        // Both sides are joined with newlines, so a mismatch prints as two whole texts.
        EXPECT_EQ(Normalised(QString::fromUtf8(converted.readAll()), it.value()).join(u'\n').toStdString(),
                  ExpectedNormalised(it.value()).join(u'\n').toStdString());
    }
}

} // namespace
} // namespace orlo
