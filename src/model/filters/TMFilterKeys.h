#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace orlo {

// The keys of the filterable task fields: the names of filter conditions in memory and in the
// file. The misspelt "FDateCompletted" is the stored key and stays as it is.
namespace FilterKey {
inline constexpr const char* Done = "FDone";
inline constexpr const char* Status = "FStatus";
inline constexpr const char* Priority = "FPriority";
inline constexpr const char* Assignment = "FAssignment";
inline constexpr const char* TaskName = "FTaskName";
inline constexpr const char* DueDate = "FDueDate";
inline constexpr const char* DateCreated = "FDateCreated";
inline constexpr const char* DateModified = "FDateModified";
inline constexpr const char* DateOpened = "FDateOpened";
inline constexpr const char* DateCompleted = "FDateCompletted";
inline constexpr const char* Category = "FCategory";
} // namespace FilterKey

// Field keys and filter texts compare with the letters a-z taken as A-Z; other characters,
// accented letters included, compare as they are.
inline char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return UpperAscii(c); });
    return text;
}

inline bool SameKey(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

// Whether `text` holds `part`, compared as above; no copies, as a filter runs it for every task.
inline bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char x, char y) { return UpperAscii(x) == UpperAscii(y); }) != text.end() ||
           part.empty();
}

} // namespace orlo
