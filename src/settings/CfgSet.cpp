/*
 * Keeps an INI file in memory as an ordered list of sections, each holding an ordered list of
 * key/value pairs, so ToText writes entries back in the order they were read or first written. The
 * constructor reads the file and Parse fills sections_. The Read overloads look values up through
 * Find and convert them with ParseNumber. The Write overloads go through SectionFor and format
 * numbers with FormatNumber, and Save writes ToText's result in one atomic step. Names are
 * compared with EqualNoCase throughout, so "[options]" and "[Options]" share one section.
 */
#include "settings/CfgSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>

#include "model/core/TMDateTime.h"
#include "storage/AtomicFile.h"

namespace orlo {
namespace {

// Compares character by character through std::tolower. The cast to unsigned char keeps bytes
// above 127 from reaching tolower as negative values, which is undefined. Texts of different
// lengths fail at once.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips blanks, tabs and line ends from both ends; a text made only of these gives an empty
// string.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Parses a decimal integer or a "."-point floating value, ignoring surrounding blanks and one
// leading "+", which from_chars does not accept. Any other input gives 0: " +42 " reads 42, while
// "42x", "" and an out-of-range "99999999999" for int32 all read 0.
template <class T>
T ParseNumber(const std::string& stored)
{
    const std::string text = Trim(stored);
    T value{};
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (!text.empty() && *begin == '+')
        ++begin;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr != end || text.empty())
        return T{};
    // from_chars accepts "inf" and "nan" for floating types, so these are turned into 0 as well.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value))
            return T{};
    return value;
}

// to_chars writes the shortest text that reads back to the same value, so a double round-trips
// through the file; "0" is returned if the buffer is too small.
template <class T>
std::string FormatNumber(T value)
{
    char buffer[64];
    const auto [ptr, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

} // namespace

TSettings::TSettings(std::string fileName) : fileName_(std::move(fileName))
{
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(SystemFileSystem(), fileName_);
        Parse(std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception&) {
        // A missing or unreadable file gives every default.
    }
}

void TSettings::Parse(const std::string& text)
{
    TSection* current = nullptr;
    std::size_t start = 0;
    // The condition uses "<=" so that a last line without "\n" is still read. After a final "\n"
    // the loop takes one extra, empty line, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::string line = Trim(raw);
        start = end + 1;
        // After trimming, blank lines and lines starting with ";" or "#" are comments.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        // The header test uses the trimmed line, so "  [Options]  " names section "Options". A
        // repeated header, in any case, continues the earlier section through SectionFor.
        if (line.front() == '[' && line.back() == ']') {
            current = &SectionFor(line.substr(1, line.size() - 2));
            continue;
        }
        // The "=" is searched in the untrimmed line. Lines before the first header, or lines
        // without "=", are dropped.
        const auto equals = raw.find('=');
        if (!current || equals == std::string::npos)
            continue;
        // Values are kept exactly, blanks included, so that texts read back as written.
        const std::string key = Trim(raw.substr(0, equals));
        const std::string value = raw.substr(equals + 1);
        // When a key appears twice in a section, the first value is kept and later ones are
        // ignored.
        auto it = std::find_if(current->Entries.begin(), current->Entries.end(),
                               [&](const auto& entry) { return EqualNoCase(entry.first, key); });
        if (it == current->Entries.end())
            current->Entries.emplace_back(key, value);
    }
}

// Returns the section with that name regardless of case, appending an empty one when none exists.
// Because sections_ is a vector, the returned reference may be invalidated by the next append.
TSettings::TSection& TSettings::SectionFor(const std::string& section)
{
    for (TSection& s : sections_)
        if (EqualNoCase(s.Name, section))
            return s;
    sections_.push_back({section, {}});
    return sections_.back();
}

// Returns a pointer to the stored value, or null when the section or key is missing. A later
// Write, EraseKey or new section may invalidate the pointer.
const std::string* TSettings::Find(const std::string& section, const std::string& key) const
{
    for (const TSection& s : sections_) {
        if (!EqualNoCase(s.Name, section))
            continue;
        for (const auto& [k, v] : s.Entries)
            if (EqualNoCase(k, key))
                return &v;
    }
    return nullptr;
}

bool TSettings::HasKey(const std::string& section, const std::string& key) const
{
    return Find(section, key) != nullptr;
}

// Removes every entry in the matching section whose key matches regardless of case, and does
// nothing when either is missing. An emptied section is still written by ToText as a bare header.
void TSettings::EraseKey(const std::string& section, const std::string& key)
{
    for (TSection& s : sections_)
        if (EqualNoCase(s.Name, section))
            std::erase_if(s.Entries, [&](const auto& entry) { return EqualNoCase(entry.first, key); });
}

void TSettings::Read(const std::string& section, const std::string& key, std::string& value,
                     const std::string& def) const
{
    const std::string* stored = Find(section, key);
    value = stored ? *stored : def;
}

void TSettings::Read(const std::string& section, const std::string& key, std::int32_t& value, std::int32_t def) const
{
    const std::string* stored = Find(section, key);
    value = stored ? ParseNumber<std::int32_t>(*stored) : def;
}

void TSettings::Read(const std::string& section, const std::string& key, std::int64_t& value, std::int64_t def) const
{
    const std::string* stored = Find(section, key);
    value = stored ? ParseNumber<std::int64_t>(*stored) : def;
}

void TSettings::Read(const std::string& section, const std::string& key, double& value, double def) const
{
    const std::string* stored = Find(section, key);
    value = stored ? ParseNumber<double>(*stored) : def;
}

void TSettings::Read(const std::string& section, const std::string& key, bool& value, bool def) const
{
    const std::string* stored = Find(section, key);
    // Only the exact text "Y" is true; "y", "1" or "true" all read as false.
    value = stored ? *stored == "Y" : def;
}

void TSettings::ReadDate(const std::string& section, const std::string& key, TDateTime& value, TDateTime def) const
{
    const std::string* stored = Find(section, key);
    if (!stored) {
        value = def;
        return;
    }
    // A zero, negative or unreadable day number gives the date value 0, not the default; the
    // default applies only when the key is missing.
    const std::int32_t day = ParseNumber<std::int32_t>(*stored);
    value = day > 0 ? TimeStampDayToDate(day) : 0;
}

void TSettings::Write(const std::string& section, const std::string& key, const std::string& value)
{
    // A line break would end the value early and turn the rest into a key of its own.
    std::string clean = value;
    std::replace_if(
        clean.begin(), clean.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    TSection& s = SectionFor(section);
    // An existing key keeps its position and original spelling and only its value changes. New
    // keys go to the end of the section.
    for (auto& [k, v] : s.Entries)
        if (EqualNoCase(k, key)) {
            v = clean;
            return;
        }
    s.Entries.emplace_back(key, clean);
}

// Without this overload a string literal would convert to bool, a standard conversion preferred
// over the user-defined one to std::string, and would be written as "Y".
void TSettings::Write(const std::string& section, const std::string& key, const char* value)
{
    Write(section, key, std::string(value));
}

void TSettings::Write(const std::string& section, const std::string& key, std::int32_t value)
{
    Write(section, key, FormatNumber(value));
}

void TSettings::Write(const std::string& section, const std::string& key, std::int64_t value)
{
    Write(section, key, FormatNumber(value));
}

void TSettings::Write(const std::string& section, const std::string& key, double value)
{
    Write(section, key, FormatNumber(value));
}

void TSettings::Write(const std::string& section, const std::string& key, bool value)
{
    Write(section, key, std::string(value ? "Y" : "N"));
}

void TSettings::WriteDate(const std::string& section, const std::string& key, TDateTime value)
{
    // Stored as an int32 day number, the form ReadDate parses back.
    Write(section, key, static_cast<std::int32_t>(DateToTimeStampDay(value)));
}

std::string TSettings::ToText() const
{
    std::string text;
    // Sections are separated by one blank line and are written even when empty. Every line ends
    // with "\n" only.
    for (const TSection& s : sections_) {
        if (!text.empty())
            text += '\n';
        text += '[' + s.Name + "]\n";
        for (const auto& [k, v] : s.Entries)
            text += k + '=' + v + '\n';
    }
    return text;
}

bool TSettings::Save() const
{
    const std::string text = ToText();
    try {
        // The parent folder is created first when the name has one. Any std::exception from
        // creating it or from writing makes Save return false.
        const std::filesystem::path folder = std::filesystem::path(fileName_).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        WriteFileAtomically(SystemFileSystem(), fileName_, std::vector<std::uint8_t>(text.begin(), text.end()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string JoinCommaText(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ',';
        const std::string& item = items[i];
        // Empty items are quoted too, so that SplitCommaText gives them back. For example, {"a",
        // "", "b c", "x\"y"} becomes a,"","b c","x""y".
        const bool quote = item.empty() || item.find_first_of(" ,\"") != std::string::npos;
        if (!quote) {
            text += item;
            continue;
        }
        text += '"';
        for (const char c : item) {
            if (c == '"')
                text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

// Splits at commas, and also at blanks outside quotes. For example, `a, "x""y"z,` gives {"a",
// "x\"yz", ""} and "a,,b" gives {"a", "", "b"}. An empty text gives no items.
std::vector<std::string> SplitCommaText(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Characters after a closing quote, up to the next comma or blank, are appended to the
            // same item.
            while (i < n && text[i] != ',' && text[i] != ' ')
                item += text[i++];
        } else {
            while (i < n && text[i] != ',' && text[i] != ' ')
                item += text[i++];
        }
        items.push_back(item);
        skipBlanks();
        if (i < n && text[i] == ',') {
            ++i;
            skipBlanks();
            // A comma at the very end, after any blanks, adds a final empty item, so "a," gives
            // {"a", ""}.
            if (i == n)
                items.emplace_back();
        }
    }
    return items;
}

double RoundTo(double value, int places)
{
    // For example, RoundTo(1.26, 0) uses factor 10, rounds 12.6 to 13 and returns 1.3.
    const double factor = std::pow(10.0, std::max(places, 1));
    return std::round(value * factor) / factor;
}

std::string UniqueTempFileName(const std::string& folder, const std::string& prefix)
{
    namespace fsys = std::filesystem;
    std::error_code error;
    const fsys::path base = folder.empty() ? fsys::temp_directory_path(error) : fsys::path(folder);
    // One generator per thread, seeded once from random_device.
    static thread_local std::mt19937 random{std::random_device{}()};
    for (;;) {
        // Each name is prefix, then a number below 100000000, then ".tmp". The loop draws again
        // until no such file exists; an error while checking counts as not existing.
        const fsys::path candidate = base / (prefix + std::to_string(random() % 100000000u) + ".tmp");
        if (!fsys::exists(candidate, error))
            return candidate.string();
    }
}

} // namespace orlo
