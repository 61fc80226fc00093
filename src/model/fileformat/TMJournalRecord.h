#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orlo {

// One completed edit as the change journal keeps it: what changed, in the pieces of the
// database file's current format, so that applying the records in order to the file they
// continue gives the model as it was when the last record was written.
// The tasks are replaced by identity or appended; the small sections are kept whole.
struct TTMJournalRecord {
    std::int32_t Version = 0; // the format version of every piece below
    std::uint8_t Edition = 0;
    bool TasksCleared = false; // every task went before the rest applies
    std::vector<std::string> DeletedTasks; // identity texts
    // Written before the tasks: the header's password fields, the category tree, the filters
    // and presets, as the database file stores them.
    std::optional<std::vector<std::uint8_t>> Header;
    std::optional<std::vector<std::uint8_t>> Categories;
    std::optional<std::vector<std::uint8_t>> Filters;
    // A task block (count and records): changed tasks replace theirs, new ones are appended
    // in this order.
    std::optional<std::vector<std::uint8_t>> Tasks;
    // The identity of every task in list order, when the order changed other than by
    // appending or deleting.
    std::optional<std::vector<std::string>> Order;
    // The resources followed by the assignments (assignments point at both).
    std::optional<std::vector<std::uint8_t>> Resources;
    // Assignments appended to the list (count and records as the assignment section holds
    // them), when nothing else of resources and assignments changed.
    std::optional<std::vector<std::uint8_t>> AppendedAssignments;
    std::optional<std::vector<std::uint8_t>> Layouts;

    bool IsEmpty() const
    {
        return !TasksCleared && DeletedTasks.empty() && !Header && !Categories && !Filters && !Tasks && !Order &&
               !Resources && !AppendedAssignments && !Layouts;
    }
};

std::vector<std::uint8_t> WriteJournalRecord(const TTMJournalRecord& record);
// Throws EStreamError when the bytes are not a record.
TTMJournalRecord ReadJournalRecord(const std::vector<std::uint8_t>& bytes);

} // namespace orlo
