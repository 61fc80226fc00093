/*
 * Tests how an opening handles a journal that is cut short, damaged, or paired with another
 * database file. The fixture makes three journaled edits and keeps the model bytes and journal
 * size after each. A test can then rewrite the journal and predict which state an opening must
 * show. The tests check how many records were applied, whether the journal is dropped, set aside
 * or left alone, and whether a later edit is journaled again.
 */
#include <filesystem>

#include "JournalFixture.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo::test {
namespace {

// Three edits, each one record: the model after each, and the journal's size after each.
class JournalDamage : public JournalTest {
protected:
    JournalDamage()
    {
        TJournalModel model(database);
        states.push_back(model.Bytes());
        // Size 0 stands for no records, so states[k] and sizes[k] both describe the state after k
        // records.
        sizes.push_back(0);
        for (int task : {1, 4, 9}) {
            model.facade.GetTaskManager().ToggleDone(task);
            states.push_back(model.Bytes());
            // Journal sizes grow with each edit, so sizes[k] is the end offset of record k.
            sizes.push_back(std::filesystem::file_size(Journal()));
        }
        journal = FileBytes(Journal());
    }

    // The state the file and the first `records` records give.
    std::size_t CompleteRecords(std::size_t length) const
    {
        // Counts the records that end within the first length bytes. With sizes {0, 100, 180, 260}
        // and length 179, only record 1 ends in time, so the result is 1.
        std::size_t records = 0;
        while (records + 1 < sizes.size() && sizes[records + 1] <= length)
            ++records;
        return records;
    }

    std::vector<std::vector<std::uint8_t>> states;
    std::vector<std::uint64_t> sizes;
    std::vector<std::uint8_t> journal;
};

TEST_F(JournalDamage, aJournalCutShortAppliesEveryCompleteRecord_andTheNextAppendReplacesTheTornTail)
{
    // Every length below 48 tears the journal near its start. Lengths 1, 2, 8 and 20 bytes short
    // of each record's end tear that record's tail.
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length < 48; ++length)
        lengths.push_back(length);
    for (std::size_t k = 1; k < sizes.size(); ++k)
        for (std::size_t delta : {1u, 2u, 8u, 20u})
            lengths.push_back(static_cast<std::size_t>(sizes[k]) - delta);
    for (const std::size_t length : lengths) {
        std::vector<std::uint8_t> cut(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(length));
        PutFileBytes(Journal(), cut);
        std::vector<std::uint8_t> live;
        {
            TJournalModel model(database);
            ASSERT_TRUE(model.loaded) << length;
            // A torn record must be ignored, leaving exactly the state of the complete records
            // before it.
            EXPECT_EQ(model.Bytes(), states[CompleteRecords(length)]) << "cut at " << length;
            model.facade.GetTaskManager().ToggleDone(20);
            // The edit after the tear goes to the journal, not to an unsaved state.
            EXPECT_FALSE(model.facade.GetSaveState().Unsaved) << length;
            live = model.Bytes();
        }
        TJournalModel again(database);
        // The reopening shows the new edit, so the append replaced the torn bytes instead of
        // writing after them.
        EXPECT_EQ(again.Bytes(), live) << "appended after a cut at " << length;
    }
}

TEST_F(JournalDamage, aRecordWithABadChecksumEndsTheJournal)
{
    // A byte inside the second record's payload.
    std::vector<std::uint8_t> damaged = journal;
    // The second record starts at sizes[1], so offset 30 falls inside it. One bit is flipped.
    damaged[static_cast<std::size_t>(sizes[1]) + 30] ^= 0x40;
    PutFileBytes(Journal(), damaged);
    TJournalModel model(database);
    ASSERT_TRUE(model.loaded);
    // Only the first record is applied, and everything from the bad record on is dropped.
    EXPECT_EQ(model.facade.GetJournalLoad().Applied, 1u);
    EXPECT_EQ(model.Bytes(), states[1]);
}

TEST_F(JournalDamage, aJournalOfAnotherFileWhoseChangesTheFileHolds_isDropped)
{
    {
        TJournalModel model(database);
        model.facade.Save(); // the file holds everything; the journal goes
    }
    ASSERT_FALSE(FileExists(Journal()));
    // The old journal returns beside a file that already holds all its edits.
    PutFileBytes(Journal(), journal);
    TJournalModel model(database);
    ASSERT_TRUE(model.loaded);
    EXPECT_TRUE(model.facade.GetJournalLoad().Foreign);
    EXPECT_TRUE(model.facade.GetJournalLoad().Contained);
    EXPECT_EQ(model.Bytes(), states.back());
    EXPECT_FALSE(FileExists(Journal()));
    // A dropped journal whose changes the file already holds leads to no warning.
    EXPECT_TRUE(model.services.Prompt.Warnings.empty());
}

TEST_F(JournalDamage, aJournalOfAnotherFileWithChangesItLacks_isSetAsideAndTheUserTold)
{
    const std::string other = dir.File("other.otdb");
    // The database is replaced by a different generated file with 30 tasks, which the fixture's
    // journal does not belong to.
    WriteGeneratedDatabase(other, 30);
    std::filesystem::copy_file(other, database, std::filesystem::copy_options::overwrite_existing);
    TJournalModel model(database);
    ASSERT_TRUE(model.loaded);
    EXPECT_TRUE(model.facade.GetJournalLoad().Foreign);
    EXPECT_FALSE(model.facade.GetJournalLoad().Contained);
    // The journal is not applied: the model is exactly the other file.
    EXPECT_EQ(model.Bytes(), FileBytes(other));
    const std::string aside = model.facade.GetJournalLoad().AsidePath;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(FileBytes(aside), journal);
    EXPECT_FALSE(FileExists(Journal()));
    ASSERT_EQ(model.services.Prompt.Warnings.size(), 1u);
    // The warning must contain the aside path, so the user can find the set-aside journal.
    EXPECT_NE(model.services.Prompt.Warnings[0].find(aside), std::string::npos);

    // The next edit starts a journal of its own for this file.
    model.facade.GetTaskManager().ToggleDone(2);
    const std::vector<std::uint8_t> live = model.Bytes();
    // The stream is closed before the reopening, so the reopening reads what this model wrote.
    model.facade.CloseStream();
    TJournalModel again(database);
    EXPECT_FALSE(again.facade.GetJournalLoad().Foreign);
    EXPECT_EQ(again.Bytes(), live);
}

TEST_F(JournalDamage, aReadOnlyOpeningShowsAForeignJournalsFileWithoutIt_andLeavesTheJournal)
{
    const std::string other = dir.File("other.otdb");
    WriteGeneratedDatabase(other, 30);
    std::filesystem::copy_file(other, database, std::filesystem::copy_options::overwrite_existing);
    TJournalModel model(database, SystemFileSystem(), TDatabaseFile::TAccess::ReadOnly);
    ASSERT_TRUE(model.loaded);
    EXPECT_TRUE(model.facade.GetJournalLoad().Foreign);
    EXPECT_EQ(model.Bytes(), FileBytes(other));
    // Read-only, the journal is neither applied nor moved, and its bytes stay as they were.
    EXPECT_EQ(FileBytes(Journal()), journal);
}

} // namespace
} // namespace orlo::test
