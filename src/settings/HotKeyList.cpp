/*
 * Reads and writes the global hot keys in the "HotKeys" section of their own settings file, as a
 * Count entry plus Key<n> and Enabled<n> entries numbered from 0.
 */
#include "settings/HotKeyList.h"

#include "settings/CfgSet.h"

namespace orlo {
namespace {
constexpr const char* Section = "HotKeys";
}

std::vector<THotKey> THotKeyList::Defaults()
{
    return {{"Ctrl+Alt+S", true}, {"Ctrl+Alt+H", true}, {"Ctrl+Alt+A", true}};
}

std::vector<THotKey> THotKeyList::Load(const std::string& fileName)
{
    const TSettings file(fileName);
    std::int32_t count = 0;
    file.Read(Section, "Count", count, 0);
    std::vector<THotKey> keys;
    // Reading stops at 64 entries or at the first missing Key<n>. A Count larger than the keys
    // present gives only the keys present.
    for (std::int32_t i = 0; i < count && i < 64; ++i) {
        const std::string n = std::to_string(i);
        if (!file.HasKey(Section, "Key" + n))
            break;
        THotKey key;
        file.Read(Section, "Key" + n, key.Key, {});
        file.Read(Section, "Enabled" + n, key.Enabled, true);
        keys.push_back(key);
    }
    return keys;
}

bool THotKeyList::Save(const std::string& fileName, const std::vector<THotKey>& keys)
{
    // The file is loaded first, so any entries not written here are kept on save.
    TSettings file(fileName);
    file.Write(Section, "Count", static_cast<std::int32_t>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string n = std::to_string(i);
        file.Write(Section, "Key" + n, keys[i].Key);
        file.Write(Section, "Enabled" + n, keys[i].Enabled);
    }
    return file.Save();
}

} // namespace orlo
