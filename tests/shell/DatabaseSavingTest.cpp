// Saving in the program over a real database file: compactions in the background, requests
// that come while one runs, failures told once and retried, and the questions at shutdown.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <condition_variable>
#include <mutex>
#include <sstream>

#include "FailingFileSystem.h"
#include "ScriptedShutdownQuestions.h"
#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/core/TMUpdateBracket.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "shell/DatabaseSaving.h"
#include "shell/ShutdownSave.h"
#include "storage/DatabaseFile.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// Runs the event loop until `done` holds (a compaction's end comes back through it).
template <class TCondition>
bool ProcessEventsUntil(TCondition done, int timeoutMs = 20000)
{
    // The clock bounds the wait: once timeoutMs (20000 by default) has passed, the helper returns
    // false, so a compaction that never ends fails its assertion instead of hanging the test run.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // Each pass lets queued events run for up to 10 ms. The end of a compaction comes back
        // through the event loop, so without this call the condition could never change.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Both flags must be clear. A request made while a compaction runs leaves the next one pending, so
// waiting on IsRunning alone could stop in the gap between the two.
bool CompactionsDone(TDatabaseSaving& saving)
{
    return ProcessEventsUntil(
        [&saving] { return !saving.Compaction().IsRunning() && !saving.Compaction().IsPending(); });
}

// The whole model as the file format has it.
std::vector<std::uint8_t> ModelBytes(TTMFacade& facade)
{
    // Saving into a memory store gives the bytes a complete file would hold. The tests compare
    // these bytes with the database file on disk.
    TMemoryStore copy;
    facade.SaveCopyTo(copy);
    return copy.Bytes;
}

// Each test gets an empty database file in a temporary folder, opened read-write through fs so
// that a test can make later file operations fail. It also gets a TDatabaseSaving whose status
// texts are collected in statuses, with the newest one last.
class DatabaseSavingTest : public testing::Test {
protected:
    DatabaseSavingTest()
    {
        // Open runs before saving is built, so TDatabaseSaving starts over a facade that already
        // has its stream and a loaded model.
        Open();
        saving = std::make_unique<TDatabaseSaving>(facade, services.Prompt);
        saving->ShowStatus = [this](const QString& text) { statuses.push_back(text.toStdString()); };
        // A short retry interval makes retries come quickly enough for the waits in the retry
        // tests.
        saving->SetRetryInterval(20);
    }
    ~DatabaseSavingTest() override
    {
        // saving, which was built on facade, goes first, and the stream is closed only after it.
        saving.reset();
        facade.CloseStream();
    }

    void Open()
    {
        // The file is created empty, then a full model is saved into it and loaded back.
        // ASSERT_TRUE can only end a function returning void, which is why this step sits in a
        // helper and not in the constructor.
        TDatabaseFile::CreateEmpty(path);
        facade.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadWrite, fs));
        facade.Save();
        ASSERT_TRUE(facade.Load(true));
    }
    ITMTask* AddTask(const std::string& name)
    {
        // The bracket closes when AddTask returns. The new task is in category 0 under the root,
        // which the fresh model is expected to have.
        TTMUpdateBracket bracket(facade);
        ITMTaskManager& manager = facade.GetTaskManager();
        ITMTask* task = manager.NewTask();
        task->SetName(name);
        task->SetCategory(facade.GetCategoryManager().GetRoot()->GetChild(0));
        manager.NotifyAdded(task);
        return task;
    }
    // The program saves after each edit.
    bool Edit(const std::string& name)
    {
        // Returns what SaveEdits reports, so a test can see whether this edit reached the file.
        AddTask(name);
        return saving->SaveEdits();
    }
    // The cast holds because Open set a TDatabaseFile as the stream.
    TDatabaseFile& Store() { return static_cast<TDatabaseFile&>(*facade.GetStream()); }
    void FailFromNowOn()
    {
        // With FromThenOn and FailAt one past the operations so far, the next file operation fails
        // and so does each one after it, all with error 28, until Heal sets FailAt back to 0.
        fs.Mode = TFailingFileSystem::TMode::FromThenOn;
        fs.Error = 28; // ENOSPC
        fs.FailAt = fs.Operations + 1;
    }
    void Heal() { fs.FailAt = 0; }

    // What a fresh start finds: the file with its journal applied.
    std::vector<std::string> TaskNamesAfterLoad()
    {
        // A second facade reads the same path read-only and without fs, so failures armed on fs do
        // not reach it.
        TTestServices otherServices;
        TTMFacade other(otherServices.Get());
        other.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadOnly));
        EXPECT_TRUE(other.Load(true));
        std::vector<std::string> names;
        for (std::size_t i = 0; i < other.GetTaskManager().GetCount(); ++i)
            names.push_back(other.GetTaskManager().GetTask(i)->GetName());
        return names;
    }
    // The database file alone holds the whole model, and the journal nothing after it.
    void ExpectFileComplete()
    {
        // Taken together, the two checks mean the main file equals the model and the journal holds
        // nothing still to apply.
        EXPECT_EQ(ReadFileBytes(path), ModelBytes(facade));
        EXPECT_EQ(Store().JournalSize(), 0u);
    }

    TTempDir dir;
    std::string path = dir.File("tm_date.dat");
    TFailingFileSystem fs;
    TTestServices services;
    TTMFacade facade{services.Get()};
    std::unique_ptr<TDatabaseSaving> saving;
    std::vector<std::string> statuses;
};

} // namespace

