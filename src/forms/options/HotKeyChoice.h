#pragma once

#include <QStringList>

#include <string>

namespace orlo {

// A global hot key as the "Global Hotkeys" page shows it: modifier bits and a position in the
// key list. The hot-key file keeps the same key as Qt's portable key text ("Ctrl+Alt+S").
struct THotKeyChoice {
    static constexpr int Shift = 1;
    static constexpr int Ctrl = 2;
    static constexpr int Alt = 4;
    static constexpr int Win = 8;

    int Modifiers = 0;
    int Key = 0; // 1 to 102 in the order of HotKeyNames(); 0 means no key
    friend bool operator==(const THotKeyChoice&, const THotKeyChoice&) = default;
};

// The 102 key names of the page's key list, from "Cancel" to "Apps".
const QStringList& HotKeyNames();

// The page's choice of a stored key text; no key for text naming a key the list lacks.
THotKeyChoice HotKeyChoiceFromText(const std::string& text);
// The stored key text of a choice; empty without a key.
std::string HotKeyTextFromChoice(const THotKeyChoice& choice);

} // namespace orlo
