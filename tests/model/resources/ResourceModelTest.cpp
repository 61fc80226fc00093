/*
 * Exercises the resource and assignment managers in memory through the shared fixture: empty new
 * resources and lookup by identity text, out-of-range deletion, listener registration, assigning a
 * task–resource pair, per-task lists, the joined name and department texts, and the facade's
 * Clear. Data comes from the fixture's AddTask and AddResource helpers. Tests that attach a
 * TLoggingItemListener detach it again before ending. Each expected log line starts with the
 * prefix that listener was given.
 */
#include <algorithm>

#include "ResourceTestFixture.h"
#include "model/core/TMContract.h"

using namespace orlo;
using namespace orlo::test;

namespace {

using ResourceModel = ResourceFixture;

// The empty title shows that no empty parentheses are added. Each pass adds another resource
// called "Ann", which leaves the expected text unchanged.
TEST_F(ResourceModel, displayNameAddsTheJobTitleOnlyWhenThereIsOne)
{
    struct Case {
        const char* jobTitle;
        const char* expected;
    };
    for (const Case& c : {Case{"", "Ann"}, Case{"Buyer", "Ann (Buyer)"}}) {
        ITMResource* resource = AddResource("Ann");
        resource->SetJobTitle(c.jobTitle);
        EXPECT_EQ(resource->GetDisplayName(), c.expected) << "job title '" << c.jobTitle << "'";
    }
}

// Both resources come from CreateResource, so nothing is set on them except what the manager
// itself assigns.
TEST_F(ResourceModel, newResourcesAreEmptyAndFoundOnlyByTheirExactIdentityText)
{
    ITMResource* first = resources.CreateResource();
    ITMResource* second = resources.CreateResource();
    EXPECT_EQ(first->GetName(), "");
    // Joining the six text getters checks in one comparison that every field starts empty.
    EXPECT_EQ(first->GetEMail() + first->GetAddress() + first->GetPhone() + first->GetJobTitle() +
                  first->GetFileName() + first->GetDepartment(),
              "");
    EXPECT_NE(first->GetIDString(), second->GetIDString());

    // CreateResource appends, so the second resource made sits at index 1.
    EXPECT_EQ(resources.IndexOfID(second->GetIDString()), 1);
    EXPECT_EQ(resources.FindByID(first->GetIDString()), first);
    std::string lower = second->GetIDString();
    // Lowercasing changes only the letters of the identity text, so a lookup that then fails shows
    // the match is case-sensitive.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(resources.IndexOfID(lower), -1) << "identity texts compare exactly";
    EXPECT_EQ(resources.FindByID(""), nullptr);
    // With two resources, index 2 is one past the end, and GetItem returns null rather than
    // failing.
    EXPECT_EQ(resources.GetItem(2), nullptr);
}

// With one resource, both -1 and 1 are out of range; neither removes anything or sends a
// notification.
TEST_F(ResourceModel, deleteOutOfRangeDoesNothingAndTellsNobody)
{
    TLoggingItemListener listener("resource", log);
    resources.AddListener(&listener);
    AddResource("Ann");
    resources.Delete(-1);
    resources.Delete(1);
    EXPECT_EQ(resources.GetCount(), 1u);
    EXPECT_TRUE(log.empty());
    resources.RemoveListener(&listener);
}

// The resource manager keeps both registrations of the same listener, while the assignment manager
// keeps only one.
TEST_F(ResourceModel, listenerAddedTwiceIsToldTwiceByResourcesButOnceByAssignments)
{
    TLoggingItemListener listener("x", log);
    resources.AddListener(&listener);
    resources.AddListener(&listener);
    assignments.AddListener(&listener);
    assignments.AddListener(&listener);
    AddResource("Ann");
    resources.Delete(0);
    assignments.CreateAssignment();
    // Each resource event appears twice and the assignment's Added event once, matching the two
    // and one registrations.
    EXPECT_EQ(log, (std::vector<std::string>{"x Deleting Ann 0", "x Deleting Ann 0", "x Deleted 0", "x Deleted 0",
                                             "x Added 0"}));

    // Removing takes out one entry of the resource manager's list.
    log.clear();
    // One removal leaves one registration behind, so the next resource events are logged once
    // each.
    resources.RemoveListener(&listener);
    AddResource("Bob");
    resources.Delete(0);
    EXPECT_EQ(log, (std::vector<std::string>{"x Deleting Bob 0", "x Deleted 0"}));
    // The second removal takes the remaining entry; the assignment manager needs only one removal.
    resources.RemoveListener(&listener);
    assignments.RemoveListener(&listener);
}

TEST_F(ResourceModel, assigningTheSamePairTwiceGivesTheFirstAssignmentAndOneAnnouncement)
{
    TLoggingItemListener listener("assignment", log);
    assignments.AddListener(&listener);
    ITMTask* task = AddTask("Report");
    ITMResource* ann = AddResource("Ann");

    // The second call finds the existing pair and returns that same assignment instead of adding
    // one.
    ITMAssignment* first = assignments.AssignResource(task, ann);
    ITMAssignment* again = assignments.AssignResource(task, ann);

    EXPECT_EQ(first, again);
    EXPECT_EQ(assignments.GetCount(), 1u);
    EXPECT_EQ(first->GetTask(), task);
    EXPECT_EQ(first->GetResource(), ann);
    EXPECT_EQ(first->GetName(), "");
    // The repeat is announced as Changed at index 0, not as a second Added.
    EXPECT_EQ(log, (std::vector<std::string>{"assignment Added 0", "assignment Changed 0"}));
    EXPECT_EQ(assignments.IndexOf(task->GetIDString(), ann->GetIDString()), 0);
    // IndexOf takes the task identity first, then the resource identity; swapped, no assignment
    // matches and the result is -1.
    EXPECT_EQ(assignments.IndexOf(ann->GetIDString(), task->GetIDString()), -1);
    assignments.RemoveListener(&listener);
}

TEST_F(ResourceModel, assigningWithoutTaskOrResourceIsAProgrammingError)
{
    ITMTask* task = AddTask("Report");
    // A null resource throws EContractViolation before anything is added, so the count stays zero.
    EXPECT_THROW(assignments.AssignResource(task, nullptr), EContractViolation);
    EXPECT_EQ(assignments.GetCount(), 0u);
}

TEST_F(ResourceModel, listsSkipAssignmentsMissingASideAndKeepAssignmentOrder)
{
    ITMTask* report = AddTask("Report");
    ITMTask* review = AddTask("Review");
    ITMResource* ann = AddResource("Ann");
    ITMResource* bob = AddResource("Bob");
    // The assignment list ends up as: early (Cid, no task yet), Report–Bob, Report only, Ann only,
    // Review–Ann, Report–Ann.
    ITMAssignment* early = assignments.CreateAssignment();
    early->SetResource(AddResource("Cid"));
    assignments.AssignResource(report, bob);
    assignments.CreateAssignment()->SetTask(report); // no resource
    assignments.CreateAssignment()->SetResource(ann); // no task
    assignments.AssignResource(review, ann);
    assignments.AssignResource(report, ann);

    // The Report-only assignment has no resource, so it adds no name; Bob precedes Ann because his
    // assignment comes first.
    EXPECT_EQ(ResourceNamesOf(report), (std::vector<std::string>{"Bob", "Ann"}));
    std::vector<ITMTask*> ofAnn;
    assignments.GetTasksOfResource(ann, ofAnn);
    // Ann's assignment without a task is left out, leaving Review then Report.
    EXPECT_EQ(ofAnn, (std::vector<ITMTask*>{review, report}));
    EXPECT_EQ(assignments.GetAssignedNames(report), "Bob, Ann");

    // An assignment given its task later still counts in list order, and moves with its task.
    early->SetTask(report);
    // The early assignment is at index 0, so Cid comes first once it has a task.
    EXPECT_EQ(ResourceNamesOf(report), (std::vector<std::string>{"Cid", "Bob", "Ann"}));
    early->SetTask(review);
    EXPECT_EQ(ResourceNamesOf(report), (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_EQ(ResourceNamesOf(review), (std::vector<std::string>{"Cid", "Ann"}));
    EXPECT_EQ(assignments.GetAssignedNames(review), "Cid, Ann");
}

// Departments are joined like names: an empty one adds nothing at the start and a lone
// separator later; a shared department appears once per resource.
TEST_F(ResourceModel, assignedTextsJoinNamesAndDepartmentsInAssignmentOrder)
{
    struct Person {
        const char* name;
        const char* department;
    };
    struct Case {
        std::vector<Person> people;
        const char* names;
        const char* departments;
    };
    const Case cases[] = {
        {{}, "", ""},
        {{{"Ann", "Sales"}, {"Bob", ""}, {"Cid", "Sales"}}, "Ann, Bob, Cid", "Sales, , Sales"},
        {{{"Dee", ""}, {"Eve", "IT"}}, "Dee, Eve", "IT"},
        {{{"Fay", ""}, {"Gus", ""}}, "Fay, Gus", ""},
    };
    for (const Case& c : cases) {
        // Each case uses a new task, so only that case's assignments count, even though resources
        // from earlier cases stay in the manager.
        ITMTask* task = AddTask("Task");
        for (const Person& p : c.people)
            assignments.AssignResource(task, AddResource(p.name, p.department));
        EXPECT_EQ(assignments.GetAssignedNames(task), c.names);
        EXPECT_EQ(assignments.GetAssignedDepartments(task), c.departments) << c.names;
    }
}

TEST_F(ResourceModel, cachedTextsFollowAssignmentChangesAndResourceEditsAfterInvalidation)
{
    ITMTask* task = AddTask("Report");
    ITMResource* ann = AddResource("Ann", "Sales");
    // A task with no assignments gives empty text.
    EXPECT_EQ(assignments.GetAssignedNames(task), "");

    // A new assignment shows at once.
    assignments.AssignResource(task, ann);
    EXPECT_EQ(assignments.GetAssignedNames(task), "Ann");

    // Editing the resource keeps the cached texts until the resource's tasks are invalidated.
    ann->SetName("Anna");
    ann->SetDepartment("Marketing");
    // The name is still "Ann" because the joined text was cached when it was first asked for.
    EXPECT_EQ(assignments.GetAssignedNames(task), "Ann");
    // Given a resource, this refreshes the cached texts of the tasks that resource is assigned to.
    assignments.InvalidateTaskTexts(ann);
    EXPECT_EQ(assignments.GetAssignedNames(task), "Anna");
    EXPECT_EQ(assignments.GetAssignedDepartments(task), "Marketing");

    // Removing the assignment shows at once too.
    assignments.Delete(0);
    EXPECT_EQ(assignments.GetAssignedNames(task), "");
    EXPECT_EQ(assignments.GetAssignedDepartments(task), "");
}

TEST_F(ResourceModel, facadeClearRemovesAssignmentsBeforeResourcesInOneBracket)
{
    TLoggingItemListener resourceLog("resource", log);
    TLoggingItemListener assignmentLog("assignment", log);
    resources.AddListener(&resourceLog);
    assignments.AddListener(&assignmentLog);
    ITMTask* task = AddTask("Report");
    assignments.AssignResource(task, AddResource("Ann"));
    assignments.AssignResource(task, AddResource("Bob"));
    // Drops the notifications from setup, so only Clear's events are compared.
    log.clear();

    facade.Clear();

    EXPECT_EQ(resources.GetCount(), 0u);
    EXPECT_EQ(assignments.GetCount(), 0u);
    // Every deletion is at index 0, so each manager empties from the front. All assignment events
    // come before any resource event.
    EXPECT_EQ(log, (std::vector<std::string>{"assignment Deleting 0", "assignment Deleted 0", "assignment Deleting 0",
                                             "assignment Deleted 0", "resource Deleting Ann 0", "resource Deleted 0",
                                             "resource Deleting Bob 0", "resource Deleted 0"}));
    resources.RemoveListener(&resourceLog);
    assignments.RemoveListener(&assignmentLog);
}

} // namespace
