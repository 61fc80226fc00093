// The table of each task's first assignment against a plain map, through many insertions and
// erasures of keys that crowd into the same runs (neighbouring addresses), growth included.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "model/resources/TMFirstAssignments.h"

using namespace orlo;

namespace {

// Keys and values are never dereferenced: addresses stand for tasks and assignments.
const ITMTask* TaskAt(std::uintptr_t n)
{
    return reinterpret_cast<const ITMTask*>(0x10000 + 16 * n);
}
TTMAssignment* AssignmentAt(std::uintptr_t n)
{
    return reinterpret_cast<TTMAssignment*>(0x900000 + 16 * n);
}

TEST(FirstAssignments, agreesWithAPlainMapThroughInsertionsAndErasures)
{
    TTMFirstAssignments table;
    std::map<const ITMTask*, TTMAssignment*> expected;
    std::mt19937 random(11);
    for (int step = 0; step < 20000; ++step) {
        const ITMTask* task = TaskAt(random() % 3000);
        switch (random() % 3) {
        case 0:
        case 1: {
            TTMAssignment* value = AssignmentAt(static_cast<std::uintptr_t>(step));
            table.Entry(task) = value;
            expected[task] = value;
            break;
        }
        default:
            table.Erase(task);
            expected.erase(task);
            break;
        }
        if (step % 997 == 0) {
            for (std::uintptr_t n = 0; n < 3000; ++n) {
                const auto it = expected.find(TaskAt(n));
                ASSERT_EQ(table.Find(TaskAt(n)), it == expected.end() ? nullptr : it->second) << step << " " << n;
            }
        }
    }
    for (const auto& [task, first] : expected)
        EXPECT_EQ(table.Find(task), first);
    // A new entry holds none; clearing forgets every entry.
    EXPECT_EQ(table.Entry(TaskAt(5000)), nullptr);
    table.Clear();
    EXPECT_EQ(table.Find(expected.begin()->first), nullptr);
    EXPECT_EQ(table.Find(nullptr), nullptr);
}

} // namespace
