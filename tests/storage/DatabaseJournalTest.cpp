/*
 * Tests the journal kept next to a database file. ScanJournal decides which encoded records count,
 * and TDatabaseFile appends records, reads them back, compacts them into a new file and sets aside
 * journals that belong to another file. A journal starts with a header naming the identity of the
 * file it extends, and a record counts only while it is whole, undamaged and numbered in sequence.
 * The tests read the file with ReadAll or ReadForLoad before calling ReadJournal. Compact writes
 * content that covers records through a given sequence, and later appends must survive it, whether
 * they come from another thread or just before its rename.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

#include "FailingFileSystem.h"
#include "PassThroughFileSystem.h"
#include "TestDoubles.h"
#include "model/fileformat/TMStream.h"
#include "storage/AtomicFile.h"
#include "storage/DatabaseFile.h"
#include "storage/JournalFormat.h"

namespace orlo::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Length and content both depend on n, so records are told apart: Payload(3) is 13 bytes of value
// 3.
Bytes Payload(int n)
{
    return Bytes(static_cast<std::size_t>(10 + n), static_cast<std::uint8_t>(n));
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Which records a journal's bytes count, record by record.
TEST(JournalFormatTest, recordsCountUpToTheFirstThatIsCutShortDamagedOrOutOfSequence)
{
    const TFileIdentity base = TFileIdentity::Of(Bytes{1, 2, 3});
    const Bytes header = EncodeJournalHeader(base);
    const Bytes r1 = EncodeJournalRecord(TJournalKind::Change, 1, Payload(1));
    const Bytes r2 = EncodeJournalRecord(TJournalKind::Change, 2, Payload(2));
    // In the accepted sequence the compaction record carries the same number as the change before
    // it, 2, and its mark names 2 as well; r3 then continues at 3.
    const Bytes mark = EncodeJournalRecord(TJournalKind::Compaction, 2, EncodeCompactionMark({base, 2}));
    const Bytes r3 = EncodeJournalRecord(TJournalKind::Change, 3, Payload(3));
    Bytes damaged = r2;
    // Flipping one bit inside r2 must make that record fail its check.
    damaged[20] ^= 1;
    Bytes badHeader = header;
    // One flipped bit in the header must make the whole header invalid.
    badHeader[10] ^= 1;
    struct TCase {
        const char* Name;
        Bytes Journal;
        bool HeaderValid;
        std::size_t Entries;
    };
    // Each case gives whether the header is accepted and how many leading records count. A bad
    // header counts nothing even when records follow, and a bad record stops the count at those
    // before it: r1, a damaged r2 and r3 count 1. The first record may carry any number, such as
    // 41.
    const TCase cases[] = {
        {"empty", {}, false, 0},
        {"header cut short", Bytes(header.begin(), header.end() - 1), false, 0},
        {"header damaged", Concat({badHeader, r1}), false, 0},
        {"header alone", header, true, 0},
        {"three changes and a compaction", Concat({header, r1, r2, mark, r3}), true, 4},
        {"last record cut short", Concat({header, r1, Bytes(r2.begin(), r2.end() - 1)}), true, 1},
        {"record damaged", Concat({header, r1, damaged, r3}), true, 1},
        {"sequence gap", Concat({header, r1, r3}), true, 1},
        {"sequence repeated", Concat({header, r1, r1}), true, 1},
        {"compaction with a number of its own",
         Concat({header, r1, EncodeJournalRecord(TJournalKind::Compaction, 2, EncodeCompactionMark({base, 1}))}), true,
         1},
        {"first record numbered anyhow", Concat({header, EncodeJournalRecord(TJournalKind::Change, 41, Payload(1))}),
         true, 1},
    };
    for (const TCase& c : cases) {
        const TJournalScan scan = ScanJournal(c.Journal);
        EXPECT_EQ(scan.HeaderValid, c.HeaderValid) << c.Name;
        EXPECT_EQ(scan.Entries.size(), c.Entries) << c.Name;
        if (c.HeaderValid) {
            EXPECT_EQ(scan.Base, base) << c.Name;
        }
        if (!scan.Entries.empty()) {
            // ValidEnd is the end of the last counted record, so a torn or damaged tail lies past
            // it.
            EXPECT_EQ(scan.ValidEnd, scan.Entries.back().Offset + scan.Entries.back().Length) << c.Name;
        }
    }
}

class DatabaseJournalTest : public ::testing::Test {
protected:
    // Every test starts from the same five bytes; the constructor body runs after dir and path are
    // initialised.
    DatabaseJournalTest() { WriteFileAtomically(SystemFileSystem(), path, Bytes{22, 0, 0, 0, 7}); }

    TTempDir dir;
    std::string path = dir.File("db.otdb");
};

// Read-write access numbers appended records from 1, and JournalSize matches the file on disk.
// Read-only access reads them back but cannot append. After the database is rewritten with the
// same length and other bytes, the journal is Foreign and its records appear only in
// ForeignRecords.
TEST_F(DatabaseJournalTest, appendedRecordsComeBackInOrder_andTheFileIdentityTellsAForeignJournal)
{
    {
        TDatabaseFile file(path, TDatabaseFile::TAccess::ReadWrite);
        file.ReadAll();
        EXPECT_TRUE(file.ReadJournal().Records.empty());
        EXPECT_EQ(file.AppendJournal(Payload(1)), 1u);
        EXPECT_EQ(file.AppendJournal(Payload(2)), 2u);
        EXPECT_EQ(file.JournalSize(), std::filesystem::file_size(file.GetJournalPath()));
    }
    {
        TDatabaseFile file(path, TDatabaseFile::TAccess::ReadOnly);
        file.ReadAll();
        const TTMJournalContents journal = file.ReadJournal();
        EXPECT_FALSE(journal.Foreign);
        EXPECT_EQ(journal.Records, (std::vector<Bytes>{Payload(1), Payload(2)}));
        EXPECT_THROW(file.AppendJournal(Payload(3)), EStreamError);
    }
    // The same size, other bytes: another file.
    WriteFileAtomically(SystemFileSystem(), path, Bytes{22, 0, 0, 0, 8});
    TDatabaseFile file(path, TDatabaseFile::TAccess::ReadOnly);
    file.ReadAll();
    const TTMJournalContents journal = file.ReadJournal();
    EXPECT_TRUE(journal.Foreign);
    EXPECT_TRUE(journal.Records.empty());
    EXPECT_EQ(journal.ForeignRecords.size(), 2u);
}

// A read-only load of a file without a journal skips the checksum. A journal that appears
// before the journal is looked at is still recognised as continuing the file; when the file
// was replaced meanwhile, the content read is no longer known and nothing is applied on a guess.
TEST_F(DatabaseJournalTest, aReadOnlyLoadWithoutAJournal_stillTellsAJournalStartedBeforeItIsLookedAt)
{
    // Each round starts with no journal and fresh content; the reader reads the file before the
    // writer appends its first record, and looks at the journal only afterwards.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "file replaced" : "same file");
        std::filesystem::remove(JournalFileFor(path));
        WriteFileAtomically(SystemFileSystem(), path, Bytes{22, 0, 0, 0, 7});
        TDatabaseFile reader(path, TDatabaseFile::TAccess::ReadOnly);
        EXPECT_EQ(reader.ReadForLoad().size(), 5u);
        {
            TDatabaseFile writer(path, TDatabaseFile::TAccess::ReadWrite);
            writer.ReadAll();
            writer.ReadJournal();
            writer.AppendJournal(Payload(1));
        }
        if (replaced)
            WriteFileAtomically(SystemFileSystem(), path, Bytes{22, 0, 0, 0, 8});
        // In the replaced round the content the reader holds no longer matches the file, so the
        // journal must be Foreign with nothing applied.
        const TTMJournalContents journal = reader.ReadJournal();
        EXPECT_EQ(journal.Foreign, replaced);
        EXPECT_EQ(journal.Records.size(), replaced ? 0u : 1u);
    }
}

TEST_F(DatabaseJournalTest, aCompactionCutShortAfterItsRename_continuesTheNewFileFromItsRecord)
{
    // A compaction whose journal rewrite fails leaves the journal with its compaction record.
    const Bytes compacted{22, 0, 0, 0, 9, 9};
    {
        TFailingFileSystem fs;
        TDatabaseFile file(path, TDatabaseFile::TAccess::ReadWrite, fs);
        file.ReadAll();
        file.ReadJournal();
        file.AppendJournal(Payload(1));
        file.AppendJournal(Payload(2));
        // Write and sync the temporary (5), the compaction record (2), rename and folder (4):
        // the next operation reads the journal for its rewrite.
        bool renamed = false;
        // Each attempt restores the original file and fails one operation further on; the loop
        // stops at the first attempt whose failure falls after the rename, leaving the journal
        // with its compaction record.
        for (int n = 1; !renamed; ++n) {
            WriteFileAtomically(SystemFileSystem(), path, Bytes{22, 0, 0, 0, 7});
            // FailAt counts from the file system's start, so it is set relative to the operations
            // already made.
            fs.FailAt = fs.Operations + n;
            try {
                file.Compact(compacted, 1);
            } catch (const EStreamError&) {
            }
            fs.FailAt = 0;
            renamed = ReadWholeFile(SystemFileSystem(), path) == compacted;
            // Stops the test if no attempt ever reaches the rename.
            ASSERT_LT(n, 40);
        }
    }
    TDatabaseFile file(path, TDatabaseFile::TAccess::ReadOnly);
    EXPECT_EQ(file.ReadAll(), compacted);
    const TTMJournalContents journal = file.ReadJournal();
    EXPECT_FALSE(journal.Foreign);
    // The compaction covered records through 1, so only Payload(2) is left to apply to the new
    // file.
    EXPECT_EQ(journal.Records, std::vector<Bytes>{Payload(2)});
}

// Appends go on while a compaction runs on another thread: the new file includes the records
// through the sequence it names, the journal keeps every later one.
TEST_F(DatabaseJournalTest, appendsDuringACompactionOnAnotherThreadAreKept)
{
    const Bytes compacted{22, 0, 0, 0, 1, 2, 3};
    std::uint64_t through = 0;
    {
        TDatabaseFile file(path, TDatabaseFile::TAccess::ReadWrite);
        file.ReadAll();
        file.ReadJournal();
        for (int i = 1; i <= 5; ++i)
            through = file.AppendJournal(Payload(i));
        // through is 5, the last sequence appended before the compaction starts; appends 6 to 40
        // on this thread race with it.
        std::thread compaction([&] { file.Compact(compacted, through); });
        for (int i = 6; i <= 40; ++i)
            file.AppendJournal(Payload(i));
        compaction.join();
        // An append after the join must land in the journal that follows the compaction.
        file.AppendJournal(Payload(41));
    }
    TDatabaseFile file(path, TDatabaseFile::TAccess::ReadOnly);
    EXPECT_EQ(file.ReadAll(), compacted);
    const TTMJournalContents journal = file.ReadJournal();
    EXPECT_FALSE(journal.Foreign);
    std::vector<Bytes> expected;
    for (int i = 6; i <= 41; ++i)
        expected.push_back(Payload(i));
    EXPECT_EQ(journal.Records, expected);
}

// The real file system, running a hook once just before the next rename.
class THookedFileSystem final : public TPassThroughFileSystem {
public:
    std::function<void()> BeforeRename;

    // std::exchange clears the hook before it runs, so it fires on one rename only, even if the
    // hook itself leads to another rename.
    int Rename(const std::string& from, const std::string& to) override
    {
        if (auto hook = std::exchange(BeforeRename, nullptr))
            hook();
        return real_.Rename(from, to);
    }
};

// A journal started while a compaction without one is about to rename its file begins with
// that compaction's record: should the process die before the journal is rewritten, its
// records still apply to the new file.
TEST_F(DatabaseJournalTest, aJournalStartedDuringACompactionAppliesToTheNewFileToo)
{
    const Bytes compacted{22, 0, 0, 0, 4, 4};
    Bytes journalAtTheRename;
    {
        THookedFileSystem fs;
        TDatabaseFile file(path, TDatabaseFile::TAccess::ReadWrite, fs);
        file.ReadAll();
        file.ReadJournal();
        // The hook appends while the compaction has written its new file but not yet renamed it,
        // and copies the journal as it stands at that moment.
        fs.BeforeRename = [&] {
            file.AppendJournal(Payload(1));
            journalAtTheRename = ReadWholeFile(SystemFileSystem(), file.GetJournalPath());
        };
        // Through 0: no record had been appended when the compaction started.
        file.Compact(compacted, 0);
    }
    // The true round reads the journal Compact left; the false round puts back the copy taken at
    // the rename, as if the process had died before the rewrite. Both must apply Payload(1) to the
    // new file.
    for (const bool rewritten : {true, false}) {
        if (!rewritten)
            WriteFileAtomically(SystemFileSystem(), path + ".journal", journalAtTheRename);
        TDatabaseFile file(path, TDatabaseFile::TAccess::ReadOnly);
        EXPECT_EQ(file.ReadAll(), compacted);
        const TTMJournalContents journal = file.ReadJournal();
        EXPECT_FALSE(journal.Foreign) << rewritten;
        EXPECT_EQ(journal.Records, std::vector<Bytes>{Payload(1)}) << rewritten;
    }
}

TEST_F(DatabaseJournalTest, aForeignJournalSetAsideKeepsItsBytesUnderAClearName)
{
    {
        TDatabaseFile file(path, TDatabaseFile::TAccess::ReadWrite);
        file.ReadAll();
        file.AppendJournal(Payload(1));
    }
    const Bytes journal = ReadWholeFile(SystemFileSystem(), path + ".journal");
    WriteFileAtomically(SystemFileSystem(), path, Bytes{22, 0, 0, 0, 5});
    TDatabaseFile file(path, TDatabaseFile::TAccess::ReadWrite);
    file.ReadAll();
    ASSERT_TRUE(file.ReadJournal().Foreign);
    // The foreign journal moves to a name starting with db.otdb.journal.not-applied-, keeping its
    // bytes, and the journal's own name becomes free.
    const std::string aside = file.SetJournalAside();
    EXPECT_NE(aside.find("db.otdb.journal.not-applied-"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(SystemFileSystem(), aside), journal);
    EXPECT_FALSE(std::filesystem::exists(path + ".journal"));
}

} // namespace
} // namespace orlo::test
