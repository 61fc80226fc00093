#include "JournalFixture.h"
#include "model/categories/ITMCategory.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo::test {
namespace {

using TMode = TFailingFileSystem::TMode;

// The n-th file operation of an edit's append fails, for every n: an edit reported saved is
// there after the next load; one reported unsaved stays in memory and is saved by a retry, or,
// when the disk keeps failing, the next load shows the model before or after it, nothing else.
// The database file is never touched.
TEST_F(JournalTest, aFailingFileLayerAtEveryStepOfAnAppend)
{
    std::vector<std::uint8_t> file = FileBytes(database);
    for (const TMode mode : {TMode::Once, TMode::FromThenOn}) {
        bool failed = true;
        for (int n = 1; failed; ++n) {
            std::vector<std::uint8_t> before;
            std::vector<std::uint8_t> after;
            bool saved = false;
            {
                TFailingFileSystem fs;
                TJournalModel model(database, fs);
                ASSERT_TRUE(model.loaded);
                model.facade.GetTaskManager().ToggleDone(2); // a first record, so that both cases
                before = model.Bytes(); // append to a journal that exists
                fs.Mode = mode;
                fs.FailAt = fs.Operations + n;
                model.facade.GetTaskManager().ToggleDone(n % 40);
                after = model.Bytes();
                failed = fs.Operations >= fs.FailAt;
                saved = !model.facade.GetSaveState().Unsaved;
                EXPECT_EQ(saved, !failed) << n;
                if (!saved) {
                    EXPECT_FALSE(model.facade.GetSaveState().LastError.empty()) << n;
                }
                if (!saved && mode == TMode::Once) {
                    EXPECT_TRUE(model.facade.RetryUnsaved()) << n;
                    saved = true;
                }
            }
            TJournalModel again(database);
            ASSERT_TRUE(again.loaded) << n;
            if (saved) {
                EXPECT_EQ(again.Bytes(), after) << n;
            } else {
                const std::vector<std::uint8_t> loaded = again.Bytes();
                EXPECT_TRUE(loaded == before || loaded == after) << n;
            }
            EXPECT_EQ(FileBytes(database), file) << n;
            again.facade.Save(); // the next round starts from a file without a journal
            file = FileBytes(database);
        }
    }
}

// The n-th file operation of a compaction fails, for every n: every edit stays (in the journal
// or in the new file) and the database file is exactly the old or the new one.
TEST_F(JournalTest, aFailingFileLayerAtEveryStepOfACompaction)
{
    for (const TMode mode : {TMode::Once, TMode::FromThenOn}) {
        bool failed = true;
        for (int n = 1; failed; ++n) {
            const std::vector<std::uint8_t> old = FileBytes(database);
            std::vector<std::uint8_t> live;
            {
                TFailingFileSystem fs;
                TJournalModel model(database, fs);
                ASSERT_TRUE(model.loaded);
                model.facade.GetTaskManager().ToggleDone(n % 40);
                model.facade.GetTaskManager().CreateTasksFromText(
                    model.facade.GetCategoryManager().GetRoot()->GetChild(0)->GetIDString(),
                    "task " + std::to_string(n));
                ASSERT_FALSE(model.facade.GetSaveState().Unsaved);
                live = model.Bytes();
                fs.Mode = mode;
                fs.FailAt = fs.Operations + n;
                try {
                    model.facade.Save();
                } catch (const EStreamError&) {
                }
                failed = fs.Operations >= fs.FailAt;
            }
            const std::vector<std::uint8_t> now = FileBytes(database);
            EXPECT_TRUE(now == old || now == live) << n;
            TJournalModel again(database);
            ASSERT_TRUE(again.loaded) << n << ": " << again.facade.GetLastLoadError();
            EXPECT_EQ(again.Bytes(), live) << n;
        }
    }
}

} // namespace
} // namespace orlo::test
