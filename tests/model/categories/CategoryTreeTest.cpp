/*
 * Checks the category tree kept by the manager: the root, plain and announced adding, index and
 * level, moving, sorting, path text, order keys and comparison, descendant lists, task counts, the
 * identity index and listener registration. Each test builds a small tree with the fixture's Add
 * helper. It then checks results and the logged notifications. Repeat builds repeated UTF-8 text
 * for the path-cutting case.
 */
#include "CategoryTestFixture.h"

#include <cstdio>

using namespace orlo;
using namespace orlo::test;

namespace {

class CategoryTreeTest : public CategoryFixture {};

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    // Zero or negative times gives an empty string.
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

} // namespace

TEST_F(CategoryTreeTest, theRootIsInvisibleIndexedAndAtLevelZero)
{
    EXPECT_EQ(root->GetName(), "Root");
    EXPECT_EQ(root->GetImageIndex(), -1);
    EXPECT_TRUE(root->IsRoot());
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(root->GetLevel(), 0);
    EXPECT_EQ(root->GetIndex(), 0);
    EXPECT_EQ(root->GetManager(), &manager);
    EXPECT_EQ(manager.GetCount(), 1u);
    EXPECT_EQ(manager.FindByID(root->GetIDString()), root);
}

TEST_F(CategoryTreeTest, addChildMakesAnEmptyIndexedCategoryAndTellsNobody)
{
    // AddChild creates the category without telling listeners; NotifyAdded and NotifyChanged
    // announce it explicitly afterwards.
    ITMCategory* child = root->AddChild();
    EXPECT_TRUE(log.Events.empty());
    EXPECT_EQ(child->GetName(), "");
    // A child made this way gets image index 0, unlike the root's -1.
    EXPECT_EQ(child->GetImageIndex(), 0);
    EXPECT_FALSE(child->IsRoot());
    EXPECT_FALSE(child->GetExpanded(0));
    EXPECT_EQ(manager.FindByID(child->GetIDString()), child);
    child->SetName("Filled");
    manager.NotifyAdded(child);
    manager.NotifyChanged(child);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"Added Filled 0", "Changed Filled 0"}));
}

TEST_F(CategoryTreeTest, indexAndLevelFollowTheTree)
{
    Add("First");
    ITMCategory* work = Add("Work");
    ITMCategory* office = Add("Office", work);
    ITMCategory* desk = Add("Desk", office);
    EXPECT_EQ(work->GetIndex(), 1);
    EXPECT_EQ(work->GetLevel(), 1);
    EXPECT_EQ(office->GetIndex(), 0);
    EXPECT_EQ(desk->GetLevel(), 3);
    EXPECT_EQ(desk->GetParent(), office);
    // Five: the root plus four added categories.
    EXPECT_EQ(manager.GetCount(), 5u);
    EXPECT_EQ(log.Events.back(), "Added Desk 0");
}

TEST_F(CategoryTreeTest, movingStopsAtTheEndsSilentlyAndOtherwiseAnnouncesBothPlaces)
{
    ITMCategory* a = Add("A");
    Add("B");
    ITMCategory* c = Add("C");
    log.Events.clear();
    // A is first, C is last, the root has no siblings and 7 is past the end, so none of these four
    // calls moves anything or notifies.
    a->MoveUp();
    c->MoveDown();
    root->MoveUp();
    root->MoveChildDown(7);
    EXPECT_TRUE(log.Events.empty());
    // A goes from 0 to 1, logged as "Moved in Root 0 1"; C then goes from 2 to 1, logged as "Moved
    // in Root 2 1".
    a->MoveDown();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"B", "A", "C"}));
    c->MoveUp();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(log.Events, (std::vector<std::string>{"Moved in Root 0 1", "Moved in Root 2 1"}));
}

TEST_F(CategoryTreeTest, sortingFoldsOnlyTheLettersAToZ)
{
    for (const char* name : {"b", "A", "c", "a_", "aZ", "\xC3\xA9t\xC3\xA9", "Zoo"})
        Add(name);
    log.Events.clear();
    root->SortChildren();
    // "aZ" before "a_": 'Z' (0x5A) sorts before '_' (0x5F) once a-z read as A-Z; bytes
    // above ASCII come last.
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"A", "aZ", "a_", "b", "c", "Zoo", "\xC3\xA9t\xC3\xA9"}));
    // One "Sorted" event for the parent, not one per moved child.
    EXPECT_EQ(log.Events, std::vector<std::string>{"Sorted Root"});
    log.Events.clear();
    root->GetChild(0)->SortChildren(); // no children: nothing to tell
    EXPECT_TRUE(log.Events.empty());
}

