#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/core/TMServices.h"

namespace orlo {

// An INI settings file, held in memory: `[Section]` headers and `key=value` lines, sections and
// keys matched without regard to case. Values are converted by the type of the default: integers
// in decimal, floating point with "." as decimal point, dates as a day number counted from
// 0001-01-01 (day 1), booleans as "Y"/"N", texts as they are. Reading never fails: a missing key
// gives the default, an unreadable number 0, a boolean other than "Y" false.
class TSettings {
public:
    // Loads `fileName` when it exists; an unreadable file counts as empty.
    explicit TSettings(std::string fileName);

    const std::string& GetFileName() const { return fileName_; }

    void Read(const std::string& section, const std::string& key, std::string& value, const std::string& def) const;
    void Read(const std::string& section, const std::string& key, std::int32_t& value, std::int32_t def) const;
    void Read(const std::string& section, const std::string& key, std::int64_t& value, std::int64_t def) const;
    void Read(const std::string& section, const std::string& key, double& value, double def) const;
    void Read(const std::string& section, const std::string& key, bool& value, bool def) const;
    void ReadDate(const std::string& section, const std::string& key, TDateTime& value, TDateTime def) const;

    void Write(const std::string& section, const std::string& key, const std::string& value);
    void Write(const std::string& section, const std::string& key, const char* value);
    void Write(const std::string& section, const std::string& key, std::int32_t value);
    void Write(const std::string& section, const std::string& key, std::int64_t value);
    void Write(const std::string& section, const std::string& key, double value);
    void Write(const std::string& section, const std::string& key, bool value);
    void WriteDate(const std::string& section, const std::string& key, TDateTime value);

    bool HasKey(const std::string& section, const std::string& key) const;
    void EraseKey(const std::string& section, const std::string& key);

    // Writes the file atomically with owner-only permissions; false when that fails.
    bool Save() const;
    std::string ToText() const;

private:
    struct TSection {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Entries;
    };
    const std::string* Find(const std::string& section, const std::string& key) const;
    TSection& SectionFor(const std::string& section);
    void Parse(const std::string& text);

    std::string fileName_;
    std::vector<TSection> sections_;
};

// Items separated by commas; an item with a blank, comma or double quote is quoted, with inner
// quotes doubled. Reading also splits at blanks outside quotes.
std::string JoinCommaText(const std::vector<std::string>& items);
std::vector<std::string> SplitCommaText(const std::string& text);

// `value` rounded to `places` decimal places; fewer than 1 place counts as 1.
double RoundTo(double value, int places);

// A file name in `folder` starting with `prefix` that no file has yet (the system's temporary
// folder when `folder` is empty).
std::string UniqueTempFileName(const std::string& folder, const std::string& prefix);

} // namespace orlo
