/*
 * Tests the password-check dialog against a scripted prompt double. A wrong entry must leave the
 * dialog open and rejected with exactly one "Invalid Password" information. The expected password
 * must close it as accepted. The field must be masked and keep only fifteen characters.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "TestDoubles.h"
#include "forms/options/FrmPasswordCheck.h"

using namespace orlo;
using namespace orlo::test;

TEST(PasswordCheck, okClosesOnlyOnTheExpectedPassword)
{
    TScriptedPrompt prompt;
    TFrmPasswordCheck dialog("secret", prompt);
    // Shown first, so that the later isVisible check proves a refused accept left the dialog open.
    dialog.show();
    QTest::keyClicks(dialog.PasswordEdit(), "wrong");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompt.Informations, std::vector<std::string>{"Invalid Password"});
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    dialog.PasswordEdit()->clear();
    QTest::keyClicks(dialog.PasswordEdit(), "SeCrEt"); // typed in any case, entered in lower case
    EXPECT_EQ(dialog.PasswordEdit()->text(), "secret");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Still one information, so the accepted attempt raised no further prompt.
    EXPECT_EQ(prompt.Informations.size(), 1u);
}

TEST(PasswordCheck, theFieldIsMaskedAndHoldsFifteenCharacters)
{
    TScriptedPrompt prompt;
    TFrmPasswordCheck dialog("x", prompt);
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    // Twenty-six letters are typed and only the first fifteen, "abcdefghijklmno", are kept.
    QTest::keyClicks(dialog.PasswordEdit(), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(dialog.PasswordEdit()->text(), "abcdefghijklmno");
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
