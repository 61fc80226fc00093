#pragma once

#include <cstdint>
#include <string>

namespace orlo {

// A task's cached names and departments of its resources, as the task grid shows them. The
// texts are valid while the stale flag is clear and the assignment list has not changed since
// they were computed (`revision`).
struct TTMAssignmentTexts {
    std::string Names;
    std::string Departments;
    bool Stale = true;
    std::uint64_t Revision = 0;
};

} // namespace orlo