TEST_F(DatabaseSavingTest, aBackgroundCompactionLeavesTheFileCompleteAndTheJournalEmpty)
{
    ASSERT_TRUE(Edit("Buy milk"));
    ASSERT_TRUE(Edit("Post the letter"));
    saving->Compaction().Request();
    // Right after Request, the compaction may already be running or may already have finished. It
    // must never sit pending with nothing running.
    EXPECT_TRUE(saving->Compaction().IsRunning() || !saving->Compaction().IsPending());
    ASSERT_TRUE(CompactionsDone(*saving));
    ExpectFileComplete();
    EXPECT_EQ(TaskNamesAfterLoad(), (std::vector<std::string>{"Buy milk", "Post the letter"}));
    // A successful compaction shows no status and opens no message box.
    EXPECT_TRUE(statuses.empty());
    EXPECT_TRUE(services.Prompt.Errors.empty());
}

TEST_F(DatabaseSavingTest, aSaveAfterAnEditLeavesTheFile_inABracketOrOutsideOne)
{
    // The freshly opened file already has a journal. That is why the edits below can leave the
    // main file's bytes as they were.
    ASSERT_TRUE(Store().HasJournal());
    const auto before = ReadFileBytes(path);
    ASSERT_TRUE(Edit("Buy milk"));
    // The category dialog changes the tree outside any bracket.
    ITMCategoryManager& categories = facade.GetCategoryManager();
    // Added without a bracket, as the category dialog does; SaveEdits must still write this
    // change.
    categories.AddCategory(categories.GetRoot(), "Errands", 2);
    ASSERT_TRUE(saving->SaveEdits());
    // The main file keeps the bytes it had before both edits, so they can only be in the journal.
    EXPECT_EQ(ReadFileBytes(path), before) << "the journal holds both edits";
    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    other.SetStream(std::make_unique<TDatabaseFile>(path, TDatabaseFile::TAccess::ReadOnly));
    ASSERT_TRUE(other.Load(true));
    // Two children: the category the fresh model already had, plus "Errands" loaded from the
    // journal.
    EXPECT_EQ(other.GetCategoryManager().GetRoot()->GetChildCount(), 2u);
    EXPECT_EQ(other.GetTaskManager().GetCount(), 1u);
}

TEST_F(DatabaseSavingTest, theAutoSaveTickCompactsWhateverWindowIsActive_andOnlyWhenTheFileLacksChanges)
{
    ASSERT_TRUE(Edit("Buy milk"));
    saving->AutoSaveTick();
    ASSERT_TRUE(CompactionsDone(*saving));
    ExpectFileComplete();
    // The operations are counted after the first compaction, so the second tick is measured on its
    // own.
    const int operations = fs.Operations;
    saving->AutoSaveTick();
    ASSERT_TRUE(CompactionsDone(*saving));
    // The check applies only when the store keeps a journal. With no changes waiting, the second
    // tick must perform no file operations at all.
    if (Store().HasJournal()) {
        EXPECT_EQ(fs.Operations, operations) << "nothing to compact: the file is left alone";
    }
    EXPECT_EQ(TaskNamesAfterLoad(), std::vector<std::string>{"Buy milk"});
}

