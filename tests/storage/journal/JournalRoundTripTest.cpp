/*
 * Checks that an edit reaches the journal beside the database rather than the file, that loading
 * replays it, and that a save compacts it into the file and removes the journal. One parametrised
 * test runs each kind from JournalEdits alone. The other tests cover edits spread over several
 * runs, a compaction with no edits, edits appended while a compaction writes, and the journal's
 * permissions under read-only opening. Models are compared by their serialised bytes.
 */
#include "JournalEdits.h"
#include "JournalFixture.h"

namespace orlo::test {
namespace {

// Each instance gets a fresh generated database from the JournalTest constructor.
class JournalRoundTrip : public JournalTest, public ::testing::WithParamInterface<TJournalEdit> {};

// Every kind of edit: reported saved, kept in the journal alone, and loaded again exactly as the
// live model had it; a compaction then puts it into the file and removes the journal.
TEST_P(JournalRoundTrip, anEditLoadsBackAsTheLiveModelHadIt_andCompactsIntoTheFile)
{
    // Taken before any model opens, to show later that the edit leaves the database file
    // untouched.
    const std::vector<std::uint8_t> fileBefore = FileBytes(database);
    std::vector<std::uint8_t> live;
    {
        TJournalModel model(database);
        ASSERT_TRUE(model.loaded);
        // Compared with live to reject an edit that changes nothing.
        const std::vector<std::uint8_t> before = model.Bytes();
        GetParam().Apply(model.facade);
        EXPECT_FALSE(model.facade.GetSaveState().Unsaved) << model.facade.GetSaveState().LastError;
        live = model.Bytes();
        ASSERT_NE(live, before) << "the edit changed nothing";
    }
    EXPECT_EQ(FileBytes(database), fileBefore);
    ASSERT_TRUE(FileExists(Journal()));
    {
        TJournalModel model(database);
        ASSERT_TRUE(model.loaded) << model.facade.GetLastLoadError();
        // At least one journal record was applied on load.
        EXPECT_GE(model.facade.GetJournalLoad().Applied, 1u);
        EXPECT_EQ(model.Bytes(), live);
        // The save compacts, so afterwards the file must equal live and the journal must be gone.
        model.facade.Save();
    }
    EXPECT_FALSE(FileExists(Journal()));
    EXPECT_EQ(FileBytes(database), live);
}

INSTANTIATE_TEST_SUITE_P(Edits, JournalRoundTrip, ::testing::ValuesIn(JournalEdits()),
                         [](const auto& edit) { return std::string(edit.param.Name); });

TEST_F(JournalTest, editsOverSeveralRunsApplyInOrder)
{
    std::vector<std::uint8_t> live;
    for (const TJournalEdit& edit : JournalEdits()) {
        // Skipped because clearing would leave the later edits' fixed task indices without tasks.
        if (std::string(edit.Name) == "clearEverything")
            continue;
        TJournalModel model(database);
        ASSERT_TRUE(model.loaded) << edit.Name << ": " << model.facade.GetLastLoadError();
        // live is empty only on the first pass; on each later pass the load must give what the
        // previous run left.
        if (!live.empty()) {
            EXPECT_EQ(model.Bytes(), live) << "before " << edit.Name;
        }
        edit.Apply(model.facade);
        live = model.Bytes();
    }
    TJournalModel model(database);
    EXPECT_EQ(model.Bytes(), live);
}

TEST_F(JournalTest, aDatabaseLoadedAndCompactedWithoutEditsKeepsItsBytes)
{
    const std::vector<std::uint8_t> before = FileBytes(database);
    {
        TJournalModel model(database);
        ASSERT_TRUE(model.loaded);
        model.facade.Save();
        // The compaction is done by hand: take the bytes and the sequence they cover, write them,
        // then report completion.
        const TTMFacade::TCompactionInput input = model.facade.PrepareCompaction();
        EXPECT_EQ(input.Bytes, before);
        model.store->Compact(input.Bytes, input.ThroughSequence);
        model.facade.CompactionFinished(input.ThroughSequence, input.Bytes.size(), {});
    }
    EXPECT_EQ(FileBytes(database), before);
    EXPECT_FALSE(FileExists(Journal()));
}

TEST_F(JournalTest, aCompactionKeepsTheEditsAppendedWhileItWrote)
{
    TJournalModel model(database);
    model.facade.GetTaskManager().ToggleDone(1);
    // ThroughSequence covers only the first toggle.
    const TTMFacade::TCompactionInput input = model.facade.PrepareCompaction();
    // Appended after the bytes were taken, before they reach the disk.
    model.facade.GetTaskManager().ToggleDone(2);
    model.store->Compact(input.Bytes, input.ThroughSequence);
    model.facade.CompactionFinished(input.ThroughSequence, input.Bytes.size(), {});
    model.facade.GetTaskManager().ToggleDone(3);
    const std::vector<std::uint8_t> live = model.Bytes();
    EXPECT_EQ(FileBytes(database), input.Bytes);
    ASSERT_TRUE(FileExists(Journal()));

    model.facade.CloseStream();
    TJournalModel again(database);
    // Two records survive: the toggle appended during the compaction and the one after it.
    EXPECT_EQ(again.facade.GetJournalLoad().Applied, 2u);
    EXPECT_EQ(again.Bytes(), live);
}

TEST_F(JournalTest, theJournalIsOwnerOnly_andReadOnlyOpeningNeverWritesIt)
{
    {
        TJournalModel model(database);
        model.facade.GetTaskManager().ToggleDone(1);
    }
    // Only the owner read and write bits may be set on the journal.
    EXPECT_EQ(std::filesystem::status(Journal()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::vector<std::uint8_t> journal = FileBytes(Journal());
    const std::vector<std::uint8_t> file = FileBytes(database);
    {
        TJournalModel model(database, SystemFileSystem(), TDatabaseFile::TAccess::ReadOnly);
        ASSERT_TRUE(model.loaded);
        EXPECT_EQ(model.facade.GetJournalLoad().Applied, 1u);
    }
    EXPECT_EQ(FileBytes(Journal()), journal);
    EXPECT_EQ(FileBytes(database), file);
}

} // namespace
} // namespace orlo::test
