/*
 * Checks a store of column layouts: names unique ignoring ASCII case, counting and indexing within
 * a kind in store order, one current layout per kind with OnChange fired only on real changes, and
 * deletion forgetting a deleted current layout. The fixture counts every OnChange call and checks
 * each is handed the store itself.
 */
#include <gtest/gtest.h>

#include "model/layouts/STColumnList.h"

using namespace orlo;

namespace {

// A store with layouts of both kinds that counts OnChange calls.
class ColumnLayoutStore : public ::testing::Test {
protected:
    ColumnLayoutStore()
    {
        store.SetOnChange([this](TSTColumnListList& changed) {
            EXPECT_EQ(&changed, &store);
            ++changes;
        });
    }
    TSTColumnList* Add(const std::string& name, std::int32_t kind)
    {
        // AddLayout returns null for a name already held (see the upper-case attempt below), so
        // Add is only given new names.
        TSTColumnList* layout = store.AddLayout(name);
        layout->Kind = kind;
        return layout;
    }

    TSTColumnListList store;
    int changes = 0;
};

TEST_F(ColumnLayoutStore, namesAreUniqueIgnoringAsciiCase)
{
    TSTColumnList* layout = store.AddLayout("Default Task View Layout");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Kind, 0);
    EXPECT_TRUE(layout->Columns.empty());
    EXPECT_TRUE(layout->SortText.empty());

    EXPECT_EQ(store.AddLayout("DEFAULT TASK VIEW LAYOUT"), nullptr);
    EXPECT_EQ(store.FindByName("default task view layout"), layout);
    EXPECT_EQ(store.FindByName("Default"), nullptr);
    // Only ASCII letters fold: "É" and "é" are different names.
    ASSERT_NE(store.AddLayout("\xC3\x89t\xC3\xA9"), nullptr);
    EXPECT_NE(store.AddLayout("\xC3\xA9t\xC3\xA9"), nullptr);
    EXPECT_EQ(store.GetCount(), 3u);
}

TEST_F(ColumnLayoutStore, kindsAreCountedAndIndexedInStoreOrder)
{
    TSTColumnList* a = Add("A", 0);
    TSTColumnList* b = Add("B", 1);
    TSTColumnList* c = Add("C", 0);
    // Kind 2 has no layouts, so its count is zero rather than an error.
    EXPECT_EQ(store.CountOfKind(0), 2);
    EXPECT_EQ(store.CountOfKind(1), 1);
    EXPECT_EQ(store.CountOfKind(2), 0);
    EXPECT_EQ(store.GetOfKind(0, 0), a);
    // The index counts only layouts of that kind: C is third in the store but the second of kind
    // 0.
    EXPECT_EQ(store.GetOfKind(0, 1), c);
    EXPECT_EQ(store.GetOfKind(0, 2), nullptr);
    EXPECT_EQ(store.GetOfKind(0, -1), nullptr);
    EXPECT_EQ(store.GetOfKind(1, 0), b);
    EXPECT_EQ(store.IndexOfKind(c, 0), 1);
    EXPECT_EQ(store.IndexOfKind(b, 0), -1);
    EXPECT_EQ(store.IndexOfKind(b, 1), 0);
}

TEST_F(ColumnLayoutStore, currentLayoutChangesAreAnnouncedOnlyWhenTheyChangeSomething)
{
    TSTColumnList* a = Add("A", 0);
    TSTColumnList* b = Add("B", 0);
    store.SetCurrent(0, a);
    // Setting the same layout again is no change, so the count stays at 1.
    store.SetCurrent(0, a);
    EXPECT_EQ(changes, 1);
    store.SetCurrent(0, b);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(store.GetCurrent(0), b);
    // Reading the current layout when one is set announces nothing.
    EXPECT_EQ(changes, 2);
}

TEST_F(ColumnLayoutStore, withoutCurrentLayoutTheFirstOfTheKindIsChosenWhenAsked)
{
    EXPECT_EQ(store.GetCurrent(0), nullptr) << "no layout of the kind, nothing to choose";
    EXPECT_EQ(changes, 0);
    Add("Other view", 1);
    TSTColumnList* first = Add("First", 0);
    Add("Second", 0);
    // Kind 0 now has an entry that holds no layout, so GetCurrent must choose one.
    store.SetCurrent(0, nullptr); // an entry holding none, as after reading an unknown name
    changes = 0;

    EXPECT_EQ(store.PeekCurrent(0), nullptr);
    // "Other view" comes first but is kind 1, so the first kind-0 layout is chosen, stored, and
    // announced as one change.
    EXPECT_EQ(store.GetCurrent(0), first);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store.PeekCurrent(0), first);
}

TEST_F(ColumnLayoutStore, deletingTheCurrentLayoutForgetsItSoTheNextOneBecomesCurrent)
{
    Add("A", 0);
    TSTColumnList* b = Add("B", 0);
    store.SetCurrent(0, store.FindByName("A"));
    // The store accepts a kind-0 layout as the current layout of kind 1; deleting it must clear
    // both entries.
    store.SetCurrent(1, store.FindByName("A"));

    // The name is matched ignoring case; the second call finds nothing and returns false.
    EXPECT_TRUE(store.DeleteLayout("a"));
    EXPECT_FALSE(store.DeleteLayout("a"));
    EXPECT_EQ(store.PeekCurrent(0), nullptr);
    EXPECT_EQ(store.PeekCurrent(1), nullptr);
    // With A gone, B is the first kind-0 layout and is chosen.
    EXPECT_EQ(store.GetCurrent(0), b);
    EXPECT_EQ(store.GetCount(), 1u);
}

} // namespace