TEST_F(DatabaseSavingTest, savingTheWholeFileWaitsForTheRunningCompaction)
{
    ASSERT_TRUE(Edit("Buy milk"));
    saving->Compaction().Request();
    ASSERT_TRUE(Edit("Post the letter"));
    // The protection is set after the compaction was requested. SaveWholeFile has to write it into
    // a file that the running compaction also writes.
    facade.SetPasswordProtected(true);
    facade.SetPassword("secret");
    ASSERT_TRUE(saving->SaveWholeFile());
    // By the time SaveWholeFile returns, the compaction it waited for is over.
    EXPECT_FALSE(saving->Compaction().IsRunning());
    ExpectFileComplete();
    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    // Loading a memory copy of the file's bytes sees the main file alone, without its journal.
    other.SetStream(std::make_unique<TMemoryStore>(ReadFileBytes(path)));
    bool asked = false;
    // The query answers without refusing, and records that the password was asked for.
    other.SetPasswordQuery([&asked](bool& refuse) {
        asked = true;
        refuse = false;
    });
    ASSERT_TRUE(other.Load(true));
    EXPECT_TRUE(asked) << "the header of the file itself holds the protection";
    EXPECT_EQ(other.GetPassword(), "secret");
}

// A store whose compactions wait at a gate, so that a test can act while one runs.
class TGatedStore final : public ITMDatabaseStore {
public:
    // Bytes and Compactions change only after the gate opens, so the test reads them only once the
    // compaction has ended.
    std::vector<std::uint8_t> Bytes;
    int Compactions = 0;
    bool Started = false;

