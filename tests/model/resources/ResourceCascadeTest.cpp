/*
 * Checks what deleting a resource or a task does to the assignments that point to it, and what
 * duplicating a task does. The notifications of the resource, assignment and task lists are logged
 * into the fixture's log in the order they arrive. A deleted item's assignments go from the last
 * index to the first, and each affected task's names text afterwards reflects only the assignments
 * that remain.
 */
#include "ResourceTestFixture.h"

using namespace orlo;
using namespace orlo::test;

namespace {

using ResourceCascade = ResourceFixture;

TEST_F(ResourceCascade, deletingAResourceRemovesItsAssignmentsLastFirstBetweenItsOwnNotifications)
{
    ITMTask* report = AddTask("Report");
    ITMTask* review = AddTask("Review");
    ITMTask* budget = AddTask("Budget");
    ITMResource* ann = AddResource("Ann");
    ITMResource* bob = AddResource("Bob");
    assignments.AssignResource(report, bob);
    assignments.AssignResource(report, ann);
    assignments.AssignResource(review, bob);
    assignments.AssignResource(budget, bob);
    EXPECT_EQ(assignments.GetAssignedNames(report), "Bob, Ann");
    EXPECT_EQ(assignments.GetAssignedNames(review), "Bob");

    TLoggingItemListener resourceLog("resource", log);
    TLoggingItemListener assignmentLog("assignment", log);
    resources.AddListener(&resourceLog);
    assignments.AddListener(&assignmentLog);
    // Bob is resource 1, and his assignments sit at indexes 0, 2 and 3.
    resources.Delete(1);

    // The assignments go last first (3, 2, then 0), all between the resource's Deleting and
    // Deleted notifications. Removing from the end leaves the lower indexes still to be removed
    // unchanged.
    EXPECT_EQ(log, (std::vector<std::string>{"resource Deleting Bob 1", "assignment Deleting 3", "assignment Deleted 3",
                                             "assignment Deleting 2", "assignment Deleted 2", "assignment Deleting 0",
                                             "assignment Deleted 0", "resource Deleted 1"}));
    EXPECT_EQ(resources.GetCount(), 1u);
    ASSERT_EQ(assignments.GetCount(), 1u);
    EXPECT_EQ(assignments.GetItem(0)->GetResource(), ann);
    // The cached texts of the tasks that lost Bob are recomputed.
    EXPECT_EQ(assignments.GetAssignedNames(report), "Ann");
    EXPECT_EQ(assignments.GetAssignedNames(review), "");
    EXPECT_EQ(assignments.GetAssignedNames(budget), "");
    resources.RemoveListener(&resourceLog);
    assignments.RemoveListener(&assignmentLog);
}

TEST_F(ResourceCascade, deletingATaskRemovesItsAssignmentsBeforeTheTaskGoes)
{
    ITMTask* report = AddTask("Report");
    ITMTask* review = AddTask("Review");
    ITMResource* ann = AddResource("Ann");
    ITMResource* bob = AddResource("Bob");
    assignments.AssignResource(report, ann);
    assignments.AssignResource(review, ann);
    assignments.AssignResource(report, bob);

    TLoggingItemListener assignmentLog("assignment", log);
    TLoggingTaskListener taskLog(log);
    assignments.AddListener(&assignmentLog);
    tasks.AddListener(&taskLog);
    // Report is task 0. Its assignments at 2 and 0 go, last first, before the task's own Deleting
    // notification.
    ASSERT_TRUE(tasks.DeleteTask(0, false));

    EXPECT_EQ(log, (std::vector<std::string>{"assignment Deleting 2", "assignment Deleted 2", "assignment Deleting 0",
                                             "assignment Deleted 0", "task Deleting Report 0", "task Deleted 0"}));
    ASSERT_EQ(assignments.GetCount(), 1u);
    EXPECT_EQ(assignments.GetItem(0)->GetTask(), review);
    EXPECT_EQ(ResourceNamesOf(review), (std::vector<std::string>{"Ann"}));
    assignments.RemoveListener(&assignmentLog);
    tasks.RemoveListener(&taskLog);
}

TEST_F(ResourceCascade, copyingATaskGivesTheCopyTheSameResourcesWithNewAssignments)
{
    ITMTask* report = AddTask("Report");
    assignments.AssignResource(report, AddResource("Ann", "Sales"));
    assignments.AssignResource(report, AddResource("Bob", "IT"));
    EXPECT_EQ(assignments.GetAssignedNames(report), "Ann, Bob");

    // The copy gets two new assignments to the same resources, four in all, while the original
    // keeps its own two.
    ITMTask* copy = tasks.DuplicateTask(report);

    EXPECT_EQ(ResourceNamesOf(copy), (std::vector<std::string>{"Ann", "Bob"}));
    // The departments text follows assignment order, just as the names text does.
    EXPECT_EQ(assignments.GetAssignedDepartments(copy), "Sales, IT");
    EXPECT_EQ(ResourceNamesOf(report), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(assignments.GetCount(), 4u);

    // Deleting the copy leaves the original's assignments alone.
    ASSERT_TRUE(tasks.DeleteTask(tasks.IndexOf(copy->GetIDString()), false));
    EXPECT_EQ(assignments.GetCount(), 2u);
    EXPECT_EQ(ResourceNamesOf(report), (std::vector<std::string>{"Ann", "Bob"}));
}

} // namespace
