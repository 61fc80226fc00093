#include <map>
#include <random>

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
            ASSERT_EQ(manager.FindByID(id), expected < 0 ? nullptr : manager.GetTask(static_cast<std::size_t>(expected)))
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
        ITMTask* task = AddTask(std::string("t").append(std::to_string(i)));   // not "t" + ...: a GCC 12 false -Wrestrict
        // Every fifth task repeats an earlier identity, as a damaged file may.
        const std::string id = i % 5 == 4 ? ids[i / 2] : NearIdentity(i);
        task->SetIDString(id);
        ids.push_back(id);
    }
    ids.push_back(NearIdentity(Count + 1));   // never used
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
            manager.MoveTask(below(count), below(count));   // refused when both are the same
            break;
        default:
            manager.GetTask(static_cast<std::size_t>(below(count)))->SetIDString(ids[static_cast<std::size_t>(below(ids.size()))]);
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
    ids.push_back(NearIdentity(1000));   // never used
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

} // namespace
} // namespace orlo::test
