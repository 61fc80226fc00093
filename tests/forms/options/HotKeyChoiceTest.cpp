/*
 * Tests the fixed hot-key name list and the conversion, both ways, between a stored text such as
 * "Shift+F5" and the options page's choice of modifier flags and key number. The key number is one
 * above the list index, and 0 means no key.
 */
#include <gtest/gtest.h>

#include "forms/options/HotKeyChoice.h"

using namespace orlo;

TEST(HotKeyChoice, theListHasTheHundredAndTwoKeysInOrder)
{
    const QStringList& names = HotKeyNames();
    ASSERT_EQ(names.size(), 102);
    EXPECT_EQ(names.front(), "Cancel");
    EXPECT_EQ(names.at(23), "0");
    EXPECT_EQ(names.at(33), "A");
    EXPECT_EQ(names.at(59), "Numpad0");
    EXPECT_EQ(names.at(75), "F1");
    EXPECT_EQ(names.back(), "Apps");
}

TEST(HotKeyChoice, storedTextAndThePageChoiceConvertBothWays)
{
    using C = THotKeyChoice;
    struct TCase {
        const char* Text;
        THotKeyChoice Choice;
    };
    // Worked keys: "A" sits at index 33, so key 34 is A and S is 34 + 18. "F1" sits at index 75,
    // so key 76 is F1 and F5 is 76 + 4. "Numpad0" at 59 makes 60 + 5 the fifth numpad digit.
    // "Meta" reads as the Win flag. "Menu" reads as key 102, the last entry, "Apps".
    const TCase cases[] = {
        {"Ctrl+Alt+S", {C::Ctrl | C::Alt, 34 + ('S' - 'A')}},
        {"Shift+F5", {C::Shift, 76 + 4}},
        {"Meta+Ctrl+PgUp", {C::Ctrl | C::Win, 10}},
        {"Alt+Num+5", {C::Alt, 60 + 5}},
        {"Ctrl+Num+*", {C::Ctrl, 70}},
        {"Menu", {0, 102}},
    };
    // Each case also goes from choice to text and back, so the written text must parse to the same
    // choice.
    for (const TCase& c : cases) {
        EXPECT_EQ(HotKeyChoiceFromText(c.Text), c.Choice) << c.Text;
        EXPECT_EQ(HotKeyChoiceFromText(HotKeyTextFromChoice(c.Choice)), c.Choice) << c.Text;
    }
    // Key 0 writes empty text whatever the modifiers, and empty text reads as the empty choice. A
    // key name that is not in the list reads as key 0.
    EXPECT_EQ(HotKeyTextFromChoice({C::Ctrl | C::Alt, 0}), "");
    EXPECT_EQ(HotKeyChoiceFromText(""), THotKeyChoice{});
    EXPECT_EQ(HotKeyChoiceFromText("Ctrl+Volume Up").Key, 0); // no such entry in the list
}
