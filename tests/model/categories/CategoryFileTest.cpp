/*
 * Checks reading and writing of the category tree section of the file format. TreeSection writes a
 * known tree by hand with TArch: a child count, then for each child its record followed by that
 * child's own child count and children, depth first. Versions from 21 add expanded states to each
 * record. The parameterised test loads that section for versions 7, 20, 21 and 22 through TTMArch
 * and checks the tree. The other tests feed it truncated data, a huge count or very deep nesting
 * and expect EStreamError.
 */
#include <cstring>

#include "CategoryTestFixture.h"
#include "model/fileformat/TArch.h"

using namespace orlo;
using namespace orlo::test;
using Bytes = std::vector<std::uint8_t>;

namespace {

const std::string WorkId = "{A0000000-0000-4000-8000-000000000001}";
const std::string OfficeId = "{B0000000-0000-4000-8000-000000000002}";
const std::string HomeId = "{C0000000-0000-4000-8000-000000000003}";

// The category section from the layout: Work (with Office inside) and Home. From version 21
// each record carries its expanded states.
Bytes TreeSection(std::int32_t version)
{
    TMemoryStream stream;
    TArch a(stream);
    // Each record holds identity, name and image index. From version 21 it adds a state count
    // followed by that many pairs, each an int view kind and a one-byte flag.
    const auto record = [&](const std::string& id, const std::string& name, std::int32_t image,
                            std::vector<std::pair<std::int32_t, bool>> states) {
        a.WriteString(id);
        a.WriteString(name);
        a.WriteInt(image);
        if (version >= 21) {
            a.WriteInt(static_cast<std::int32_t>(states.size()));
            for (const auto& [kind, expanded] : states) {
                a.WriteInt(kind);
                a.WriteByte(expanded ? 1 : 0);
            }
        }
    };
    // Work, its one child Office with no children, then Home with no children, gives the sequence
    // 2, Work, 1, Office, 0, Home, 0.
    a.WriteInt(2);
    record(WorkId, "Work", 3, {{0, true}, {1, false}});
    a.WriteInt(1);
    record(OfficeId, "Office", 4, {});
    a.WriteInt(0);
    record(HomeId, "Home", 5, {{1, true}});
    a.WriteInt(0);
    return stream.Bytes();
}

class CategoryFileTest : public CategoryFixture, public testing::WithParamInterface<std::int32_t> {
protected:
    void Load(const Bytes& bytes, std::int32_t version)
    {
        TMemoryStream stream(bytes);
        TTMArch arch(stream);
        // Set before LoadTree, because the version decides whether records carry expanded states.
        arch.FileVersion = version;
        manager.LoadTree(arch);
    }
    Bytes Save()
    {
        TMemoryStream stream;
        TTMArch arch(stream);
        arch.SetMode(TTMArch::Writing);
        manager.SaveTree(arch);
        return stream.Bytes();
    }
};

} // namespace

TEST_P(CategoryFileTest, readsTheTreeOfItsVersion)
{
    const std::int32_t version = GetParam();
    // Added before loading to show that loading replaces the existing tree; the count of 4 is the
    // root plus the three loaded categories.
    Add("Replaced");
    Load(TreeSection(version), version);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Work", "Home"}));
    ITMCategory* work = manager.FindByID(WorkId);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->GetImageIndex(), 3);
    EXPECT_EQ(ChildNames(work), std::vector<std::string>{"Office"});
    EXPECT_EQ(manager.FindByID(OfficeId)->GetParent(), work);
    EXPECT_EQ(manager.FindByID(HomeId)->GetIndex(), 1);
    EXPECT_EQ(manager.GetCount(), 4u);
    // Without stored states every expanded flag stays false.
    EXPECT_EQ(work->GetExpanded(0), version >= 21);
    EXPECT_FALSE(work->GetExpanded(1));
    EXPECT_EQ(manager.FindByID(HomeId)->GetExpanded(1), version >= 21);
    if (version >= 21) {
        // Save writes records with states, so a byte-for-byte match is only expected for the
        // layouts that have them.
        EXPECT_EQ(Save(), TreeSection(version));
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, CategoryFileTest, testing::Values(7, 20, 21, 22));

TEST_F(CategoryFileTest, everyTruncationFailsCleanly)
{
    const Bytes good = TreeSection(22);
    // Every strict prefix, from empty up to one byte short, must throw EStreamError.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_THROW(Load(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), 22), EStreamError)
            << "cut at " << cut;
}

TEST_F(CategoryFileTest, countsBeyondTheDataAndEndlessNestingAreRefused)
{
    Bytes huge = TreeSection(22);
    const std::int32_t many = 1 << 30;
    // Overwrites the first four bytes, where the top-level count sits, with the host-order bytes
    // of 1 << 30.
    std::memcpy(huge.data(), &many, 4);
    EXPECT_THROW(Load(huge, 22), EStreamError);

    // Every category holding one more: deeper than any user's tree.
    TMemoryStream stream;
    TArch a(stream);
    // Each level writes a count of 1 and then a version-20 record with name "n" and image 0, so
    // every node holds the next one, 5000 deep; the final 0 ends the innermost.
    for (int depth = 0; depth < 5000; ++depth) {
        a.WriteInt(1);
        a.WriteString("");
        a.WriteString("n");
        a.WriteInt(0);
    }
    a.WriteInt(0);
    EXPECT_THROW(Load(stream.Bytes(), 20), EStreamError);
}
