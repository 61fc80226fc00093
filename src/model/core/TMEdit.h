#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orlo {

// One step of an edit, in the order it happened: undo walks the steps backwards, redo forwards.
// Tasks are named by identity text, places by list position at the time of the step.
struct TTMEditStep {
    enum class TKind : std::uint8_t {
        Changed, // Block: the task as it was before its first change in this edit
        Added, // To: where it was added
        Deleted, // From: where it stood; Block: the task as it was deleted
        Moved, // the task at From went to To
    };
    TKind Kind = TKind::Changed;
    std::string Task;
    std::size_t From = 0;
    std::size_t To = 0;
    std::vector<std::uint8_t> Block; // a task block of one record, as the journal writes it
};

// A section kept whole, as the database file stores it, before and after an edit.
struct TTMSectionChange {
    std::vector<std::uint8_t> Before;
    std::vector<std::uint8_t> After;
};

// One completed edit as the undo history keeps it: enough to revert it exactly and to make
// it again. Tasks cost only what the edit touched; the small sections go whole.
struct TTMEdit {
    std::string Description;
    std::vector<TTMEditStep> Steps;
    // The tasks this edit changed or added, as they were when it ended (what redo puts back).
    std::unordered_map<std::string, std::vector<std::uint8_t>> Final;
    std::optional<TTMSectionChange> Categories;
    std::optional<TTMSectionChange> Filters;
    std::optional<TTMSectionChange> Layouts;
    // Resources followed by assignments.
    std::optional<TTMSectionChange> Resources;

    bool IsEmpty() const { return Steps.empty() && !Categories && !Filters && !Layouts && !Resources; }
    // The heap the edit holds, roughly: what the history's size is measured in.
    std::size_t Size() const;
};

} // namespace orlo
