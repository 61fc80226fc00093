#include <functional>
#include <map>
#include <random>
#include <set>

#include "TaskTestFixture.h"
#include "model/core/TMProduct.h"
#include "model/fileformat/TArch.h"

namespace orlo::test {
namespace {

// The identity index against a plain search of the list, through enough tasks, duplicates,
// deletes, moves and new identities that entries share runs of the index and are shifted back
// when one before them goes.
class TaskIdentityIndex : public TaskFixture {
protected:
    // Each identity text of the list with the position of its first task, by walking the list.
    std::map<std::string, int> FirstPositions() const
    {
        std::map<std::string, int> first;
        for (std::size_t i = 0; i < manager.GetCount(); ++i)
            first.emplace(manager.GetTask(i)->GetIDString(), static_cast<int>(i));
        return first;
    }
    void ExpectIndexAgreesWithSearch(const std::vector<std::string>& ids, const std::string& step) const
    {
        const std::map<std::string, int> first = FirstPositions();
        for (const std::string& id : ids) {
            const auto found = first.find(id);
            const int expected = found == first.end() ? -1 : found->second;
            ASSERT_EQ(manager.IndexOf(id), expected) << step << " " << id;
            ASSERT_EQ(manager.FindByID(id),
                      expected < 0 ? nullptr : manager.GetTask(static_cast<std::size_t>(expected)))
                << step << " " << id;
        }
    }
};

// Identities that differ in one digit only, as a hand-made file may hold them.
std::string NearIdentity(std::size_t n)
{
    std::string text = "{00000000-0000-4000-8000-000000000000}";
    const std::string digits = std::to_string(n);
    text.replace(text.size() - 1 - digits.size(), digits.size(), digits);
    return text;
}

TEST_F(TaskIdentityIndex, findsTheFirstInListOrderThroughDeletesMovesAndNewIdentities)
{
    constexpr std::size_t Count = 600;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < Count; ++i) {
        ITMTask* task = AddTask(std::string("t").append(std::to_string(i))); // not "t" + ...: a GCC 12 false -Wrestrict
        // Every fifth task repeats an earlier identity, as a damaged file may.
        const std::string id = i % 5 == 4 ? ids[i / 2] : NearIdentity(i);
        task->SetIDString(id);
        ids.push_back(id);
    }
    ids.push_back(NearIdentity(Count + 1)); // never used
    ExpectIndexAgreesWithSearch(ids, "after adding");

    std::mt19937 draw(7);
    const auto below = [&draw](std::size_t n) { return static_cast<int>(draw() % n); };
    for (int step = 0; step < 300 && manager.GetCount() > 2; ++step) {
        const std::size_t count = manager.GetCount();
        switch (step % 3) {
        case 0:
            ASSERT_TRUE(manager.DeleteTask(below(count), false));
            break;
        case 1:
            manager.MoveTask(below(count), below(count)); // refused when both are the same
            break;
        default:
            manager.GetTask(static_cast<std::size_t>(below(count)))
                ->SetIDString(ids[static_cast<std::size_t>(below(ids.size()))]);
            break;
        }
        if (step % 25 == 0)
            ExpectIndexAgreesWithSearch(ids, std::string("step ").append(std::to_string(step)));
    }
    ExpectIndexAgreesWithSearch(ids, "at the end");
}

// Tasks read from the file are indexed together once the block is read: the same, with every
// task read a second time (each identity twice, as a damaged file may hold it), through a read
// that fails half-way, and afterwards when identities change and tasks go.
TEST_F(TaskIdentityIndex, tasksReadAreFoundFirstInListOrderAndStayIndexed)
{
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < 300; ++i) {
        AddTask(std::string("t").append(std::to_string(i)))->SetIDString(NearIdentity(i));
        ids.push_back(NearIdentity(i));
    }
    ids.push_back(NearIdentity(1000)); // never used
    std::vector<ITMTask*> all;
    for (std::size_t i = 0; i < manager.GetCount(); ++i)
        all.push_back(manager.GetTask(i));
    TMemoryStream stream;
    TTMArch arch(stream);
    arch.FileVersion = DatabaseVersion;
    manager.WriteTasks(arch, all);
    const std::vector<std::uint8_t> block = stream.Bytes();

    std::vector<ITMTask*> read;
    stream.Seek(0);
    manager.ReadTasks(arch, false, nullptr, read);
    ASSERT_EQ(read.size(), 300u);
    ExpectIndexAgreesWithSearch(ids, "read again");

    // Cut short in its last record: nothing of that block stays, the index still agrees.
    TMemoryStream cut(std::vector<std::uint8_t>(block.begin(), block.end() - 5));
    TTMArch cutArch(cut);
    cutArch.FileVersion = DatabaseVersion;
    EXPECT_THROW(manager.ReadTasks(cutArch, false, nullptr, read), EStreamError);
    EXPECT_EQ(manager.GetCount(), 600u);
    ExpectIndexAgreesWithSearch(ids, "after a failed read");

