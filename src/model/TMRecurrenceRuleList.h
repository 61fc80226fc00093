#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ITMRecurrenceRule.h"

namespace orlo {

// The owned rules of a task (one per kind, in kind order) or of the recurrence defaults file.
class ITMRecurrenceRuleList {
public:
    static constexpr std::size_t MaxRules = RecurrenceKindCount;

    ITMRecurrenceRuleList() = default;
    ITMRecurrenceRuleList(const ITMRecurrenceRuleList&) = delete;
    ITMRecurrenceRuleList& operator=(const ITMRecurrenceRuleList&) = delete;

    std::size_t GetCount() const { return rules_.size(); }
    ITMRecurrenceRule* GetRule(std::size_t index) const;
    // Appends; a seventh rule breaks the list's contract.
    void Add(std::unique_ptr<ITMRecurrenceRule> rule);
    void Clear() { rules_.clear(); }
    ITMRecurrenceRule* FindByKind(int kind) const;
    // One default rule of each kind, kinds 0 to 5 in order, started at `now`.
    void InitDefaults(TDateTime now);
    // The same kinds in the same order, with the other list's settings.
    void Assign(const ITMRecurrenceRuleList& other);
    bool IsEqual(const ITMRecurrenceRuleList& other) const;

    // Count, then per rule its kind and data. A kind outside 0..5 fails the read
    // (EStreamError); a failed read leaves the list as it was. Rules beyond the sixth are read
    // and dropped.
    void ReadFromStream(TArch& arch);
    void WriteToStream(TArch& arch) const;
    // A version (1) and a rule list. Loading a file that does not exist does nothing; a damaged
    // one throws EStreamError and changes nothing. Saving replaces the file only once the
    // whole content is written.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

private:
    std::vector<std::unique_ptr<ITMRecurrenceRule>> rules_;
};

} // namespace orlo