TEST_F(CategoryTreeTest, pathTextNamesTheAncestorsAndCutsLongPathsAtTheFront)
{
    ITMCategory* work = Add("Work");
    ITMCategory* office = Add("Office", work);
    ITMCategory* desk = Add("Desk", office);
    // A top-level path is the bare name. Deeper ones add four spaces and the ancestors, root
    // excluded, joined by "->" in brackets.
    EXPECT_EQ(work->GetPathText(), "Work");
    EXPECT_EQ(office->GetPathText(), "Office    [ Work ]");
    EXPECT_EQ(desk->GetPathText(), "Desk    [ Work->Office ]");

    ITMCategory* node = root;
    for (const char letter : {'A', 'B', 'C', 'D'})
        node = Add(std::string(10, letter), node);
    ITMCategory* leaf = Add("Leaf", node);
    // "AAAAAAAAAA->BBBBBBBBBB->CCCCCCCCCC->DDDDDDDDDD" is 46 characters: the last 35 stay.
    EXPECT_EQ(leaf->GetPathText(), "Leaf    [ ...>BBBBBBBBBB->CCCCCCCCCC->DDDDDDDDDD ]");

    const std::string wide = Repeat("\xC3\x84", 20); // twenty "Ä"
    ITMCategory* outer = Add(wide);
    ITMCategory* inner = Add(wide, outer);
    // 42 characters: the cut keeps 35 whole characters, never half of one.
    EXPECT_EQ(Add("x", inner)->GetPathText(), "x    [ ..." + Repeat("\xC3\x84", 13) + "->" + wide + " ]");
}

TEST_F(CategoryTreeTest, treeOrderPutsParentsBeforeDescendantsAndFollowsTheList)
{
    ITMCategory* first = Add("First");
    ITMCategory* second = Add("Second");
    ITMCategory* third = Add("Third");
    ITMCategory* inner = Add("Inner", second);
    // The key joins each level's index plus one as five digits from the top down. Third at index 2
    // gives "00003"; Inner, child 0 of Second at index 1, gives "00002" then "00001".
    EXPECT_EQ(dynamic_cast<TTMCategory*>(third)->GetOrderKey(), "00003");
    EXPECT_EQ(dynamic_cast<TTMCategory*>(inner)->GetOrderKey(), "0000200001");
    EXPECT_EQ(dynamic_cast<TTMCategory*>(root)->GetOrderKey(), "");
    struct TCase {
        ITMCategory* A;
        ITMCategory* B;
        int Sign;
    };
    const TCase cases[] = {
        {first, second, -1}, {second, first, 1}, {root, first, -1}, {second, inner, -1},
        {inner, third, -1},  {first, inner, -1}, {third, third, 0},
    };
    for (const TCase& c : cases) {
        // The expected signs match comparing order keys as text. The root's empty key comes first
        // and a parent's key is a prefix of its descendants'. "0000200001" sorts before "00003".
        const int result = manager.CompareCategories(c.A, c.B);
        // Only the sign is checked, so the result is reduced to -1, 0 or 1.
        EXPECT_EQ((result > 0) - (result < 0), c.Sign) << c.A->GetName() << " vs " << c.B->GetName();
    }
}

TEST_F(CategoryTreeTest, descendantsComeDepthFirstInPreOrder)
{
    ITMCategory* top = Add("Top");
    ITMCategory* a = Add("a", top);
    ITMCategory* a1 = Add("a1", a);
    ITMCategory* b = Add("b", top);
    // Starts with "stale" to show GetDescendantIDs replaces the vector's contents instead of
    // appending.
    std::vector<std::string> ids{"stale"};
    manager.GetDescendantIDs(top, ids);
    EXPECT_EQ(ids, (std::vector<std::string>{a->GetIDString(), a1->GetIDString(), b->GetIDString()}));
    manager.GetDescendantIDs(b, ids);
    EXPECT_TRUE(ids.empty());
}

TEST_F(CategoryTreeTest, countTasksIncludesDescendantsAndRemembersTheOpenOnes)
{
    ITMCategory* work = Add("Work");
    ITMCategory* inner = Add("Inner", work);
    ITMCategory* home = Add("Home");
    AddTask("one", work);
    AddTask("two", work)->SetDone(true);
    AddTask("three", inner);
    AddTask("elsewhere", home);
    AddTask("nowhere", nullptr);
    // The open count is only filled in by CountTasks, so it reads 0 before the first call. After
    // the call Work has 3 tasks including Inner's, 2 of them open.
    EXPECT_EQ(work->GetOpenTaskCount(), 0);
    EXPECT_EQ(work->CountTasks(), 3);
    EXPECT_EQ(work->GetOpenTaskCount(), 2);
    EXPECT_EQ(inner->CountTasks(), 1);
    // Four: the task with no category is not counted under the root.
    EXPECT_EQ(root->CountTasks(), 4);
    // All at once, in one pass: the same figures for every category.
    ITMCategory* empty = Add("Empty");
    // CountAllTasks maps each category to its Total and Open figures; a category with nothing in
    // or under it has no entry.
    const auto counts = manager.CountAllTasks();
    for (ITMCategory* category : {work, inner, home}) {
        SCOPED_TRACE(category->GetName());
        ASSERT_EQ(counts.count(category), 1u);
        EXPECT_EQ(counts.at(category).Total, category->CountTasks());
        EXPECT_EQ(counts.at(category).Open, category->GetOpenTaskCount());
    }
    EXPECT_EQ(counts.count(empty), 0u);
}

