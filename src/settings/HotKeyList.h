#pragma once

#include <string>
#include <vector>

namespace orlo {

// One global hot key: a key sequence in portable text form ("Ctrl+Alt+S") and whether it is
// registered.
struct THotKey {
    std::string Key;
    bool Enabled = true;
    friend bool operator==(const THotKey&, const THotKey&) = default;
};

// The program's global hot keys, bound by position: restore, minimise, new task.
class THotKeyList {
public:
    static constexpr std::size_t Count = 3;
    static std::vector<THotKey> Defaults();

    // Reads the hot-key settings file; returns the entries found there (possibly fewer than
    // three, or none when the file is missing).
    static std::vector<THotKey> Load(const std::string& fileName);
    static bool Save(const std::string& fileName, const std::vector<THotKey>& keys);
};

} // namespace orlo
