/*
 * Shared helpers for the rich-text tests: one offscreen QGuiApplication, paths to the repository's
 * sample RTF files, a lookup of the character format at a piece of text, and a fixed list of
 * documents built in code. EnsureGuiApplication must run before any QTextDocument is built, and
 * WithGuiApplication arranges this for fixtures. SampleNames and ReadSample both resolve through
 * SamplesDir, which is built on SourceDir. FormattedDocuments hands out factories rather than
 * documents, so each caller gets a fresh QTextDocument that it owns and can write out or change
 * without touching another test's copy.
 */
#include "RichTextTestSupport.h"

#include "richtext/RichTextFormat.h"
#include "richtext/RtfCharsets.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace orlo::test {

void EnsureGuiApplication()
{
    // Returns early when any Qt application object already exists, so a binary that made its own
    // is not given a second one.
    if (QGuiApplication::instance())
        return;
    // A QT_QPA_PLATFORM already set in the environment wins; the offscreen platform is chosen only
    // when it is unset, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QGuiApplication requires them to stay valid for its
    // lifetime; the application itself is a function-local static, built on the first call and
    // destroyed at program exit.
    static int argc = 1;
    static char name[] = "richtext_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

QString SourceDir()
{
    // The environment variable overrides the compiled-in ORLOTASK_SOURCE_DIR, so the tests can run
    // against another tree; an empty value counts as unset.
    const QString root = qEnvironmentVariable("ORLOTASK_TEST_SOURCE_DIR");
    return root.isEmpty() ? QStringLiteral(ORLOTASK_SOURCE_DIR) : root;
}

QString SamplesDir()
{
    return SourceDir() + QStringLiteral("/tests/richtext/samples");
}

QStringList SampleNames()
{
    // Only plain files matching *.rtf, sorted by name, so the order of cases and of derived file
    // names is stable; a missing folder gives an empty list.
    return QDir(SamplesDir()).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
}

QString ReadSample(const QString& name)
{
    // A file that cannot be opened fails the current test but still returns, and readAll then
    // gives an empty string.
    QFile file(SamplesDir() + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

QTextCharFormat FormatOf(const QTextDocument& document, const QString& needle)
{
    // find returns a null cursor when the text is absent; the EXPECT records the failure and the
    // early return gives a default, empty format.
    const QTextCursor found = document.find(needle);
    EXPECT_FALSE(found.isNull()) << "missing text: " << needle.toStdString();
    if (found.isNull())
        return {};
    // const_cast only because QTextCursor takes a non-const document; the cursor is moved but
    // nothing is edited.
    QTextCursor at(const_cast<QTextDocument*>(&document));
    // For a needle found at positions 6 to 10, the cursor goes to 7 and charFormat reports
    // position 6, the needle's first character.
    at.setPosition(found.selectionStart() + 1); // the format left of the cursor: the first character
    return at.charFormat();
}

namespace {

// A format carrying only a family and a point size; callers copy it and add the properties under
// test, so every run has an explicit font.
QTextCharFormat Chars(const QString& family, double points)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(points);
    return format;
}

std::unique_ptr<QTextDocument> StylesDocument()
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    QTextCharFormat plain = Chars(QStringLiteral("Arial"), 10);
    cursor.insertText(QStringLiteral("Plain "), plain);
    // Each style starts from a copy of plain so that it differs in one property only; all then
    // stacks every property on top of bold, with a colour.
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("bold "), bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("italic "), italic);
    QTextCharFormat underline = plain;
    underline.setFontUnderline(true);
    cursor.insertText(QStringLiteral("underline "), underline);
    QTextCharFormat strike = plain;
    strike.setFontStrikeOut(true);
    cursor.insertText(QStringLiteral("strike "), strike);
    QTextCharFormat all = bold;
    all.setFontItalic(true);
    all.setFontUnderline(true);
    all.setFontStrikeOut(true);
    all.setForeground(QColor(200, 10, 20));
    cursor.insertText(QStringLiteral("everything"), all);

    // insertBlock with no argument starts a paragraph that takes over the current block format.
    cursor.insertBlock();
    QTextCharFormat red = Chars(QStringLiteral("Times New Roman"), 14);
    red.setForeground(QColor(255, 0, 0));
    cursor.insertText(QStringLiteral("red "), red);
    QTextCharFormat blue = Chars(QStringLiteral("Courier New"), 8);
    blue.setForeground(QColor(0, 0, 255));
    blue.setBackground(QColor(255, 255, 0));
    cursor.insertText(QStringLiteral("blue on yellow "), blue);
    cursor.insertText(QStringLiteral("x\u00B2 "), plain);
    QTextCharFormat super = plain;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText(QStringLiteral("up"), super);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // insertBlock with a format sets it on the new paragraph, so each alignment applies to the
    // text inserted after it.
    cursor.insertBlock(centred);
    cursor.insertText(QStringLiteral("Centred"), plain);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    right.setRightMargin(24);
    cursor.insertBlock(right);
    cursor.insertText(QStringLiteral("Right"), plain);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    justified.setLeftMargin(48);
    // A negative text indent with a larger left margin gives a hanging indent: the first line
    // starts at 24, later lines at 48.
    justified.setTextIndent(-24);
    cursor.insertBlock(justified);
    cursor.insertText(QStringLiteral("Justified and indented"), plain);
    return document;
}

// A plain paragraph, a two-item bullet list, a plain paragraph, then a two-item decimal list, so a
// reader must start a second list after the gap.
std::unique_ptr<QTextDocument> ListsDocument()
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    const QTextCharFormat plain = Chars(QStringLiteral("Verdana"), 11);
    cursor.insertText(QStringLiteral("Before"), plain);
    cursor.insertBlock();
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    // createList makes the current block the list's first item; blocks added after it with plain
    // insertBlock stay in the list.
    cursor.createList(bullets);
    cursor.insertText(QStringLiteral("First bullet"), plain);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Second bullet"), plain);
    QTextBlockFormat normal;
    // Inserting a block with an empty format and setting it again puts Between outside the bullet
    // list.
    cursor.insertBlock(normal);
    cursor.setBlockFormat(normal);
    cursor.insertText(QStringLiteral("Between"), plain);
    cursor.insertBlock();
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    cursor.createList(numbers);
    cursor.insertText(QStringLiteral("One"), plain);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Two"), plain);
    return document;
}

