/*
 * Converts between hot-key text in QKeySequence portable form and a choice made of a key number
 * and four modifier bits. One key list is built once in a fixed order; HotKeyNames gives its names
 * for a combo box in that order, so list position i is Key value i + 1. HotKeyChoiceFromText
 * parses text into such a choice, and HotKeyTextFromChoice writes a choice back to text that
 * parses the same way.
 */
#include "forms/options/HotKeyChoice.h"

#include <QKeySequence>

#include <array>
#include <vector>

namespace orlo {
namespace {

// One entry of the key list: the shown name, the Qt key, and whether the keypad modifier belongs
// to it.
struct TKeyName {
    const char* Name;
    Qt::Key Key;
    bool Keypad;
};

// The key list in its order; the keypad keys are the ordinary keys with the keypad modifier.
std::vector<TKeyName> BuildKeys()
{
    // The entry order fixes each key's number for HotKeyNames and both conversions, so inserting
    // or reordering entries changes which key a number means.
    std::vector<TKeyName> keys = {
        {"Cancel", Qt::Key_Cancel, false},    {"Back", Qt::Key_Backspace, false}, {"Tab", Qt::Key_Tab, false},
        {"Clear", Qt::Key_Clear, false},      {"Return", Qt::Key_Return, false},  {"Pause", Qt::Key_Pause, false},
        {"Capital", Qt::Key_CapsLock, false}, {"Escape", Qt::Key_Escape, false},  {"Space", Qt::Key_Space, false},
        {"Prior", Qt::Key_PageUp, false},     {"Next", Qt::Key_PageDown, false},  {"End", Qt::Key_End, false},
        {"Home", Qt::Key_Home, false},        {"Left", Qt::Key_Left, false},      {"Up", Qt::Key_Up, false},
        {"Right", Qt::Key_Right, false},      {"Down", Qt::Key_Down, false},      {"Select", Qt::Key_Select, false},
        {"Execute", Qt::Key_Execute, false},  {"Snapshot", Qt::Key_Print, false}, {"Insert", Qt::Key_Insert, false},
        {"Delete", Qt::Key_Delete, false},    {"Help", Qt::Key_Help, false},
    };
    static constexpr std::array<const char*, 10> Digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 10; ++i)
        keys.push_back({Digits.at(std::size_t(i)), Qt::Key(Qt::Key_0 + i), false});
    static constexpr std::array<const char*, 26> Letters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                            "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                            "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i)
        keys.push_back({Letters.at(std::size_t(i)), Qt::Key(Qt::Key_A + i), false});
    static constexpr std::array<const char*, 10> Numpad = {"Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4",
                                                           "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9"};
    for (int i = 0; i < 10; ++i)
        keys.push_back({Numpad.at(std::size_t(i)), Qt::Key(Qt::Key_0 + i), true});
    keys.insert(keys.end(), {{"Multiply", Qt::Key_Asterisk, true},
                             {"Add", Qt::Key_Plus, true},
                             {"Separator", Qt::Key_Comma, true},
                             {"Subtract", Qt::Key_Minus, true},
                             {"Decimal", Qt::Key_Period, true},
                             {"Divide", Qt::Key_Slash, true}});
    static constexpr std::array<const char*, 24> Functions = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                                              "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                                              "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
    // The function keys are consecutive too; i = 11 gives Key_F12 for "F12".
    for (int i = 0; i < 24; ++i)
        keys.push_back({Functions.at(std::size_t(i)), Qt::Key(Qt::Key_F1 + i), false});
    keys.insert(
        keys.end(),
        {{"Numlock", Qt::Key_NumLock, false}, {"Scroll", Qt::Key_ScrollLock, false}, {"Apps", Qt::Key_Menu, false}});
    return keys;
}

const std::vector<TKeyName>& Keys()
{
    // Built on the first call only; a function-local static is initialised once even with
    // concurrent callers.
    static const std::vector<TKeyName> keys = BuildKeys();
    return keys;
}

} // namespace

const QStringList& HotKeyNames()
{
    // Built once from Keys(), in the same order, so a combo-box index plus one is the choice's
    // Key.
    static const QStringList names = [] {
        QStringList list;
        for (const TKeyName& key : Keys())
            list << key.Name;
        return list;
    }();
    return names;
}

THotKeyChoice HotKeyChoiceFromText(const std::string& text)
{
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(text), QKeySequence::PortableText);
    // Text that yields no key sequence gives a default-constructed choice.
    if (sequence.isEmpty())
        return {};
    // Only the first key combination is used; any further combinations in the sequence are
    // ignored.
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    THotKeyChoice choice;
    if (modifiers & Qt::ShiftModifier)
        choice.Modifiers |= THotKeyChoice::Shift;
    if (modifiers & Qt::ControlModifier)
        choice.Modifiers |= THotKeyChoice::Ctrl;
    if (modifiers & Qt::AltModifier)
        choice.Modifiers |= THotKeyChoice::Alt;
    if (modifiers & Qt::MetaModifier)
        choice.Modifiers |= THotKeyChoice::Win;
    // The keypad modifier is not one of the four choice bits; it only picks between an ordinary
    // entry and a keypad entry.
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    const auto& keys = Keys();
    // Linear search for the first entry with the same key and keypad flag. For example,
    // "Ctrl+Shift+F12" sets Ctrl and Shift; F1 is at position 75 after 23 plain keys, 10 digits,
    // 26 letters, 10 numpad digits and 6 keypad operators, so F12 is at 86 and Key is 87. An
    // unlisted key leaves Key at its default while keeping the modifiers.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].Key == combination.key() && keys[i].Keypad == keypad) {
            choice.Key = int(i) + 1;
            break;
        }
    }
    return choice;
}

std::string HotKeyTextFromChoice(const THotKeyChoice& choice)
{
    const auto& keys = Keys();
    // A Key of 0 or past the list gives empty text, whatever the modifiers.
    if (choice.Key < 1 || choice.Key > int(keys.size()))
        return {};
    const TKeyName& key = keys.at(std::size_t(choice.Key - 1));
    Qt::KeyboardModifiers modifiers;
    if (choice.Modifiers & THotKeyChoice::Shift)
        modifiers |= Qt::ShiftModifier;
    if (choice.Modifiers & THotKeyChoice::Ctrl)
        modifiers |= Qt::ControlModifier;
    if (choice.Modifiers & THotKeyChoice::Alt)
        modifiers |= Qt::AltModifier;
    if (choice.Modifiers & THotKeyChoice::Win)
        modifiers |= Qt::MetaModifier;
    // Keypad entries add the keypad modifier, so their text parses back to the Numpad entry and
    // not to the ordinary key.
    if (key.Keypad)
        modifiers |= Qt::KeypadModifier;
    // Portable text is written, the same format HotKeyChoiceFromText reads, so a choice survives
    // the round trip.
    return QKeySequence(QKeyCombination(modifiers, key.Key)).toString(QKeySequence::PortableText).toStdString();
}

} // namespace orlo
