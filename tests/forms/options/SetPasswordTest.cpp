/*
 * Tests the set-password dialog against a scripted prompt double. Typing in any case must give
 * lower case in both masked fields, which hold fifteen characters. ActionOk must accept and expose
 * the password when the two entries match. An empty or mismatched pair must keep the dialog open,
 * raise one "Invalid Password" information and send focus back to the password field.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "TestDoubles.h"
#include "forms/options/FrmSetPassword.h"

using namespace orlo;
using namespace orlo::test;

TEST(SetPassword, upperCaseTypingGivesLowerCaseInBothFields)
{
    TScriptedPrompt prompt;
    TFrmSetPassword dialog(prompt);
    QTest::keyClicks(dialog.PasswordEdit(), "SeCret");
    QTest::keyClicks(dialog.ConfirmEdit(), "SECRET");
    EXPECT_EQ(dialog.PasswordEdit()->text(), "secret");
    EXPECT_EQ(dialog.ConfirmEdit()->text(), "secret");
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.PasswordEdit()->maxLength(), 15);
    dialog.ActionOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Password(), "secret");
    // A matching pair records no message on the prompt.
    EXPECT_TRUE(prompt.Messages.empty());
}

TEST(SetPassword, anEmptyOrMismatchedPasswordKeepsTheDialogOpen)
{
    struct TCase {
        const char* First;
        const char* Second;
    };
    // Three failing pairs: both empty, two different words, and a password with an empty
    // confirmation. Each pair gets a fresh prompt and dialog, so no information carries over
    // between cases.
    for (const TCase c : {TCase{"", ""}, TCase{"one", "two"}, TCase{"one", ""}}) {
        TScriptedPrompt prompt;
        TFrmSetPassword dialog(prompt);
        dialog.show();
        dialog.PasswordEdit()->setText(c.First);
        dialog.ConfirmEdit()->setText(c.Second);
        // Focus is put on the confirmation first, so the focusWidget check shows that ActionOk
        // moved it back to the password field.
        dialog.ConfirmEdit()->setFocus();
        dialog.ActionOk();
        EXPECT_TRUE(dialog.isVisible()) << c.First << "/" << c.Second;
        EXPECT_EQ(prompt.Informations, std::vector<std::string>{"Invalid Password"});
        EXPECT_EQ(dialog.focusWidget(), dialog.PasswordEdit());
    }
}
