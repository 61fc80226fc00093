// The formatting of a rich-text box through its commands and toolbar boxes, on a box of its
// own (the task dialog's note page uses the controller the same way).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <memory>

#include "RichTextTestSupport.h"
#include "controllers/notes/RichEditController.h"
#include "forms/notepanel/RichEditToolbar.h"
#include "richtext/RichTextFormat.h"
#include "richtext/RtfCharsets.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "widgets/editors/ColorComboBox.h"

namespace orlo::test {
namespace {

using C = TRichEditCommand;

// A shown, active window holds a text box tied to the controller and the toolbar built from it.
// The four toolbar boxes are found by object name, so a renamed box would leave its pointer null.
class RichEditControllerTest : public ::testing::Test {
protected:
    RichEditControllerTest()
    {
        window.resize(600, 300);
        edit = new QTextEdit(&window);
        edit->setGeometry(0, 40, 600, 260);
        controller.SetRichEdit(edit);
        toolbar = CreateRichEditToolbar(controller, &window);
        fontName = toolbar->findChild<QComboBox*>("NoteFontName");
        charset = toolbar->findChild<QComboBox*>("NoteCharset");
        color = toolbar->findChild<TColorComboBox*>("NoteColor");
        fontSize = toolbar->findChild<QComboBox*>("NoteFontSize");
        window.show();
        window.activateWindow();
        // Key clicks and focus-dependent command states need the window to be active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    QAction* Action(C command) { return controller.GetAction(command); }
    // Selects all after loading, so commands act on the whole text and the boxes show its format.
    // A failed read ends the test here.
    void Load(const QString& rtf)
    {
        ASSERT_TRUE(ReadRtf(rtf, *edit->document()).ok);
        edit->selectAll();
    }
    // Chooses an entry of a box as the user does.
    static void Choose(QComboBox& box, const QString& text)
    {
        // findText gives -1 for an entry that is missing, which the ASSERT catches.
        // setCurrentIndex does not emit activated, so the user's pick is imitated by emitting it
        // by hand.
        const int index = box.findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box.setCurrentIndex(index);
        emit box.activated(index);
    }
    // Types any text, also beyond ASCII, as key presses carrying their text.
    void Type(const QString& text)
    {
        for (const QChar character : text) {
            // Press and release are sent per character, each carrying its text, so the box inserts
            // exactly that character.
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
    // A cursor reports the format of the character before it, so the cursor goes to position + 1.
    // For example, At(3) on "some words" gives the format of "e".
    QTextCharFormat At(int position)
    {
        QTextCursor cursor(edit->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    QWidget window;
    QTextEdit* edit;
    TRichEditController controller;
    QToolBar* toolbar;
    QComboBox* fontName;
    QComboBox* charset;
    TColorComboBox* color;
    QComboBox* fontSize;
};

TEST_F(RichEditControllerTest, boxesListTheSizesAndCharacterSets_andAreNamedForUsers)
{
    // The size box lists 40 entries, "5" to "44". The charset box mirrors the 18 entries of the
    // toolbar charset table in the same order.
    ASSERT_EQ(fontSize->count(), 40);
    EXPECT_EQ(fontSize->itemText(0), "5");
    EXPECT_EQ(fontSize->itemText(39), "44");
    ASSERT_EQ(charset->count(), 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(charset->itemText(i), RtfToolbarCharsets()[i].name);
    EXPECT_EQ(charset->itemText(0), "ANSI_CHARSET");
    EXPECT_EQ(charset->itemText(17), "OEM_CHARSET");
    EXPECT_EQ(fontName->accessibleName(), "Font");
    EXPECT_EQ(charset->accessibleName(), "Charset");
    EXPECT_EQ(color->accessibleName(), "Color");
    EXPECT_EQ(fontSize->accessibleName(), "Font Size");
}

TEST_F(RichEditControllerTest, styleCommands_toggleTheSelectionAndShowItsState)
{
    edit->setPlainText("some words");
    edit->selectAll();
    // Each case pairs a command with a check on the character format. The loop toggles the style
    // on and off, and the action's checked state must follow each time.
    struct Case {
        C Command;
        std::function<bool(const QTextCharFormat&)> Has;
    } cases[] = {
        {C::Bold, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
        {C::Italic, [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {C::Underline, [](const QTextCharFormat& f) { return f.fontUnderline(); }},
    };
    for (const Case& c : cases) {
        // On failure the trace shows the command's number.
        SCOPED_TRACE(static_cast<int>(c.Command));
        EXPECT_FALSE(Action(c.Command)->isChecked());
        Action(c.Command)->trigger();
        EXPECT_TRUE(c.Has(At(3)));
        EXPECT_TRUE(Action(c.Command)->isChecked());
        Action(c.Command)->trigger();
        EXPECT_FALSE(c.Has(At(3)));
        EXPECT_FALSE(Action(c.Command)->isChecked());
    }
}

TEST_F(RichEditControllerTest, alignmentAndBullets_actOnTheSelectedParagraphs)
{
    edit->setPlainText("one\ntwo\nthree");
    QTextCursor cursor(edit->document());
    cursor.setPosition(1);
    // Positions 1 to 5 run from inside "one" into "two", so the first two paragraphs are selected
    // and "three" is not.
    cursor.setPosition(5, QTextCursor::KeepAnchor); // "one" and "two"
    edit->setTextCursor(cursor);

    EXPECT_TRUE(Action(C::AlignLeft)->isChecked());
    Action(C::AlignCenter)->trigger();
    EXPECT_TRUE(Action(C::AlignCenter)->isChecked());
    EXPECT_FALSE(Action(C::AlignLeft)->isChecked());
    EXPECT_EQ(edit->document()->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    Action(C::AlignRight)->trigger();
    EXPECT_TRUE(Action(C::AlignRight)->isChecked());
    // The third paragraph lies outside the selection and does not become right-aligned.
    EXPECT_NE(edit->document()->findBlockByNumber(2).blockFormat().alignment() & Qt::AlignRight, Qt::AlignRight);

    Action(C::Bullets)->trigger();
    EXPECT_TRUE(Action(C::Bullets)->isChecked());
    // Bullets make a list of the selected paragraphs only, and a second trigger removes it.
    EXPECT_NE(edit->document()->findBlockByNumber(0).textList(), nullptr);
    EXPECT_NE(edit->document()->findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(edit->document()->findBlockByNumber(2).textList(), nullptr);
    Action(C::Bullets)->trigger();
    EXPECT_FALSE(Action(C::Bullets)->isChecked());
    EXPECT_EQ(edit->document()->findBlockByNumber(0).textList(), nullptr);
    EXPECT_EQ(edit->document()->findBlockByNumber(1).textList(), nullptr);
}

TEST_F(RichEditControllerTest, fontSizeDown_stopsAtOne_andUpHasNoLimitBeyondTheBox)
{
    Load(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs6 small\par})"); // 3 pt
    // Sizes drop one point per step and stop at 1: 3 → 2 → 1 → 1.
    Action(C::FontSizeDown)->trigger();
    EXPECT_EQ(At(1).fontPointSize(), 2);
    Action(C::FontSizeDown)->trigger();
    EXPECT_EQ(At(1).fontPointSize(), 1);
    Action(C::FontSizeDown)->trigger();
    EXPECT_EQ(At(1).fontPointSize(), 1);

    // \fs counts half points, so \fs88 is 44 pt, the last entry in the box. Size up then goes to
    // 45, past the list.
    Load(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs88 large\par})"); // 44 pt
    EXPECT_EQ(fontSize->currentText(), "44");
    Action(C::FontSizeUp)->trigger();
    EXPECT_EQ(At(1).fontPointSize(), 45);
    EXPECT_EQ(fontSize->currentText(), "44"); // 45 is not listed: the box keeps its entry

    // Choosing a listed size applies it to the selection.
    Choose(*fontSize, "12");
    EXPECT_EQ(At(1).fontPointSize(), 12);
}

TEST_F(RichEditControllerTest, msSansSerif_isShownAsMicrosoftSansSerif)
{
    // For this stored font the font box shows a different family name, while the document keeps
    // the stored name.
    Load(R"({\rtf1\ansi{\fonttbl{\f0\fswiss\fcharset0 MS Sans Serif;}}\f0\fs16 old dialog font\par})");
    EXPECT_EQ(fontName->currentText(), "Microsoft Sans Serif");
    // The note itself keeps its font.
    EXPECT_EQ(At(1).fontFamilies().toStringList().value(0), "MS Sans Serif");
}

TEST_F(RichEditControllerTest, fontAndColourBoxes_followAndSetTheSelection)
{
    // Color table entry 1 is red and \cf1 uses it, so the colour box shows red.
    Load(R"({\rtf1\ansi{\fonttbl{\f0 Courier New;}}{\colortbl;\red255\green0\blue0;}\f0\cf1 red text\par})");
    EXPECT_EQ(color->color(), QColor(255, 0, 0));
    fontName->setCurrentText("Arial");
    // setCurrentText alone does not apply a font. Emitting activated applies it, as a user's
    // choice would.
    emit fontName->activated(fontName->currentIndex());
    EXPECT_EQ(At(1).fontFamilies().toStringList().value(0), "Arial");
    Choose(*color, "Blue");
    EXPECT_EQ(At(1).foreground().color(), QColor(0, 0, 255));
}

TEST_F(RichEditControllerTest, f5_insertsDateAndTimeThroughTheClipboard_shiftF5DoesNot)
{
    const QDateTime moment(QDate(2026, 3, 14), QTime(9, 26, 53));
    // Now is fixed so the inserted text is known. DateTimeText uses the locale's short date and
    // includes the minutes.
    controller.Now = [moment] { return moment; };
    const QString expected = TRichEditController::DateTimeText(moment);
    EXPECT_TRUE(expected.contains(QLocale().toString(moment.date(), QLocale::ShortFormat)));
    EXPECT_TRUE(expected.contains("26"));

    edit->setPlainText("Call: ");
    edit->moveCursor(QTextCursor::End);
    // F5 inserts the text by way of the clipboard, so the clipboard still holds it afterwards.
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(edit->toPlainText(), "Call: " + expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    QGuiApplication::clipboard()->setText("kept");
    // Shift+F5 neither inserts text nor touches the clipboard.
    QTest::keyClick(edit, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(edit->toPlainText(), "Call: " + expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(RichEditControllerTest, characterSetBox_changesTheEncodingOfNewlyTypedText_andTheRtfReadsBackAlike)
{
    edit->setPlainText("Latin ");
    edit->moveCursor(QTextCursor::End);
    // The charset picked at the end of the text applies to what is typed next, while earlier text
    // keeps its own. The RUSSIAN_CHARSET entry carries the number 204.
    Choose(*charset, "RUSSIAN_CHARSET");
    Type(QString::fromUtf8("Привет"));
    // Position 7 falls inside the typed word, and position 1 inside "Latin".
    EXPECT_EQ(CharsetOf(At(7)), 204);
    EXPECT_NE(CharsetOf(At(1)), 204);
    edit->moveCursor(QTextCursor::End);
    // With the cursor at the end of the text, the box shows the charset of the text just before
    // it.
    EXPECT_EQ(charset->currentText(), "RUSSIAN_CHARSET");

    // The written RTF declares charset 204 and reads back to the same text and charset. Writing
    // the read document again gives identical RTF.
    const QString rtf = WriteRtf(*edit->document());
    EXPECT_TRUE(rtf.contains("\\fcharset204"));
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(rtf, back).ok);
    EXPECT_EQ(back.toPlainText(), QString::fromUtf8("Latin Привет"));
    EXPECT_EQ(CharsetOf(FormatOf(back, QString::fromUtf8("Привет"))), 204);
    EXPECT_EQ(WriteRtf(back), rtf);
}

TEST_F(RichEditControllerTest, commandsAndBoxes_areDisabledWithoutAUsableBox)
{
    // With an enabled box, the commands and the boxes are on.
    controller.UpdateActions();
    EXPECT_TRUE(Action(C::Bold)->isEnabled());
    EXPECT_TRUE(fontSize->isEnabled());
    edit->setEnabled(false);
    controller.UpdateActions();
    EXPECT_FALSE(Action(C::Bold)->isEnabled());
    EXPECT_FALSE(fontName->isEnabled());
    edit->setEnabled(true);
    // Deleting the box must clear the controller's pointer to it. A command triggered afterwards
    // has no box to act on.
    delete edit;
    controller.UpdateActions();
    EXPECT_EQ(controller.GetRichEdit(), nullptr);
    EXPECT_FALSE(Action(C::Italic)->isEnabled());
    Action(C::Italic)->trigger(); // nothing to format: nothing happens
}

} // namespace
} // namespace orlo::test