TEST_F(CategoryTreeTest, theIndexListsEveryCategoryInIdentityOrder)
{
    Add("A");
    // Add("C") runs first, so the count of 4 is the root, A, C and B.
    Add("B", Add("C"));
    ASSERT_EQ(manager.GetCount(), 4u);
    for (std::size_t i = 1; i < manager.GetCount(); ++i)
        EXPECT_LT(manager.GetItem(i - 1)->GetIDString(), manager.GetItem(i)->GetIDString());
    // An index equal to the count gives nullptr rather than throwing.
    EXPECT_EQ(manager.GetItem(4), nullptr);
}

TEST_F(CategoryTreeTest, changingAnIdentityKeepsTheIndexRight_andATakenIdentityKeepsItsFirstOwner)
{
    ITMCategory* a = Add("A");
    ITMCategory* b = Add("B");
    const std::string old = a->GetIDString();
    a->SetIDString("{12345678-1234-4234-8234-123456789ABC}");
    EXPECT_EQ(manager.FindByID("{12345678-1234-4234-8234-123456789ABC}"), a);
    EXPECT_EQ(manager.FindByID(old), nullptr);
    // A malformed string gives a fresh identity, and the index follows whatever GetIDString now
    // returns.
    a->SetIDString("not a guid");
    EXPECT_EQ(manager.FindByID(a->GetIDString()), a);

    // B takes A's identity, yet lookup keeps returning A; deleting B does not remove A's entry,
    // leaving the root and A.
    b->SetIDString(a->GetIDString());
    EXPECT_EQ(manager.FindByID(a->GetIDString()), a);
    root->DeleteChild(1); // B leaves; A stays findable
    EXPECT_EQ(manager.FindByID(a->GetIDString()), a);
    EXPECT_EQ(manager.GetCount(), 2u);
}

TEST_F(CategoryTreeTest, listenersAreHeldOnceAndCanLeave)
{
    // The fixture already registered log, so this second add must not double the events.
    manager.AddListener(&log);
    Add("Once");
    EXPECT_EQ(log.Events.size(), 1u);
    manager.RemoveListener(&log);
    Add("Unheard");
    EXPECT_EQ(log.Events.size(), 1u);
}

TEST_F(CategoryTreeTest, expandedStatesArePerViewKind)
{
    ITMCategory* c = Add("C");
    // Each view kind keeps its own flag, and IsExpanded agrees with GetExpanded.
    c->SetExpanded(1, true);
    EXPECT_FALSE(c->GetExpanded(0));
    EXPECT_TRUE(c->GetExpanded(1));
    EXPECT_TRUE(c->IsExpanded(1));
}

// Many categories, identities changed and categories deleted in a mixed order: every category
// is found by its identity as it is now, and nothing by an identity it left.
TEST_F(CategoryTreeTest, manyCategoriesStayFindableThroughIdentityChangesAndDeletions)
{
    std::vector<ITMCategory*> added;
    for (int i = 0; i < 300; ++i) {
        std::string name = "C"; // not "C" + to_string: GCC 12 warns falsely about that form
        name += std::to_string(i);
        added.push_back(Add(name));
    }
    std::vector<std::string> gone;
    // Every third category, starting at index 0, gets a new braced identity built from i * 7919
    // and i. Ending in i keeps them distinct, and the old identity goes into gone.
    for (std::size_t i = 0; i < added.size(); i += 3) {
        gone.push_back(added[i]->GetIDString());
        char text[64];
        std::snprintf(text, sizeof text, "{%08zX-0000-4000-8000-%012zX}", i * 7919, i);
        added[i]->SetIDString(text);
    }
    // Walking backwards keeps added[i] matching root child i, because erasing an entry only shifts
    // the later ones.
    for (std::size_t i = added.size(); i-- > 0;) {
        if (i % 5 == 0 || i % 7 == 0) {
            gone.push_back(added[i]->GetIDString());
            root->DeleteChild(i);
            added.erase(added.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (ITMCategory* category : added) {
        EXPECT_EQ(manager.FindByID(category->GetIDString()), category) << category->GetName();
    }
    for (const std::string& id : gone) {
        EXPECT_EQ(manager.FindByID(id), nullptr) << id;
    }
    // Empty and short strings find nothing.
    EXPECT_EQ(manager.FindByID(""), nullptr);
    EXPECT_EQ(manager.FindByID("short"), nullptr);
}
