/*
 * Tests the facade that loads and saves the task database through a replaceable store. Bytes are
 * written by hand in the file layout for several versions and then loaded, or the facade saves and
 * the written bytes are read back through the archive. Participants registered with the facade are
 * recorded, so the tests can check the order of update brackets and load and save callbacks.
 * Further tests cover damaged and unknown files, password refusal, re-entrant loads and saves,
 * failed writes, the filter fields and the task clipboard.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TestDoubles.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMEventManager.h"
#include "model/core/TMFacade.h"
#include "model/fileformat/TArch.h"
#include "model/filters/ITMFilter.h"
#include "model/tasks/ITMTaskManager.h"

using namespace orlo;
using namespace orlo::test;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Records the participant calls it receives.
struct TParticipant final : IDatabaseParticipant {
    // Each callback appends its name, so a test can compare the whole sequence of calls.
    std::vector<std::string> Calls;
    // Optional hook run at the end of AfterLoad. Tests use it to call back into the facade while a
    // load is still in progress.
    std::function<void()> OnAfterLoad;
    void BeforeSave(TStream&) override { Calls.push_back("BeforeSave"); }
    void AfterSave(TStream&) override { Calls.push_back("AfterSave"); }
    void AfterLoad(TStream* stream, bool current) override
    {
        // Records whether a stream was passed and the current-version flag, for example
        // "AfterLoad(stream,1)".
        Calls.push_back(std::string("AfterLoad(") + (stream ? "stream" : "none") + "," + (current ? "1" : "0") + ")");
        if (OnAfterLoad)
            OnAfterLoad();
    }
    void BeginUpdate() override { Calls.push_back("BeginUpdate"); }
    void EndUpdate() override { Calls.push_back("EndUpdate"); }
};

// A database file written by hand from the layout: header, one category "Inbox" and empty
// sections for everything else, as a program of the given version writes it.
Bytes HandWrittenDatabase(std::int32_t version, std::uint8_t edition = 0, bool protectedFlag = false,
                          const std::string& password = "")
{
    // The stream takes fields in layout order: a header with version, edition, protected flag and
    // password, then one category, then the later sections.
    TMemoryStream stream;
    TArch a(stream);
    a.WriteInt(version);
    a.WriteByte(edition);
    a.WriteByte(protectedFlag ? 1 : 0);
    a.WriteString(password);
    a.WriteInt(1); // categories under the root
    a.WriteString("{11111111-2222-4333-8444-555555555555}");
    a.WriteString("Inbox");
    a.WriteInt(3);
    // From version 21 a category carries expanded-state pairs. This one pair is read back by the
    // test below as index 0 being expanded.
    if (version >= 21) {
        a.WriteInt(1); // one expanded-state pair
        a.WriteInt(0);
        a.WriteByte(1);
    }
    a.WriteInt(0); // no children
    a.WriteInt(0); // tasks
    // Before version 19 a fixed group of fields takes the place of the named filter section
    // written from version 19 on.
    if (version < 19) {
        a.WriteByte(0);
        a.WriteDouble(0);
        a.WriteByte(0);
        a.WriteInt(0);
    } else {
        a.WriteString("{AAAAAAAA-2222-4333-8444-555555555555}");
        a.WriteString("Filters");
        a.WriteString("{BBBBBBBB-2222-4333-8444-555555555555}");
        a.WriteString("");
        a.WriteInt(0);
        a.WriteInt(0);
    }
    // Versions above 7 add the resource and assignment counts, and versions above 9 add one more
    // count and two strings. A reader of an older version must stop before these.
    if (version > 7) {
        a.WriteInt(0); // resources
        a.WriteInt(0); // assignments
    }
    if (version > 9) {
        a.WriteInt(0);
        a.WriteString("");
        a.WriteString("");
    }
    return stream.Bytes();
}

std::int32_t VersionOf(const Bytes& bytes)
{
    std::int32_t version = 0;
    // Copies the first four bytes in host order. This matches the file's little-endian version
    // field on a little-endian host.
    std::memcpy(&version, bytes.data(), 4);
    return version;
}

class FacadeTest : public testing::Test {
protected:
    TTestServices services;
    // The facade is built from services, so services has to be declared, and therefore
    // constructed, before it.
    TTMFacade facade{services.Get()};
    TParticipant participant;

    // Gives the store to the facade and keeps a raw pointer so the test can inspect or rig the
    // bytes afterwards. The pointer is only valid until the facade's next SetStream replaces the
    // store.
    TMemoryStore* Open(Bytes bytes)
    {
        auto store = std::make_unique<TMemoryStore>(std::move(bytes));
        TMemoryStore* raw = store.get();
        facade.SetStream(std::move(store));
        return raw;
    }
    std::string FirstCategoryName()
    {
        ITMCategory* first = facade.GetCategoryManager().GetRoot()->GetChild(0);
        return first ? first->GetName() : "(none)";
    }
};

} // namespace

TEST_F(FacadeTest, anEmptyFileLoadsAsAnEmptyDatabaseWithMyTasks)
{
    facade.AddParticipant(&participant);
    // Handing over an empty file is enough for the model to hold the default "My Tasks" category
    // before any explicit Load.
    Open({});
    EXPECT_EQ(FirstCategoryName(), "My Tasks");
    EXPECT_EQ(facade.GetCategoryManager().GetRoot()->GetChild(0)->GetImageIndex(), 1);
    participant.Calls.clear();
    EXPECT_TRUE(facade.Load(true));
    // Loading an empty file still wraps the participant calls in one update bracket. AfterLoad is
    // called without a stream and with the current-version flag at 0.
    EXPECT_EQ(participant.Calls, (std::vector<std::string>{"BeginUpdate", "AfterLoad(none,0)", "EndUpdate"}));
    EXPECT_TRUE(services.Prompt.Errors.empty());
    EXPECT_TRUE(facade.IsOpen());
}

TEST_F(FacadeTest, theEmptyDatabaseIsWrittenAsTheLayoutSays)
{
    TMemoryStore* store = Open({});
    // Saving writes version 22. After the header come the root's category count, the category's id
    // and name, and then its further fields.
    facade.Save();
    TMemoryStream stream(store->Bytes);
    TArch a(stream);
    EXPECT_EQ(a.ReadInt(), 22);
    EXPECT_EQ(a.ReadByte(), 0); // edition
    EXPECT_EQ(a.ReadByte(), 0); // not protected
    EXPECT_EQ(a.ReadString(), "");
    EXPECT_EQ(a.ReadInt(), 1);
    EXPECT_EQ(a.ReadString(), facade.GetCategoryManager().GetRoot()->GetChild(0)->GetIDString());
    EXPECT_EQ(a.ReadString(), "My Tasks");
    EXPECT_EQ(a.ReadInt(), 1);
    EXPECT_EQ(a.ReadInt(), 0); // no expanded states recorded yet
    EXPECT_EQ(a.ReadInt(), 0); // children
    EXPECT_EQ(a.ReadInt(), 0); // tasks
}

// Round trip: the saved bytes load into a second facade with its own services, which saves them
// into a fresh store. The new bytes must match the saved ones exactly, password included.
TEST_F(FacadeTest, aSavedDatabaseLoadsBackToTheSameBytes)
{
    TMemoryStore* store = Open({});
    facade.SetPassword("secret");
    facade.Save();
    const Bytes saved = store->Bytes;
    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    other.SetStream(std::make_unique<TMemoryStore>(saved));
    ASSERT_TRUE(other.Load(true));
    EXPECT_EQ(other.GetPassword(), "secret");
    // The raw pointer is kept so the saved bytes can be read after ownership passes to the facade.
    auto* copy = new TMemoryStore(saved);
    other.SetStream(std::unique_ptr<ITMDatabaseStore>(copy));
    other.Save();
    EXPECT_EQ(copy->Bytes, saved);
}

TEST_F(FacadeTest, anOlderVersionIsRewrittenOnlyWhenUpgrading)
{
    TMemoryStore* store = Open(HandWrittenDatabase(21));
    // Load(false) reads a version 21 file without writing it back, so the store still starts with
    // 21.
    ASSERT_TRUE(facade.Load(false));
    EXPECT_EQ(VersionOf(store->Bytes), 21);
    EXPECT_EQ(FirstCategoryName(), "Inbox");
    EXPECT_TRUE(facade.GetCategoryManager().GetRoot()->GetChild(0)->IsExpanded(0));

    store = Open(HandWrittenDatabase(21));
    // Load(true) writes the store back as version 22 right after reading, while GetLoadedVersion
    // still reports the version that was read.
    ASSERT_TRUE(facade.Load(true));
    EXPECT_EQ(VersionOf(store->Bytes), 22);
    EXPECT_EQ(facade.GetLoadedVersion(), 21);
}

TEST_F(FacadeTest, participantsHearTheCurrentVersionFlag)
{
    facade.AddParticipant(&participant);
    Open(HandWrittenDatabase(22));
    participant.Calls.clear();
    ASSERT_TRUE(facade.Load(true));
    EXPECT_EQ(participant.Calls, (std::vector<std::string>{"BeginUpdate", "AfterLoad(stream,1)", "EndUpdate"}));
    Open(HandWrittenDatabase(12));
    participant.Calls.clear();
    ASSERT_TRUE(facade.Load(false));
    // Calls[1] follows the BeginUpdate entry. A version 12 file makes AfterLoad report that it is
    // not current.
    EXPECT_EQ(participant.Calls[1], "AfterLoad(stream,0)");
}

TEST_F(FacadeTest, leftoverBytesAfterTheLastSectionAreIgnored)
{
    Bytes bytes = HandWrittenDatabase(22);
    // Five extra bytes after the last section must not cause the load to fail.
    bytes.insert(bytes.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x01});
    Open(bytes);
    ASSERT_TRUE(facade.Load(false));
    EXPECT_EQ(FirstCategoryName(), "Inbox");
}

TEST_F(FacadeTest, aDamagedFileFailsClearsTheModelAndClosesTheDatabase)
{
    const Bytes good = HandWrittenDatabase(22);
    // Every prefix of a valid file from 1 byte to one short of the whole is tried. The empty
    // prefix is left out because an empty file loads as an empty database. Each cut must fail,
    // close the database, empty the categories and report exactly one read error.
    for (std::size_t cut = 1; cut < good.size(); ++cut) {
        services.Prompt.Errors.clear();
        Open(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
        EXPECT_FALSE(facade.Load(true)) << "cut at " << cut;
        EXPECT_FALSE(facade.IsOpen());
        EXPECT_EQ(facade.GetCategoryManager().GetRoot()->GetChildCount(), 0u);
        EXPECT_EQ(services.Prompt.Errors, std::vector<std::string>{"Error while reading file."});
    }
}

TEST_F(FacadeTest, unknownVersionsAreRefused)
{
    // 0 and negative versions are refused, and so is any version above the current 22.
    for (const std::int32_t version : {0, -1, 23, 1000}) {
        Bytes bytes = HandWrittenDatabase(22);
        std::memcpy(bytes.data(), &version, 4);
        Open(bytes);
        EXPECT_FALSE(facade.Load(true)) << version;
    }
}

TEST_F(FacadeTest, aFileOfAHigherEditionIsRefusedWithBothMessages)
{
    // The edition byte is set to 1. The load has to refuse the file, report the edition message
    // before the general read error, and leave the database closed.
    TMemoryStore* store = Open(HandWrittenDatabase(22, 1));
    const Bytes before = store->Bytes;
    EXPECT_FALSE(facade.Load(true));
    EXPECT_EQ(services.Prompt.Errors,
              (std::vector<std::string>{"The file ownership is another application.", "Error while reading file."}));
    EXPECT_FALSE(facade.IsOpen());
}

TEST_F(FacadeTest, aRefusedPasswordClearsAndClosesWithoutTheReadError)
{
    bool asked = false;
    // The query runs after the password has been read from the file, as the check on GetPassword
    // inside it shows. Setting refuse cancels the load.
    facade.SetPasswordQuery([&](bool& refuse) {
        asked = true;
        EXPECT_EQ(facade.GetPassword(), "pw");
        refuse = true;
    });
    facade.AddParticipant(&participant);
    Open(HandWrittenDatabase(22, 0, true, "pw"));
    // A refused password still makes Load return true. The refusal shows in IsLoadRefused instead,
    // with the model emptied, the password reset and no read error reported.
    EXPECT_TRUE(facade.Load(true));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(facade.IsLoadRefused());
    EXPECT_FALSE(facade.IsOpen());
    EXPECT_EQ(facade.GetCategoryManager().GetRoot()->GetChildCount(), 0u);
    EXPECT_EQ(facade.GetPassword(), "");
    EXPECT_TRUE(services.Prompt.Errors.empty());
}

TEST_F(FacadeTest, anAcceptedPasswordKeepsTheDatabase)
{
    // A query that leaves refuse untouched accepts the password, so the database stays open and
    // protected.
    facade.SetPasswordQuery([](bool&) {});
    Open(HandWrittenDatabase(22, 0, true, "pw"));
    EXPECT_TRUE(facade.Load(true));
    EXPECT_FALSE(facade.IsLoadRefused());
    EXPECT_TRUE(facade.IsOpen());
    EXPECT_TRUE(facade.IsPasswordProtected());
}

TEST_F(FacadeTest, nestedBracketsNotifyParticipantsOnlyAtTheOutermostEdges)
{
    facade.AddParticipant(&participant);
    // Adding the same participant twice registers it once, which the single BeginUpdate in the
    // calls shows.
    facade.AddParticipant(&participant); // no duplicates
    TTMEventListener listener;
    int events = 0;
    listener.OnEvent = [&](const TTMEvent&) { ++events; };
    listener.SetEventManager(&facade.GetEventManager());

    facade.BeginUpdate();
    facade.BeginUpdate();
    // The facade's bracket also holds back the event hub. The event is delivered only when the
    // outermost EndUpdate closes.
    facade.GetEventManager().PostEvent(FilterChanged, "");
    facade.EndUpdate();
    EXPECT_EQ(participant.Calls, std::vector<std::string>{"BeginUpdate"});
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(facade.IsIdle());
    facade.EndUpdate();
    EXPECT_EQ(participant.Calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(facade.IsIdle());
}

TEST_F(FacadeTest, aLoadOrSaveStartedDuringALoadDoesNothing)
{
    TMemoryStore* store = Open(HandWrittenDatabase(22));
    bool nested = true;
    // From inside AfterLoad, a second Load must return false and a Save must write nothing to the
    // store.
    participant.OnAfterLoad = [&] {
        nested = facade.Load(true);
        facade.Save();
    };
    facade.AddParticipant(&participant);
    EXPECT_TRUE(facade.Load(false));
    EXPECT_FALSE(nested);
    EXPECT_EQ(store->Replaces, 0);
    // The facade is no longer busy once the outer load returns, so later loads and saves are
    // accepted again.
    EXPECT_FALSE(facade.IsBusy());
}

TEST_F(FacadeTest, aFailedSaveReportsAndTheNextSaveWritesAgain)
{
    TMemoryStore* store = Open({});
    facade.AddParticipant(&participant);
    // The rigged store throws EStreamError on its next replace. BeforeSave has already run but
    // AfterSave never does, and the store's bytes stay empty.
    store->FailNextReplace = true;
    EXPECT_THROW(facade.Save(), EStreamError);
    EXPECT_FALSE(facade.IsBusy());
    EXPECT_TRUE(store->Bytes.empty());
    EXPECT_EQ(participant.Calls, std::vector<std::string>{"BeforeSave"});
    // After the failure the facade is not stuck busy, and this save completes with one replace.
    facade.Save();
    EXPECT_EQ(store->Replaces, 1);
    EXPECT_EQ(VersionOf(store->Bytes), 22);
}

TEST_F(FacadeTest, saveWithoutADatabaseDoesNothing)
{
    facade.AddParticipant(&participant);
    facade.Save();
    EXPECT_TRUE(participant.Calls.empty());
    // With no store set, Save calls no participant and Load succeeds with an empty model.
    EXPECT_TRUE(facade.Load(true)); // no database: an empty model
}

TEST_F(FacadeTest, clearEmptiesTheModelInsideOneBracket)
{
    Open(HandWrittenDatabase(22, 0, true, "pw"));
    facade.SetPasswordQuery([](bool&) {});
    ASSERT_TRUE(facade.Load(false));
    facade.AddParticipant(&participant);
    // Clear wraps its work in one participant bracket. It empties the categories and drops
    // password protection.
    facade.Clear();
    EXPECT_EQ(participant.Calls, (std::vector<std::string>{"BeginUpdate", "EndUpdate"}));
    EXPECT_EQ(facade.GetCategoryManager().GetRoot()->GetChildCount(), 0u);
    EXPECT_FALSE(facade.IsPasswordProtected());
}

TEST_F(FacadeTest, theElevenFilterableFieldsAreRegisteredInOrder)
{
    std::vector<std::string> ids;
    const ITMFilterStruct& fields = facade.GetFilterStruct();
    // The keys are collected in registration order and compared with the expected list of eleven.
    for (std::size_t i = 0; i < fields.Count(); ++i)
        ids.push_back(fields.Items(i)->GetKey());
    EXPECT_EQ(ids, (std::vector<std::string>{"FDone", "FStatus", "FPriority", "FAssignment", "FTaskName", "FDueDate",
                                             "FDateCreated", "FDateModified", "FDateOpened", "FDateCompletted",
                                             "FCategory"}));
    // Item 9 is the completion-date field, and its caption is checked as the facade registers it.
    EXPECT_EQ(fields.Items(9)->GetCaption(), "Date Completted");
}

TEST_F(FacadeTest, copiedTasksGoToTheClipboardUnderTheCurrentVersion)
{
    EXPECT_FALSE(facade.CanPasteTasks());
    facade.CopyTasksToClipboard({});
    ASSERT_TRUE(facade.CanPasteTasks());
    // An empty selection is stored as the current version 22 as a little-endian int, followed by
    // five zero bytes.
    EXPECT_EQ(*services.Clipboard.GetTaskData(), (Bytes{22, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::vector<ITMTask*> pasted;
    Open({});
    // Pasting that empty clipboard data into the first category adds no tasks.
    facade.PasteTasksFromClipboard(facade.GetCategoryManager().GetRoot()->GetChild(0), pasted);
    EXPECT_TRUE(pasted.empty());
}
