#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/recurrence/ITMRecurrenceRule.h"

namespace orlo {

// The owned rules of a task (one per kind, in kind order) or of the recurrence defaults file.
class ITMRecurrenceRuleList {
public:
    static constexpr std::size_t MaxRules = RecurrenceKindCount;

    ITMRecurrenceRuleList() = default;
    ITMRecurrenceRuleList(const ITMRecurrenceRuleList&) = delete;
    ITMRecurrenceRuleList& operator=(const ITMRecurrenceRuleList&) = delete;

    std::size_t GetCount() const;
    ITMRecurrenceRule* GetRule(std::size_t index) const;
    // Appends; a seventh rule breaks the list's contract.
    void Add(std::unique_ptr<ITMRecurrenceRule> rule);
    void Clear();
    ITMRecurrenceRule* FindByKind(int kind) const;
    // One default rule of each kind, kinds 0 to 5 in order, started at `now`. They are built
    // when first looked at: a task read from a file has its rules replaced at once.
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
    // One rule of each kind in kind order, the list of nearly every task, held in one block
    // instead of six allocations of their own.
    struct TFullSet;
    struct TFullSetDeleter {
        void operator()(TFullSet* set) const;
    };

    // The pending defaults built first.
    void Settle() const
    {
        if (defaultsPending_)
            BuildDefaults();
    }
    void BuildDefaults() const;
    // A full set read from a stream in memory, decoded where it lies; false (nothing read)
    // when the stream is elsewhere, ends early or holds another list.
    bool ReadFullSetInPlace(TArch& arch);

    // Either `set_` holds the rules or `rules_` does.
    mutable std::unique_ptr<TFullSet, TFullSetDeleter> set_;
    mutable std::vector<std::unique_ptr<ITMRecurrenceRule>> rules_;
    // Set by InitDefaults until the defaults are built or replaced.
    mutable bool defaultsPending_ = false;
    TDateTime defaultsStart_ = 0;
};

} // namespace orlo
