#include "FileFormatFixture.h"
#include "cli/DatabaseDump.h"
#include "cli/DatabaseGenerator.h"
#include "model/tasks/TMTask.h"

namespace orlo::test {
namespace {

// A rich model: generated categories, tasks of every kind, resources, assignments, presets
// and layouts, plus texts that are easy to get wrong.
class RoundTripTest : public FileFormatFixture {
protected:
    RoundTripTest()
    {
        services.Clock.Current = GeneratorNow();
        GenerateDatabase(facade, 120, 11);
        ITMTask* odd = facade.GetTaskManager().NewTask();
        odd->SetName("Grüße, \"quotes\" and a\ttab");
        odd->SetCategory(TopCategory(0));
        odd->SetNote({"line one", "", "naïve café"});
        odd->SetNoteRTF({"{\\rtf1\\ansi caf\\'e9}"});
    }

    // Loads `bytes` into a second model and returns what it saves and its dump.
    std::pair<Bytes, std::string> ReloadAndSave(const Bytes& bytes)
    {
        TTestServices otherServices;
        otherServices.Clock.Current = GeneratorNow() + 3;
        TTMFacade other(otherServices.Get());
        auto owned = std::make_unique<TMemoryStore>(bytes);
        TMemoryStore* otherStore = owned.get();
        other.SetStream(std::move(owned));
        EXPECT_TRUE(other.Load(false)) << other.GetLastLoadError();
        const std::string dump = DumpDatabase(other);
        other.Save();
        return {otherStore->Bytes, dump};
    }
};

TEST_F(RoundTripTest, richModel_writeReadWrite_givesIdenticalBytes)
{
    const Bytes first = Saved();
    const auto [second, dump] = ReloadAndSave(first);
    EXPECT_EQ(second, first);
    EXPECT_EQ(facade.GetTaskManager().GetCount(), 121u);
    // The model read is the model written, field by field (the header as read aside).
    facade.CloseStream();
    facade.SetStream(std::make_unique<TMemoryStore>(first));
    ASSERT_TRUE(facade.Load(false));
    EXPECT_EQ(DumpDatabase(facade), dump);
}

TEST_F(RoundTripTest, leftoverBytesAfterTheLastSection_areIgnored)
{
    const Bytes saved = Saved();
    Bytes longer = saved;
    for (int i = 0; i < 1000; ++i)
        longer.push_back(static_cast<std::uint8_t>(i * 7));
    const auto [resaved, dump] = ReloadAndSave(longer);
    EXPECT_EQ(resaved, saved);
}

// A note is stored as lines: a line break inside a line becomes the end of a line.
TEST_F(RoundTripTest, noteLineBreaks_surviveAsLines)
{
    facade.GetTaskManager().GetTask(120)->SetNote({"line one", "", "two\rparts", "naïve café"});
    const Bytes saved = Saved();
    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    other.SetStream(std::make_unique<TMemoryStore>(saved));
    ASSERT_TRUE(other.Load(false));
    ITMTask* odd = other.GetTaskManager().GetTask(120);
    EXPECT_EQ(odd->GetName(), "Grüße, \"quotes\" and a\ttab");
    EXPECT_EQ(odd->GetNote(),
              (TTMLines{"line one", "", "two", "parts", "naïve café"}));
}

} // namespace
} // namespace orlo::test
