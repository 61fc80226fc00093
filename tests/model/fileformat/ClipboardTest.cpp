/*
 * Checks copying tasks to the clipboard and pasting them into another category through the facade,
 * using the test services' clipboard and settable clock. The fixture creates the categories From
 * and To and three tasks in From with a priority, note and status, and only then registers a
 * recorder for TaskAdded events, so the recorder sees nothing but paste additions. The paste test
 * checks order, positions, fresh identities, copied fields and dates; the others cover a truncated
 * clipboard payload, which must throw without adding anything, and an empty clipboard.
 */
#include "FileFormatFixture.h"
#include "model/fileformat/TMStream.h"
#include "model/tasks/ITaskEventListener.h"

namespace orlo::test {
namespace {

// Records the name and index of each added task and ignores every other event.
class TAddedRecorder final : public ITaskEventListener {
public:
    void TaskAdded(ITMTask* task, int index) override { Added.emplace_back(task->GetName(), index); }
    void TaskDeleted(int) override {}
    void TaskDeleting(ITMTask*, int) override {}
    void TaskChanged(ITMTask*) override {}
    void TasksMoved(int, int) override {}
    void TasksCleared() override {}
    std::vector<std::pair<std::string, int>> Added;
};

class ClipboardTest : public FileFormatFixture {
protected:
    ClipboardTest()
    {
        ITMCategoryManager& categories = facade.GetCategoryManager();
        from = categories.AddCategory(categories.GetRoot(), "From", 0);
        to = categories.AddCategory(categories.GetRoot(), "To", 0);
        for (const char* name : {"one", "two", "three"}) {
            ITMTask* task = facade.GetTaskManager().NewTask();
            task->SetName(name);
            task->SetCategory(from);
            task->SetPriority(4);
            task->SetNote({std::string("note of ") + name});
            task->SetStatus(1);
            originals.push_back(task);
        }
        // Registered after the originals exist, so Added holds only pasted tasks.
        facade.GetTaskManager().AddListener(&recorder);
    }

    ITMCategory* from = nullptr;
    ITMCategory* to = nullptr;
    std::vector<ITMTask*> originals;
    TAddedRecorder recorder;
};

TEST_F(ClipboardTest, copyAndPasteThreeTasks_intoAnotherCategory)
{
    // Copied out of order; the paste must keep this order, giving three, one, two.
    facade.CopyTasksToClipboard({originals[2], originals[0], originals[1]});
    ASSERT_TRUE(facade.CanPasteTasks());
    // Advancing the clock by 2.5 days makes the paste time differ from the originals' creation
    // time, so each of the four dates on a pasted task must equal the paste time.
    services.Clock.Current += 2.5;
    const TDateTime pasteTime = services.Clock.Current;

    std::vector<ITMTask*> pasted;
    facade.PasteTasksFromClipboard(to, pasted);

    ASSERT_EQ(pasted.size(), 3u);
    ASSERT_EQ(facade.GetTaskManager().GetCount(), 6u);
    const char* names[] = {"three", "one", "two"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        ITMTask* task = pasted[i];
        // Pasted tasks are appended after the three originals, at indices 3 to 5.
        EXPECT_EQ(task, Task(3 + i));
        EXPECT_EQ(task->GetName(), names[i]);
        EXPECT_EQ(task->GetCategory(), to);
        EXPECT_EQ(task->GetPriority(), 4);
        EXPECT_EQ(task->GetStatus(), 1);
        EXPECT_EQ(task->GetNote(), TTMLines{std::string("note of ") + names[i]});
        for (const ITMTask* original : originals)
            EXPECT_NE(task->GetIDString(), original->GetIDString());
        // Each copy has a fresh identity and is found through the manager's lookup.
        EXPECT_EQ(facade.GetTaskManager().FindByID(task->GetIDString()), task);
        EXPECT_EQ(task->GetDateCreated(), pasteTime);
        EXPECT_EQ(task->GetDateOpened(), pasteTime);
        EXPECT_EQ(task->GetDateCompleted(), pasteTime);
        EXPECT_EQ(task->GetDateModified(), pasteTime);
    }
    // Each announced at its own position, so that a view inserts the rows where they are.
    EXPECT_EQ(recorder.Added, (std::vector<std::pair<std::string, int>>{{"three", 3}, {"one", 4}, {"two", 5}}));
    EXPECT_EQ(originals[0]->GetCategory(), from);
}

TEST_F(ClipboardTest, damagedClipboardData_addsNothing)
{
    facade.CopyTasksToClipboard(originals);
    std::vector<std::uint8_t> data = *services.Clipboard.GetTaskData();
    // Dropping the last 5 bytes truncates the payload; the paste must then throw EStreamError, add
    // no task, fire no event and leave the facade idle.
    data.resize(data.size() - 5);
    services.Clipboard.SetTaskData(data);

    std::vector<ITMTask*> pasted;
    EXPECT_THROW(facade.PasteTasksFromClipboard(to, pasted), EStreamError);
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 3u);
    EXPECT_TRUE(recorder.Added.empty());
    EXPECT_TRUE(facade.IsIdle());
}

TEST_F(ClipboardTest, emptyClipboard_pastesNothing)
{
    // Nothing was copied, so the paste returns no tasks and the count stays at 3.
    std::vector<ITMTask*> pasted;
    facade.PasteTasksFromClipboard(to, pasted);
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 3u);
}

} // namespace
} // namespace orlo::test