    // The originals go: the copies read are found in their place.
    for (int i = 0; i < 300; i += 2)
        ASSERT_TRUE(manager.DeleteTask(300 - 1 - i, false));
    ExpectIndexAgreesWithSearch(ids, "after deleting");
    read.back()->SetIDString(NearIdentity(2000));
    ids.push_back(NearIdentity(2000));
    ExpectIndexAgreesWithSearch(ids, "after a new identity");
}

// A block of task records as the file holds it: `count` tasks named and linked with texts of
// many lengths, so that records differ in size and a cut falls anywhere in one. The tasks are
// made for the writing and deleted again; their identity texts are returned in `ids`.
class TaskReadBlock : public TaskIdentityIndex {
protected:
    std::vector<std::uint8_t> WriteBlock(std::size_t count, const std::function<std::string(std::size_t)>& identity,
                                         std::vector<std::string>& ids)
    {
        const std::size_t before = manager.GetCount();
        std::vector<ITMTask*> made;
        for (std::size_t i = 0; i < count; ++i) {
            ITMTask* task = AddTask(std::string("block ").append(i * 7 % 40, 'n'));
            task->SetURL(std::string("https://").append(i * 13 % 60, 'u'));
            task->SetIDString(identity(i));
            ids.push_back(identity(i));
            made.push_back(task);
        }
        TMemoryStream stream;
        TTMArch arch(stream);
        arch.FileVersion = DatabaseVersion;
        manager.WriteTasks(arch, made);
        while (manager.GetCount() > before)
            manager.DeleteTask(static_cast<int>(manager.GetCount()) - 1, false);
        return stream.Bytes();
    }
    std::vector<ITMTask*> ReadBlock(const std::vector<std::uint8_t>& bytes, ITMCategory* pasteInto = nullptr)
    {
        TMemoryStream stream(bytes);
        TTMArch arch(stream);
        arch.FileVersion = DatabaseVersion;
        std::vector<ITMTask*> read;
        manager.ReadTasks(arch, pasteInto != nullptr, pasteInto, read);
        return read;
    }
    std::vector<ITMTask*> ListedTasks() const
    {
        std::vector<ITMTask*> tasks;
        for (std::size_t i = 0; i < manager.GetCount(); ++i)
            tasks.push_back(manager.GetTask(i));
        return tasks;
    }
};

// A block cut short anywhere, into a list of tasks made and read before it, some of the block
// repeating their identities: nothing of it stays, neither in the list nor in the index, and
// the whole block then reads and its repeated identities still find the earlier tasks.
TEST_F(TaskReadBlock, aBlockCutAnywhereLeavesListAndIndexAsTheyWere)
{
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < 30; ++i) {
        AddTask(std::string("made ").append(std::to_string(i)))->SetIDString(NearIdentity(i));
        ids.push_back(NearIdentity(i));
    }
    std::vector<std::string> blockIds;
    ReadBlock(WriteBlock(
        20, [](std::size_t i) { return NearIdentity(100 + i); }, ids));
    // Every sixth record repeats a task of the list.
    const std::vector<std::uint8_t> block = WriteBlock(
        150, [](std::size_t i) { return i % 6 == 5 ? NearIdentity(i) : NearIdentity(200 + i); }, blockIds);
    ids.insert(ids.end(), blockIds.begin(), blockIds.end());
    const std::vector<ITMTask*> before = ListedTasks();

    // Every byte of the first records, then strides through the rest.
    for (std::size_t cut = 0; cut < block.size(); cut += cut < 600 ? 1 : 97) {
        const std::vector<std::uint8_t> part(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_THROW(ReadBlock(part), EStreamError) << "cut at " << cut;
        ASSERT_EQ(ListedTasks(), before) << "cut at " << cut;
        if (cut % 10 == 0)
            ExpectIndexAgreesWithSearch(ids, std::string("cut at ").append(std::to_string(cut)));
    }
    ExpectIndexAgreesWithSearch(ids, "after the cuts");

    const std::vector<ITMTask*> read = ReadBlock(block);
    ASSERT_EQ(read.size(), 150u);
    ExpectIndexAgreesWithSearch(ids, "read whole");
    EXPECT_EQ(manager.FindByID(NearIdentity(5)), before[5]);
    EXPECT_EQ(manager.FindByID(NearIdentity(200)), read[0]);
}

