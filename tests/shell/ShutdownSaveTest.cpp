/*
 * Tests TShutdownSave over a store whose next Failures saves throw. A single failure is retried
 * without asking anything. Further failures ask the scripted questions, whose answers can be
 * retry, save elsewhere or discard; a box closed without an answer is asked again. With no
 * questions object, or once signalArrived is set, a recovery copy goes into the Dsk folder and err
 * names both the cause and the copy. The fixture adds "Errands" so that any copy can be checked
 * for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ScriptedShutdownQuestions.h"
#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/fileformat/TMStream.h"
#include "shell/ShutdownSave.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// A database store whose next `Failures` saves fail.
class TFlakyStore final : public ITMDatabaseStore {
public:
    int Failures = 0;
    int Saves = 0;
    std::vector<std::uint8_t> ReadAll() override { return {}; }
    // While Failures is above zero, each save decrements it and throws. Otherwise the save only
    // counts.
    void ReplaceAll(const std::vector<std::uint8_t>&) override
    {
        if (Failures > 0) {
            --Failures;
            throw EStreamError("No space left on device");
        }
        ++Saves;
    }
};

class ShutdownSaveTest : public testing::Test {
protected:
    ShutdownSaveTest()
    {
        auto owned = std::make_unique<TFlakyStore>();
        store = owned.get();
        facade.SetStream(std::move(owned));
        facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Errands", 2);
    }
    bool Run(TScriptedQuestions* questions)
    {
        // The signal callback reads signalArrived, which a test can set from OnAsk in the middle
        // of a question.
        TShutdownSave save{facade, dir.File("Dsk"), err, [this] { return signalArrived; }};
        return save.Run(questions);
    }
    std::vector<std::string> RecoveryCopies() const
    {
        std::vector<std::string> files;
        // directory_iterator throws when Dsk is missing, which is why each test that lists copies
        // creates the folder first.
        for (const auto& entry : std::filesystem::directory_iterator(dir.File("Dsk")))
            files.push_back(entry.path().string());
        return files;
    }

    TTempDir dir;
    TTestServices services;
    TTMFacade facade{services.Get()};
    TFlakyStore* store = nullptr;
    std::ostringstream err;
    bool signalArrived = false;
};

} // namespace

TEST_F(ShutdownSaveTest, aSaveThatFailsOnceIsTriedAgainWithoutAsking)
{
    store->Failures = 1;
    TScriptedQuestions questions;
    EXPECT_TRUE(Run(&questions));
    // The failure and its silent retry leave one successful save, and no question was asked.
    EXPECT_EQ(store->Saves, 1);
    EXPECT_TRUE(questions.Asked.empty());
}

TEST_F(ShutdownSaveTest, theUserRetriesSavesElsewhereOrDiscards)
{
    std::filesystem::create_directory(dir.File("Dsk"));
    {
        SCOPED_TRACE("the user's retry succeeds once the cause is gone");
        // Two failures use up the automatic retry as well, so the user is asked once; their Retry
        // then saves.
        store->Failures = 2; // the save and its own retry
        TScriptedQuestions questions;
        questions.Choices = {TShutdownSaveChoice::Retry};
        EXPECT_TRUE(Run(&questions));
        EXPECT_EQ(questions.Asked, std::vector<std::string>{"No space left on device"});
        EXPECT_EQ(store->Saves, 1);
    }
    {
        SCOPED_TRACE("save elsewhere: the copy holds the database");
        // 100 failures make every save in this case fail, so only the copy can hold the database.
        store->Failures = 100;
        TScriptedQuestions questions;
        questions.Choices = {TShutdownSaveChoice::SaveElsewhere};
        questions.FileToSaveTo = dir.File("elsewhere.otdb");
        EXPECT_TRUE(Run(&questions));
        TTestServices otherServices;
        TTMFacade other(otherServices.Get());
        other.SetStream(std::make_unique<TMemoryStore>(ReadFileBytes(questions.FileToSaveTo)));
        ASSERT_TRUE(other.Load(false));
        // Child 1 of the root is the "Errands" category that the fixture added.
        EXPECT_EQ(other.GetCategoryManager().GetRoot()->GetChild(1)->GetName(), "Errands");
    }
    {
        SCOPED_TRACE("a box closed without an answer asks again; discard ends without saving");
        TScriptedQuestions questions;
        questions.Choices = {TShutdownSaveChoice::Closed, TShutdownSaveChoice::Discard};
        EXPECT_TRUE(Run(&questions));
        EXPECT_EQ(questions.Asked.size(), 2u);
        // Discard writes no recovery copy and prints nothing to err.
        EXPECT_TRUE(RecoveryCopies().empty());
        EXPECT_TRUE(err.str().empty());
    }
}

TEST_F(ShutdownSaveTest, aSignalDrivenShutdownWritesARecoveryCopyAndSaysWhere)
{
    std::filesystem::create_directory(dir.File("Dsk"));
    store->Failures = 100;
    // nullptr means nothing can be asked, which is the path a signal-driven shutdown takes.
    EXPECT_TRUE(Run(nullptr));
    const auto copies = RecoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(err.str().find("No space left on device"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(copies[0]), std::string::npos) << err.str();
    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    other.SetStream(std::make_unique<TMemoryStore>(ReadFileBytes(copies[0])));
    ASSERT_TRUE(other.Load(false));
    EXPECT_EQ(other.GetCategoryManager().GetRoot()->GetChild(1)->GetName(), "Errands");
}

TEST_F(ShutdownSaveTest, aSignalThatClosesTheQuestionLeadsToTheRecoveryCopy)
{
    std::filesystem::create_directory(dir.File("Dsk"));
    store->Failures = 100;
    TScriptedQuestions questions;
    questions.Choices = {TShutdownSaveChoice::Closed};
    // The signal arrives while the question is open, and the Closed answer then leads to the copy
    // instead of asking again.
    questions.OnAsk = [this] { signalArrived = true; };
    EXPECT_TRUE(Run(&questions));
    EXPECT_EQ(RecoveryCopies().size(), 1u);
}
