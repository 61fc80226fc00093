#include <algorithm>
#include <functional>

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

    // Loads `bytes` into a second model, runs `beforeSave` on it, and returns what it saves and
    // its dump. The dump comes after the save: a load keeps notes as stored until they are
    // read, and the save is to see them so.
    std::pair<Bytes, std::string> ReloadAndSave(const Bytes& bytes,
                                                const std::function<void(TTMFacade&)>& beforeSave = {})
    {
        TTestServices otherServices;
        otherServices.Clock.Current = GeneratorNow() + 3;
        TTMFacade other(otherServices.Get());
        auto owned = std::make_unique<TMemoryStore>(bytes);
        TMemoryStore* otherStore = owned.get();
        other.SetStream(std::move(owned));
        EXPECT_TRUE(other.Load(false)) << other.GetLastLoadError();
        if (beforeSave)
            beforeSave(other);
        other.Save();
        return {otherStore->Bytes, DumpDatabase(other)};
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
    EXPECT_EQ(odd->GetNote(), (TTMLines{"line one", "", "two", "parts", "naïve café"}));
}

// Notes that a load keeps as stored and nothing reads before the save are saved as if split on
// load: in the stored form, the file's own bytes; in any other (lone breaks, no final break,
// Windows-1252), the bytes of a save after every note was read.
TEST_F(RoundTripTest, notesNeverReadBeforeTheSave_areSavedAsIfSplitOnLoad)
{
    ITMTask* odd = facade.GetTaskManager().GetTask(120);
    odd->SetNote({"marker one", "marker two"});
    odd->SetNoteRTF({"caf\xC3\xA9 rtf marker"});
    const Bytes saved = Saved();
    Bytes otherForms = saved;
    const auto replace = [&otherForms](std::string_view from, std::string_view to) {
        ASSERT_EQ(from.size(), to.size());
        const auto at = std::search(otherForms.begin(), otherForms.end(), from.begin(), from.end(),
                                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
        ASSERT_NE(at, otherForms.end()) << from;
        std::copy(to.begin(), to.end(), at);
    };
    replace("marker one\r\nmarker", "marker one\n\rmarker");
    replace("marker two\r\n", "marker two!!");
    replace("\xC3\xA9 rtf marker", "\xE9\xE9 rtf marker");

    const auto readNotes = [](TTMFacade& other) {
        ITMTaskManager& tasks = other.GetTaskManager();
        for (std::size_t i = 0; i < tasks.GetCount(); ++i) {
            static_cast<void>(tasks.GetTask(i)->GetNote().size());
            static_cast<void>(tasks.GetTask(i)->GetNoteRTF().size());
        }
    };
    EXPECT_EQ(ReloadAndSave(saved).first, saved);
    const Bytes otherFormsResaved = ReloadAndSave(otherForms).first;
    EXPECT_EQ(otherFormsResaved, ReloadAndSave(otherForms, readNotes).first);
    // The other forms were read as what they are.
    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    other.SetStream(std::make_unique<TMemoryStore>(otherFormsResaved));
    ASSERT_TRUE(other.Load(false));
    EXPECT_EQ(other.GetTaskManager().GetTask(120)->GetNote(), (TTMLines{"marker one", "", "marker two!!"}));
    EXPECT_EQ(other.GetTaskManager().GetTask(120)->GetNoteRTF(), (TTMLines{"caf\xC3\xA9\xC3\xA9 rtf marker"}));
}

} // namespace
} // namespace orlo::test