// Every font size of the note toolbar, one run each, in a font of each toolbar character set.
std::unique_ptr<QTextDocument> ToolbarFontsDocument()
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    const QList<RtfCharset>& charsets = RtfToolbarCharsets();
    // Sizes 5 to 44 give 40 runs; size % charsets.size() cycles the character sets and size % 7
    // cycles seven family names, so neighbouring runs differ in all three.
    for (int size = 5; size <= 44; ++size) {
        QTextCharFormat format = Chars(QStringLiteral("Font %1").arg(size % 7), size);
        const RtfCharset& charset = charsets[size % charsets.size()];
        SetCharset(format, charset.value);
        // Each run's text names its size and character set, so a failure shows which run lost its
        // format.
        cursor.insertText(QStringLiteral("%1pt %2 ").arg(size).arg(charset.name), format);
    }
    return document;
}

std::unique_ptr<QTextDocument> ScriptsDocument()
{
    // Non-ASCII text, RTF's own special characters (braces, backslash, tab), a soft line break and
    // an empty paragraph, to test escaping and paragraph boundaries.
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    const QTextCharFormat plain = Chars(QStringLiteral("DejaVu Sans"), 12);
    cursor.insertText(QStringLiteral("Caf\u00e9 \u00c0 bient\u00f4t \u20ac"), plain);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 \u039a\u03b1\u03bb\u03b7"), plain);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("\u65e5\u672c\u8a9e \U0001F600 \uFFFD\u00A0nbsp"), plain);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Braces {} and \\ backslash;\ttab"), plain);
    // QChar::LineSeparator is a line break inside the same block, not a new paragraph.
    cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("after a line break"), plain);
    cursor.insertBlock();
    // Two insertBlock calls in a row leave one empty paragraph between the text runs.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("after an empty paragraph"), plain);
    return document;
}

} // namespace

const std::vector<NamedDocument>& FormattedDocuments()
{
    // Built once on the first call; each entry's make builds a new document every time it is
    // called.
    static const std::vector<NamedDocument> documents = {
        {QStringLiteral("styles"), StylesDocument},
        {QStringLiteral("lists"), ListsDocument},
        {QStringLiteral("toolbar-fonts"), ToolbarFontsDocument},
        {QStringLiteral("scripts"), ScriptsDocument},
    };
    return documents;
}

} // namespace orlo::test
