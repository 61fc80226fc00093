/*
 * Tests the one-line text prompt: the title, label and starting text passed to its constructor, an
 * Ok button tied to a non-empty text, and the static Ask, which runs the prompt modally and
 * returns the text on Ok or nothing on cancel.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "widgets/dialogs/FrmInputText.h"

using namespace orlo;

TEST(InputText, showsQuestionLabelAndCurrentValue)
{
    TFrmInputText prompt("Enter filter preset name", "Name", "Urgent work");
    EXPECT_EQ(prompt.windowTitle(), "Enter filter preset name");
    EXPECT_EQ(prompt.FieldLabel()->text(), "Name");
    EXPECT_EQ(prompt.TextEdit()->text(), "Urgent work");
    EXPECT_EQ(prompt.TextEdit()->accessibleName(), "Name");
    EXPECT_TRUE(prompt.OkButton()->isEnabled());
}

TEST(InputText, okIsEnabledOnlyWhileTheTextIsNotEmpty)
{
    TFrmInputText prompt("Question", "Name:", "");
    prompt.show();
    EXPECT_FALSE(prompt.OkButton()->isEnabled());
    QTest::keyClicks(prompt.TextEdit(), "a");
    EXPECT_TRUE(prompt.OkButton()->isEnabled());
    QTest::keyClick(prompt.TextEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(prompt.OkButton()->isEnabled());
    // Enter on the empty text does not close the prompt.
    QTest::keyClick(prompt.TextEdit(), Qt::Key_Return);
    EXPECT_TRUE(prompt.isVisible());
    // Even a direct accept() call leaves the prompt open while the text is empty.
    prompt.accept();
    EXPECT_TRUE(prompt.isVisible());
}

TEST(InputText, askReturnsTheTextOnOkAndNothingOnCancel)
{
    // Ask blocks in its modal loop, so the answer is queued on a zero-delay timer that runs inside
    // that loop and finds the prompt as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* prompt = qobject_cast<TFrmInputText*>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        prompt->TextEdit()->setText("Layout A");
        prompt->OkButton()->click();
    });
    EXPECT_EQ(TFrmInputText::Ask("ColumnLayout0", "Name:", "ColumnLayout0"), std::optional<QString>("Layout A"));

    QTimer::singleShot(0, [] {
        auto* prompt = qobject_cast<TFrmInputText*>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        prompt->TextEdit()->setText("ignored");
        prompt->reject();
    });
    // Cancelling yields no value even though text was typed.
    EXPECT_EQ(TFrmInputText::Ask("Question", "Name:", "x"), std::nullopt);
}