    std::vector<std::uint8_t> ReadAll() override { return Bytes; }
    void ReplaceAll(const std::vector<std::uint8_t>& bytes) override { Bytes = bytes; }
    // Blocks until Open has been called. The test thread keeps running meanwhile (see
    // requestsWhileOneRuns...), so this runs on another thread; Started and the notify let
    // WaitUntilStarted return.
    void Compact(const std::vector<std::uint8_t>& bytes, std::uint64_t) override
    {
        std::unique_lock lock(mutex_);
        Started = true;
        changed_.notify_all();
        // The predicate covers spurious wakeups, and it also lets an Open that came before the
        // compaction pass straight through.
        changed_.wait(lock, [this] { return open_; });
        Bytes = bytes;
        ++Compactions;
    }
    void WaitUntilStarted()
    {
        std::unique_lock lock(mutex_);
        // Returns once Compact has set Started, so the compaction counts as running from then on.
        changed_.wait(lock, [this] { return Started; });
    }
    void Open()
    {
        // Setting open_ under the lock keeps a waiter from missing the change between its check
        // and its wait.
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

TEST_F(DatabaseSavingTest, aCompactionWritesTheModelAsItWasWhenRequested_editsMadeMeanwhileStayInTheJournal)
{
    ASSERT_TRUE(Edit("Buy milk"));
    // The snapshot is taken before Request. It is what the compaction should write, even though
    // edits follow it.
    const std::vector<std::uint8_t> whenRequested = ModelBytes(facade);
    saving->Compaction().Request();
    ASSERT_TRUE(Edit("Post the letter"));
    // A field set outside any bracket is an edit of its own, journaled too.
    facade.GetTaskManager().GetTask(0)->SetName("Buy oat milk");
    ASSERT_TRUE(CompactionsDone(*saving));
    // The main file holds only the model as it was when requested; the two later edits are not in
    // it.
    EXPECT_EQ(ReadFileBytes(path), whenRequested);
    EXPECT_GT(Store().JournalSize(), 0u);
    // A fresh load applies the journal on top of the compacted file, so both later edits appear.
    EXPECT_EQ(TaskNamesAfterLoad(), (std::vector<std::string>{"Buy oat milk", "Post the letter"}));
    EXPECT_TRUE(services.Prompt.Errors.empty());
}

TEST(BackgroundCompactionTest, requestsWhileOneRunsMakeOneMoreCompactionAfterIt)
{
    TTestServices services;
    TTMFacade facade(services.Get());
    auto owned = std::make_unique<TGatedStore>();
    TGatedStore& store = *owned;
    facade.SetStream(std::move(owned));
    ITMCategoryManager& categories = facade.GetCategoryManager();
    TBackgroundCompaction compaction(facade);
    std::vector<std::string> ends;
    compaction.Finished = [&ends](const std::string& error) { ends.push_back(error); };

    // Compact now blocks at the closed gate, so the compaction stays running while the test
    // changes the model.
    compaction.Request();
    store.WaitUntilStarted();
    EXPECT_TRUE(compaction.IsRunning());
    {
        TTMUpdateBracket bracket(facade);
        categories.AddCategory(categories.GetRoot(), "Errands", 2);
    }
    // Two requests made while one compaction runs fold into a single pending one.
    compaction.Request();
    compaction.Request();
    EXPECT_TRUE(compaction.IsPending());
    store.Open();
    ASSERT_TRUE(ProcessEventsUntil([&compaction] { return !compaction.IsRunning() && !compaction.IsPending(); }));
    // Two compactions: the gated one, then one for both requests made during it, not one per
    // request.
    EXPECT_EQ(store.Compactions, 2);
    // Finished is called once for each compaction; an empty string means it succeeded.
    EXPECT_EQ(ends, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(store.Bytes, ModelBytes(facade)) << "the second compaction wrote the category added meanwhile";
}

TEST(BackgroundCompactionTest, aCompactionWaitsForAnOpenUpdateBracketToClose)
{
    TTestServices services;
    TTMFacade facade(services.Get());
    auto owned = std::make_unique<TGatedStore>();
    TGatedStore& store = *owned;
    facade.SetStream(std::move(owned));
    // The gate is opened first, so Compact does not block in this test.
    store.Open();
    TBackgroundCompaction compaction(facade);
    {
        TTMUpdateBracket bracket(facade);
        facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Errands", 2);
        // Requested inside an open bracket; the compaction must not start until the bracket
        // closes.
        compaction.Request();
        EXPECT_FALSE(compaction.IsRunning()) << "not in the middle of a change";
    }
    // The bracket has closed, so the requested compaction now runs and writes the category.
    ASSERT_TRUE(ProcessEventsUntil([&store] { return store.Compactions == 1; }));
    ASSERT_TRUE(ProcessEventsUntil([&compaction] { return !compaction.IsRunning(); }));
    EXPECT_EQ(store.Bytes, ModelBytes(facade));
}

TEST_F(DatabaseSavingTest, aFailureIsToldOnceAndKeptInTheStatus_aRetryLaterSavesEverythingAndClearsIt)
{
    ASSERT_TRUE(Edit("Buy milk"));
    // From here on every file operation fails with error 28, so the save of the next edit fails.
    FailFromNowOn();
    EXPECT_FALSE(Edit("Post the letter")) << "not saved while the disk is full";
    ASSERT_FALSE(statuses.empty());
    // rfind at position 0 checks that the status starts with "Changes not saved: ".
    EXPECT_EQ(statuses.back().rfind("Changes not saved: ", 0), 0u) << statuses.back();
    EXPECT_NE(statuses.back().find("Retrying."), std::string::npos) << statuses.back();
    EXPECT_FALSE(Edit("Return the books"));
    // The message box comes through the event loop, not from inside SaveEdits.
    ASSERT_TRUE(ProcessEventsUntil([this] { return !services.Prompt.Errors.empty(); }));
    // Retries fail meanwhile: each one tries to rewrite the file as well, and that fails too.
    int failedCompactions = 0;
    // Replaces the compaction's Finished handler so the test can count failed compactions during
    // retries.
    saving->Compaction().Finished = [&failedCompactions](const std::string& error) {
        if (!error.empty())
            ++failedCompactions;
    };
    ASSERT_TRUE(ProcessEventsUntil([&failedCompactions] { return failedCompactions >= 2; }));
    // The handler is cleared so that the rest of the test runs with no counter attached.
    saving->Compaction().Finished = nullptr;
    // Several failures, but only one message box.
    EXPECT_EQ(services.Prompt.Errors.size(), 1u) << "one message box, not one per failure";
    EXPECT_TRUE(saving->IsRetrying());
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 3u) << "the edits stay in memory";

    Heal();
    ASSERT_TRUE(ProcessEventsUntil([this] { return !saving->IsRetrying() && !saving->Compaction().IsRunning(); }));
    ASSERT_FALSE(statuses.empty());
    // After the retry succeeds, the newest status is the empty text.
    EXPECT_EQ(statuses.back(), "") << "the status clears after a success";
    EXPECT_FALSE(facade.GetSaveState().Unsaved);
    EXPECT_TRUE(facade.GetSaveState().LastError.empty());
    EXPECT_EQ(TaskNamesAfterLoad(), (std::vector<std::string>{"Buy milk", "Post the letter", "Return the books"}));

    SCOPED_TRACE("after a success, the next failure is told again");
    // The first failure after a success opens a second message box.
    FailFromNowOn();
    EXPECT_FALSE(Edit("Water the plants"));
    ASSERT_TRUE(ProcessEventsUntil([this] { return services.Prompt.Errors.size() == 2; }));
    Heal();
    ASSERT_TRUE(ProcessEventsUntil([this] { return !saving->IsRetrying() && !saving->Compaction().IsRunning(); }));
}

TEST_F(DatabaseSavingTest, aFailedBackgroundCompactionIsToldAndRetried)
{
    ASSERT_TRUE(Edit("Buy milk"));
    FailFromNowOn();
    saving->Compaction().Request();
    // The failure of a background compaction also opens a message box and starts retries.
    ASSERT_TRUE(ProcessEventsUntil([this] { return !services.Prompt.Errors.empty(); }));
    EXPECT_FALSE(facade.GetSaveState().LastError.empty());
    EXPECT_TRUE(saving->IsRetrying());
    Heal();
    ASSERT_TRUE(ProcessEventsUntil([this] { return !saving->IsRetrying() && !saving->Compaction().IsRunning(); }));
    EXPECT_EQ(statuses.back(), "");
    ExpectFileComplete();
}

TEST_F(DatabaseSavingTest, shuttingDownWithEditsKeptOnlyInMemoryAsksBeforeDiscarding)
{
    std::ostringstream err;
    const auto shutDown = [this, &err](TScriptedQuestions& questions) {
        // Any compaction still running ends before the shutdown save. The signal callback always
        // returns false, so questions are asked.
        saving->WaitForCompaction();
        TShutdownSave save{facade, dir.File("Dsk"), err, [] { return false; }};
        return save.Run(&questions);
    };

    ASSERT_TRUE(Edit("Buy milk"));
    FailFromNowOn();
    EXPECT_FALSE(Edit("Post the letter"));
    {
        SCOPED_TRACE("the user retries once the disk has room again");
        TScriptedQuestions questions;
        questions.Choices = {TShutdownSaveChoice::Retry};
        // OnAsk heals the file system before the answer, so the Retry chosen here succeeds.
        questions.OnAsk = [this] { Heal(); };
        EXPECT_TRUE(shutDown(questions));
        EXPECT_EQ(questions.Asked.size(), 1u);
        EXPECT_EQ(ReadFileBytes(path), ModelBytes(facade)) << "the file alone holds everything";
        EXPECT_EQ(TaskNamesAfterLoad(), (std::vector<std::string>{"Buy milk", "Post the letter"}));
    }
    {
        SCOPED_TRACE("a failed final rewrite asks too; discarding keeps what the journal holds");
        ASSERT_TRUE(Edit("Return the books"));
        // The edit was saved to the journal before the failures started, so only the final rewrite
        // fails.
        FailFromNowOn();
        TScriptedQuestions questions;
        questions.Choices = {TShutdownSaveChoice::Discard};
        EXPECT_TRUE(shutDown(questions));
        EXPECT_EQ(questions.Asked.size(), 1u);
        Heal();
        // Discarding drops only what is in memory; with a journal, all three saved edits load
        // back.
        if (Store().HasJournal()) {
            EXPECT_EQ(TaskNamesAfterLoad(),
                      (std::vector<std::string>{"Buy milk", "Post the letter", "Return the books"}));
        }
    }
}