// Tasks of several blocks leave one at a time in a random order, between moves, swaps and new
// identities; the rest go at once with the list. The index agrees with a search all along, and
// the sanitizer sees every task freed once, whatever the order.
TEST_F(TaskReadBlock, tasksOfBlocksLeaveOneByOneInAnyOrder)
{
    std::vector<std::string> ids;
    const std::vector<std::uint8_t> block = WriteBlock(
        40, [](std::size_t i) { return NearIdentity(i); }, ids);
    auto& tasks = dynamic_cast<TTMTaskManager&>(manager);
    for (int copy = 0; copy < 3; ++copy) {
        AddTask("made between blocks");
        ReadBlock(block);
    }
    ids.push_back(NearIdentity(1000));
    ExpectIndexAgreesWithSearch(ids, "read");

    std::mt19937 draw(23);
    const auto below = [&draw](std::size_t n) { return static_cast<std::size_t>(draw() % n); };
    for (int step = 0; manager.GetCount() > 20; ++step) {
        const std::size_t count = manager.GetCount();
        switch (step % 4) {
        case 0:
        case 1:
            ASSERT_TRUE(manager.DeleteTask(static_cast<int>(below(count)), false));
            break;
        case 2:
            tasks.SwapTasks(below(count), below(count));
            manager.MoveTask(static_cast<int>(below(count)), static_cast<int>(below(count)));
            break;
        default:
            manager.GetTask(below(count))->SetIDString(ids[below(ids.size())]);
            break;
        }
        if (step % 10 == 0)
            ExpectIndexAgreesWithSearch(ids, std::string("step ").append(std::to_string(step)));
    }
    ExpectIndexAgreesWithSearch(ids, "before clearing");
    manager.Clear();
    EXPECT_EQ(manager.GetCount(), 0u);
    ExpectIndexAgreesWithSearch(ids, "cleared");
}

// Pasted records keep none of their identities: into a list that holds the tasks they were
// copied from, each pasted task is found under a fresh identity of its own, and the loaded
// tasks still under theirs, also once the pasted ones are gone again.
TEST_F(TaskReadBlock, pastedTasksGetFreshIdentitiesBesideLoadedOnes)
{
    std::vector<std::string> ids;
    const std::vector<std::uint8_t> block = WriteBlock(
        30, [](std::size_t i) { return NearIdentity(i); }, ids);
    const std::vector<ITMTask*> loaded = ReadBlock(block);
    const std::vector<ITMTask*> pasted = ReadBlock(block, category);
    ASSERT_EQ(pasted.size(), loaded.size());

    std::set<std::string> seen(ids.begin(), ids.end());
    for (ITMTask* task : pasted) {
        EXPECT_TRUE(seen.insert(task->GetIDString()).second) << task->GetIDString();
        EXPECT_EQ(manager.FindByID(task->GetIDString()), task);
        EXPECT_EQ(task->GetCategory(), category);
    }
    ExpectIndexAgreesWithSearch(std::vector<std::string>(seen.begin(), seen.end()), "pasted");
    for (std::size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(manager.FindByID(ids[i]), loaded[i]);

    while (manager.GetCount() > loaded.size())
        ASSERT_TRUE(manager.DeleteTask(static_cast<int>(loaded.size()), false));
    ExpectIndexAgreesWithSearch(std::vector<std::string>(seen.begin(), seen.end()), "pasted ones deleted");
}

// A task's identity text parses as TGUID::Parse parses it: the stored upper-case form takes a
// shorter path, and every byte next to the digit ranges, in every digit place, is still no digit.
TEST_F(TaskIdentityIndex, identityTextsParseAsIdentitiesDo)
{
    TTMTask* task = AddTask("t");
    std::mt19937 draw(11);
    std::vector<std::string> valid;
    for (int i = 0; i < 200; ++i) {
        TGUID id;
        id.Data1 = static_cast<std::uint32_t>(draw());
        id.Data2 = static_cast<std::uint16_t>(draw());
        id.Data3 = static_cast<std::uint16_t>(draw());
        for (std::uint8_t& byte : id.Data4)
            byte = static_cast<std::uint8_t>(draw());
        valid.push_back(id.ToString());
    }
    valid.push_back("{00000000-0000-0000-0000-000000000000}");
    valid.push_back("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}");
    valid.push_back("{0123abcd-00ef-4a5b-8c01-deadbeef007f}");
    valid.push_back("{0123ABcd-00eF-4A5b-8C01-DEADbeef007F}");
    for (const std::string& text : valid) {
        task->SetIDString(text);
        ASSERT_EQ(std::optional<TGUID>(task->GetID()), TGUID::Parse(text)) << text;
    }
    const std::string base = "{0123ABCD-89EF-4A5B-8C01-DEADBEEF007F}";
    std::vector<std::string> invalid = {"", base.substr(1), base.substr(0, 37), base + "0", "(" + base.substr(1)};
    for (const std::size_t dash : {9u, 14u, 19u, 24u}) {
        invalid.push_back(base);
        invalid.back()[dash] = '0';
    }
    for (std::size_t at = 1; at < 37; ++at) {
        if (base[at] == '-')
            continue;
        for (const char byte : {'/', ':', '@', 'G', '`', 'g', ' ', '\0', '\x80', '\xB0', '\xC1', '\xFF'}) {
            invalid.push_back(base);
            invalid.back()[at] = byte;
        }
    }
    for (const std::string& text : invalid) {
        ASSERT_FALSE(TGUID::Parse(text).has_value()) << testing::PrintToString(text);
        task->SetIDString(base);
        task->SetIDString(text);
        // Text that is no identity gives a fresh one.
        ASSERT_NE(task->GetIDString(), base) << testing::PrintToString(text);
        ASSERT_EQ(TGUID::Parse(task->GetIDString()), std::optional<TGUID>(task->GetID()));
    }
}

} // namespace
} // namespace orlo::test
