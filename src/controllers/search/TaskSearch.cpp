#include "controllers/search/TaskSearch.h"

#include <algorithm>

namespace orlo {
namespace {

constexpr char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

} // namespace

bool ContainsIgnoringAsciiCase(std::string_view where, std::string_view text)
{
    if (text.empty())
        return true;
    if (text.size() > where.size())
        return false;
    // Scans for the first byte, either case, before comparing the rest: names and notes are
    // searched one after the other for every task, so this loop is the whole cost of a search.
    const char first = UpperAscii(text.front());
    const char firstLower = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
    const std::string_view rest = text.substr(1);
    const std::size_t last = where.size() - text.size();
    for (std::size_t i = 0; i <= last; ++i) {
        const char c = where[i];
        if ((c == first || c == firstLower) && EqualIgnoringAsciiCase(where.substr(i + 1, rest.size()), rest))
            return true;
    }
    return false;
}

std::vector<std::string> AddRecentSearchText(std::vector<std::string> recent, const std::string& text,
                                             std::size_t limit)
{
    if (text.empty())
        return recent;
    const bool listed = std::any_of(recent.begin(), recent.end(),
                                    [&text](const std::string& entry) { return EqualIgnoringAsciiCase(entry, text); });
    if (!listed)
        recent.insert(recent.begin(), text);
    if (recent.size() > limit)
        recent.resize(limit);
    return recent;
}

} // namespace orlo
