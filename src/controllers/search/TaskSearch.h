#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orlo {

// What the user searches for: the text, where to look and whether notes count.
struct TFindTaskParam {
    enum TScope : std::int32_t { AllTasks = 0, DoneTasks = 1, UndoneTasks = 2, FilteredTasks = 3 };

    std::string Text;
    std::int32_t Scope = AllTasks;
    bool InNote = true;
};

// Whether `text` occurs in `where`, the letters a to z matching their capitals; every other
// byte (accented letters too) matches only itself. An empty text occurs everywhere.
bool ContainsIgnoringAsciiCase(std::string_view where, std::string_view text);

// The recent search texts after `text` was searched: new texts go to the top, a text already
// listed (in any case) stays where it is, and the list keeps the `limit` newest.
std::vector<std::string> AddRecentSearchText(std::vector<std::string> recent, const std::string& text,
                                             std::size_t limit = 10);

} // namespace orlo
