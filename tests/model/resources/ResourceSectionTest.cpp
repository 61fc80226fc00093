/*
 * Tests reading and writing the resource and assignment sections of the file format through a
 * TTMArch over a TMemoryStream, with expected bytes built by hand with THandBytes. A section is a
 * count followed by records of strings. Resource records gain a file name from version 9 and a
 * department from version 11. An assignment record holds its identity, name, resource identity and
 * task identity. Resources are loaded before assignments in each test, so that references can be
 * resolved. The cases cover unknown and malformed identities, damaged or truncated sections that
 * throw EStreamError, per-task order across large shuffled sections, and a full facade save and
 * load.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "ResourceTestFixture.h"
#include "HandBytes.h"
#include "model/fileformat/TArch.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// Fixed identities in the stored form, so records can name them and written bytes can be compared
// exactly.
constexpr const char* AnnID = "{0A1B2C3D-0000-4000-8000-00000000000A}";
constexpr const char* BobID = "{0A1B2C3D-0000-4000-8000-00000000000B}";
constexpr const char* TaskID = "{0A1B2C3D-0000-4000-8000-0000000000F1}";
constexpr const char* LinkID = "{0A1B2C3D-0000-4000-8000-0000000000C1}";

// One resource record in the layout of `version`.
void AppendResource(THandBytes& bytes, int version, const std::string& id, const std::string& name)
{
    bytes.Str(id).Str(name).Str(name + "@example.org").Str("1 Main St").Str("555-0100").Str("Buyer");
    if (version >= 9)
        bytes.Str(name + ".otdb");
    if (version >= 11)
        bytes.Str("Sales");
}

// A count of 2, then Ann and Bob, so after loading Ann is at index 0 and Bob at index 1.
std::vector<std::uint8_t> ResourceBytes(int version)
{
    THandBytes bytes;
    bytes.Int(2);
    AppendResource(bytes, version, AnnID, "Ann");
    AppendResource(bytes, version, BobID, "Bob");
    return bytes.Get();
}

// A prefix and a number (built without the literal-plus-string form GCC 12 warns about).
std::string Numbered(const char* prefix, std::size_t number)
{
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// An identity in the stored form whose last group is `number`.
std::string NumberedID(std::size_t number)
{
    char digits[32];
    // Pads the number to twelve uppercase hex digits, so 30 gives "00000000001E" and every
    // identity keeps the 38-character stored length.
    std::snprintf(digits, sizeof digits, "%012zX", number);
    std::string id("{0A1B2C3D-0000-4000-8000-");
    id += digits;
    id += '}';
    return id;
}

// ReadSection and WriteSection wrap one manager call around a fresh in-memory stream.
// AddTaskWithID gives tasks identities that records can name.
class ResourceSection : public ResourceFixture {
protected:
    // Reads `bytes` as a section of `version` with `read`; true when every byte was used.
    template <class ReadFn>
    bool ReadSection(const std::vector<std::uint8_t>& bytes, int version, ReadFn read)
    {
        TMemoryStream stream(bytes);
        TTMArch arch(stream);
        // FileVersion chooses which fields the load expects, as in AppendResource.
        arch.FileVersion = version;
        read(arch);
        // A true result shows the load used every byte; leftover bytes would mean a misread
        // layout.
        return stream.Remaining() == 0;
    }
    template <class WriteFn>
    std::vector<std::uint8_t> WriteSection(WriteFn write)
    {
        TMemoryStream stream;
        TTMArch arch(stream);
        arch.SetMode(TTMArch::Writing);
        write(arch);
        // Returns only the bytes produced by the write callback, for a whole-section comparison.
        return stream.Bytes();
    }
    ITMTask* AddTaskWithID(const std::string& name, const std::string& id)
    {
        ITMTask* task = AddTask(name);
        // Replaces the generated identity so hand-built records can refer to the task.
        task->SetIDString(id);
        return task;
    }
};

// The to-do list file name appears with version 9, the department with version 11.
TEST_F(ResourceSection, readsTheFieldsOfEachVersion)
{
    struct Case {
        int version;
        const char* fileName;
        const char* department;
    };
    for (const Case& c :
         {Case{8, "", ""}, Case{9, "Ann.otdb", ""}, Case{11, "Ann.otdb", "Sales"}, Case{22, "Ann.otdb", "Sales"}}) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        EXPECT_TRUE(
            ReadSection(ResourceBytes(c.version), c.version, [&](TTMArch& arch) { resources.LoadResources(arch); }));
        // The same manager is loaded on every pass, so a count that stays at 2 shows that loading
        // replaces the list instead of appending to it.
        ASSERT_EQ(resources.GetCount(), 2u) << "reading replaces the resources";
        const ITMResource* ann = resources.GetItem(0);
        EXPECT_EQ(ann->GetIDString(), AnnID);
        EXPECT_EQ(ann->GetName(), "Ann");
        EXPECT_EQ(ann->GetEMail(), "Ann@example.org");
        EXPECT_EQ(ann->GetAddress(), "1 Main St");
        EXPECT_EQ(ann->GetPhone(), "555-0100");
        EXPECT_EQ(ann->GetJobTitle(), "Buyer");
        EXPECT_EQ(ann->GetFileName(), c.fileName);
        EXPECT_EQ(ann->GetDepartment(), c.department);
        EXPECT_EQ(resources.GetItem(1)->GetIDString(), BobID);
    }
}

TEST_F(ResourceSection, writesEveryFieldInTheCurrentLayout)
{
    ReadSection(ResourceBytes(22), 22, [&](TTMArch& arch) { resources.LoadResources(arch); });
    // Reading version 22 bytes and writing them back gives the same bytes, so every field is kept.
    EXPECT_EQ(WriteSection([&](TTMArch& arch) { resources.SaveResources(arch); }), ResourceBytes(22));
}

TEST_F(ResourceSection, assignmentsResolveTheirSidesAndKeepUnknownSidesUnset)
{
    ReadSection(ResourceBytes(22), 22, [&](TTMArch& arch) { resources.LoadResources(arch); });
    ITMTask* task = AddTaskWithID("Report", TaskID);
    assignments.AssignResource(task, resources.GetItem(1)); // replaced by reading

    THandBytes bytes;
    // Four records: all sides known; a malformed identity with name "kept", Bob and an unknown
    // task; an empty resource; Bob with the known task.
    bytes.Int(4);
    bytes.Str(LinkID).Str("").Str(AnnID).Str(TaskID);
    bytes.Str("not a guid").Str("kept").Str(BobID).Str("{0A1B2C3D-0000-4000-8000-0000000000FF}");
    bytes.Str(LinkID).Str("").Str("").Str(TaskID);
    bytes.Str(LinkID).Str("").Str(BobID).Str(TaskID);
    TLoggingItemListener listener("assignment", log);
    assignments.AddListener(&listener);
    EXPECT_TRUE(ReadSection(bytes.Get(), 22, [&](TTMArch& arch) { assignments.LoadAssignments(arch); }));
    assignments.RemoveListener(&listener);

    ASSERT_EQ(assignments.GetCount(), 4u);
    // The assignment made before loading is deleted at index 0 before any record is added.
    EXPECT_EQ(log.front(), "assignment Deleting 0") << "the earlier assignment went first";
    const ITMAssignment* first = assignments.GetItem(0);
    EXPECT_EQ(first->GetIDString(), LinkID);
    EXPECT_EQ(first->GetResource(), resources.GetItem(0));
    EXPECT_EQ(first->GetTask(), task);
    const ITMAssignment* second = assignments.GetItem(1);
    // 38 characters is the length of the stored form, e.g. AnnID.
    EXPECT_EQ(second->GetIDString().size(), 38u) << "a malformed identity gets a fresh one";
    EXPECT_EQ(second->GetName(), "kept");
    EXPECT_EQ(second->GetResource(), resources.GetItem(1));
    EXPECT_EQ(second->GetTask(), nullptr);
    EXPECT_EQ(assignments.GetItem(2)->GetResource(), nullptr);
    // Only records one and four have both the task and a resource; the third names the task but no
    // resource.
    EXPECT_EQ(ResourceNamesOf(task), (std::vector<std::string>{"Ann", "Bob"}));

    // Written back, each assignment names its sides (an unset side as empty text).
    const std::vector<std::uint8_t> written = WriteSection([&](TTMArch& arch) { assignments.SaveAssignments(arch); });
    THandBytes expected;
    expected.Int(4);
    expected.Str(LinkID).Str("").Str(AnnID).Str(TaskID);
    // The unknown task reads as unset, so it is written back as empty text, not as the identity it
    // was read from.
    expected.Str(second->GetIDString()).Str("kept").Str(BobID).Str("");
    expected.Str(LinkID).Str("").Str("").Str(TaskID);
    expected.Str(LinkID).Str("").Str(BobID).Str(TaskID);
    EXPECT_EQ(written, expected.Get());
}

// Reading links each task's assignments in list order, whether they follow each other or lie
// apart, and the links hold when assignments are deleted afterwards. References met again
// resolve as the first time, unknown ones included.
TEST_F(ResourceSection, eachTaskKeepsItsReadAssignmentsInListOrder)
{
    // Report's records are at 0, 1, 3 and 4; Review's are at 2, 5 and 9, plus 7 and 8 with an
    // unknown resource. Record 6 names an unknown task.
    ReadSection(ResourceBytes(22), 22, [&](TTMArch& arch) { resources.LoadResources(arch); });
    constexpr const char* OtherTaskID = "{0A1B2C3D-0000-4000-8000-0000000000F2}";
    constexpr const char* UnknownID = "{0A1B2C3D-0000-4000-8000-0000000000FF}";
    ITMTask* report = AddTaskWithID("Report", TaskID);
    ITMTask* review = AddTaskWithID("Review", OtherTaskID);

    const struct {
        const char* resource;
        const char* task;
    } records[] = {
        {AnnID, TaskID},          {BobID, TaskID},      {BobID, OtherTaskID}, {BobID, TaskID},
        {AnnID, TaskID},          {AnnID, OtherTaskID}, {AnnID, UnknownID},   {UnknownID, OtherTaskID},
        {UnknownID, OtherTaskID}, {BobID, OtherTaskID},
    };
    THandBytes bytes;
    bytes.Int(static_cast<std::int32_t>(std::size(records)));
    for (const auto& record : records)
        bytes.Str(LinkID).Str("").Str(record.resource).Str(record.task);
    EXPECT_TRUE(ReadSection(bytes.Get(), 22, [&](TTMArch& arch) { assignments.LoadAssignments(arch); }));

    ASSERT_EQ(assignments.GetCount(), std::size(records));
    EXPECT_EQ(ResourceNamesOf(report), (std::vector<std::string>{"Ann", "Bob", "Bob", "Ann"}));
    // Records 7 and 8 name Review but no known resource, so they add no name.
    EXPECT_EQ(ResourceNamesOf(review), (std::vector<std::string>{"Bob", "Ann", "Bob"}));
    EXPECT_EQ(assignments.GetItem(6)->GetTask(), nullptr);
    EXPECT_EQ(assignments.GetItem(6)->GetResource(), resources.GetItem(0));
    EXPECT_EQ(assignments.GetItem(8)->GetResource(), nullptr);
    EXPECT_EQ(assignments.GetItem(8)->GetTask(), review);

    // Index 1 is Report's first Bob; the remaining links must skip it.
    assignments.Delete(1);
    EXPECT_EQ(ResourceNamesOf(report), (std::vector<std::string>{"Ann", "Bob", "Ann"}));
    // Removes Report's three remaining assignments, leaving 10 − 1 − 3 = 6.
    assignments.DeleteByTask(report);
    EXPECT_TRUE(ResourceNamesOf(report).empty());
    EXPECT_EQ(ResourceNamesOf(review), (std::vector<std::string>{"Bob", "Ann", "Bob"}));
    EXPECT_EQ(assignments.GetCount(), 6u);
}

// A count that is negative or promises more records than bytes left fails before anything is
// allocated; so does data ending anywhere inside a valid section.
TEST_F(ResourceSection, damagedSectionsFailWithAStreamError)
{
    using Reader = std::function<void(TTMArch&)>;
    struct Section {
        const char* name;
        std::vector<std::uint8_t> valid;
        Reader read;
    };
    const Section sections[] = {
        {"resources", ResourceBytes(11), [&](TTMArch& arch) { resources.LoadResources(arch); }},
        {"assignments",
         THandBytes().Int(2).Str(LinkID).Str("").Str(AnnID).Str(TaskID).Str(LinkID).Str("x").Str("").Str("").Get(),
         [&](TTMArch& arch) { assignments.LoadAssignments(arch); }},
    };
    for (const Section& section : sections) {
        // A negative count, a huge count, a count larger than the records that follow, and a short
        // last record. Every shorter prefix of the valid section is added below.
        std::vector<std::vector<std::uint8_t>> damaged = {
            THandBytes().Int(-1).Get(),
            THandBytes().Int(0x7FFFFFFF).Get(),
            THandBytes().Int(3).Str(AnnID).Get(),
            THandBytes().Int(1).Str(AnnID).Int(1000).Get(),
        };
        // Prefixes from zero bytes up to one byte short of the whole section.
        for (std::size_t size = 0; size < section.valid.size(); ++size)
            damaged.emplace_back(section.valid.begin(), section.valid.begin() + static_cast<std::ptrdiff_t>(size));
        // The valid section read at version 11 uses every byte, so each failure below comes from
        // the damage alone.
        EXPECT_TRUE(ReadSection(section.valid, 11, section.read)) << section.name;
        for (const auto& bytes : damaged)
            EXPECT_THROW(ReadSection(bytes, 11, section.read), EStreamError)
                << section.name << ": " << bytes.size() << " bytes";
    }
}

// Identity texts in other forms than the stored one: the assignment's own identity is taken
// in any form of an identity (a fresh one for a text that is none), while a reference names a
// task or resource only in the stored form, exactly as written.
TEST_F(ResourceSection, identityTextsInOtherFormsAreTakenAsBefore)
{
    ReadSection(ResourceBytes(22), 22, [&](TTMArch& arch) { resources.LoadResources(arch); });
    ITMTask* task = AddTaskWithID("Report", TaskID);
    // The stored form with one byte outside ASCII in place of a digit.
    const auto accented = [](std::string text) {
        // Position 5 is inside the first group after the brace, so the text keeps its length but
        // is no longer a plain identity.
        text[5] = '\xC9';
        return text;
    };
    const std::string spaced = std::string(" ") + LinkID;
    const struct {
        std::string id;
        std::string resource;
        std::string task;
        const char* expectedID; // null: a fresh identity
        const ITMResource* expectedResource;
        const ITMTask* expectedTask;
    } cases[] = {
        {LinkID, AnnID, TaskID, LinkID, resources.GetItem(0), task},
        {"{0a1b2c3d-0000-4000-8000-0000000000c1}", "{0a1b2c3d-0000-4000-8000-00000000000a}",
         "{0a1b2c3d-0000-4000-8000-0000000000f1}", LinkID, nullptr, nullptr},
        {accented(LinkID), AnnID, accented(TaskID), nullptr, resources.GetItem(0), nullptr},
        {spaced, std::string(AnnID) + " ", "", nullptr, nullptr, nullptr},
        {"", BobID, TaskID, nullptr, resources.GetItem(1), task},
    };
    THandBytes bytes;
    bytes.Int(static_cast<std::int32_t>(std::size(cases)));
    for (const auto& c : cases)
        bytes.Str(c.id).Str("").Str(c.resource).Str(c.task);
    EXPECT_TRUE(ReadSection(bytes.Get(), 22, [&](TTMArch& arch) { assignments.LoadAssignments(arch); }));

    ASSERT_EQ(assignments.GetCount(), std::size(cases));
    std::set<std::string> fresh;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const ITMAssignment* assignment = assignments.GetItem(i);
        if (cases[i].expectedID != nullptr) {
            EXPECT_EQ(assignment->GetIDString(), cases[i].expectedID);
        } else {
            // Records 2, 3 and 4 get fresh identities, and the set checks that no two of them
            // match.
            EXPECT_TRUE(fresh.insert(assignment->GetIDString()).second) << "each fresh identity is drawn anew";
        }
        EXPECT_EQ(assignment->GetResource(), cases[i].expectedResource);
        EXPECT_EQ(assignment->GetTask(), cases[i].expectedTask);
    }
    // No fresh identity reuses the LinkID that other records carry.
    EXPECT_EQ(fresh.count(LinkID), 0u);
    // Ann comes from the first record and Bob from the last; the other records resolve no task.
    EXPECT_EQ(ResourceNamesOf(task), (std::vector<std::string>{"Ann", "Bob"}));
}

// Many resources, two of them with the same identity (a damaged file): a reference names the
// first of them in list order, as FindByID does, however many resources there are.
TEST_F(ResourceSection, aReferenceNamesTheFirstResourceOfItsIdentity)
{
    constexpr std::size_t Count = 40;
    std::vector<std::string> ids;
    THandBytes resourceBytes;
    resourceBytes.Int(static_cast<std::int32_t>(Count));
    for (std::size_t i = 0; i < Count; ++i) {
        // Identities out of order, the one of position 30 also at position 31.
        const std::size_t number = (Count - (i == 31 ? 30 : i)) * 7 % 97;
        ids.push_back(NumberedID(number));
        AppendResource(resourceBytes, 22, ids.back(), Numbered("R", i));
    }
    ASSERT_EQ(ids[30], ids[31]);
    ReadSection(resourceBytes.Get(), 22, [&](TTMArch& arch) { resources.LoadResources(arch); });
    ITMTask* task = AddTaskWithID("Report", TaskID);

    THandBytes bytes;
    bytes.Int(static_cast<std::int32_t>(Count));
    // Records are written from the last resource to the first, so record i names ids[Count − 1 −
    // i].
    for (std::size_t i = Count; i-- > 0;)
        bytes.Str(LinkID).Str("").Str(ids[i]).Str(TaskID);
    EXPECT_TRUE(ReadSection(bytes.Get(), 22, [&](TTMArch& arch) { assignments.LoadAssignments(arch); }));

    ASSERT_EQ(assignments.GetCount(), Count);
    for (std::size_t i = 0; i < Count; ++i) {
        const std::size_t resource = Count - 1 - i;
        // Record 8 names position 31, which resolves to position 30, the first resource with that
        // identity.
        EXPECT_EQ(assignments.GetItem(i)->GetResource(), resources.GetItem(resource == 31 ? 30 : resource))
            << "record " << i;
    }
    // Every record names the one task, so all 40 are linked to it.
    EXPECT_EQ(ResourceNamesOf(task).size(), Count);
}

// A large section, tasks in any order, each met once, several times in a row, or again much
// later, with unknown tasks among them: every assignment names the task of its record and each
// task's assignments are in list order, as a plain walk of the records gives them.
TEST_F(ResourceSection, aLargeSectionInAnyOrderLinksEachTaskAsItsRecordsSay)
{
    ReadSection(ResourceBytes(22), 22, [&](TTMArch& arch) { resources.LoadResources(arch); });
    constexpr std::size_t Tasks = 120;
    std::vector<std::string> taskIDs;
    std::vector<ITMTask*> made;
    for (std::size_t i = 0; i < Tasks; ++i) {
        // Each index gets its own identity, so records name tasks by index.
        taskIDs.push_back(NumberedID(0x100 + i));
        // Every fifth identity names no task.
        made.push_back(i % 5 == 4 ? nullptr : AddTaskWithID(Numbered("T", i), taskIDs.back()));
    }
    // A fixed seed makes the record sequence the same on every run.
    std::mt19937 random(11);
    struct TRecord {
        std::size_t task;
        std::size_t resource;
    };
    std::vector<TRecord> records;
    // The last run can overshoot, so the section may hold a few more than 600 records; the count
    // written uses the real size.
    while (records.size() < 600) {
        const std::size_t task = random() % Tasks;
        // Runs of one to four records of the same task.
        for (std::size_t run = 1 + random() % 4; run-- > 0;)
            records.push_back({task, static_cast<std::size_t>(random() % 2)});
    }
    THandBytes bytes;
    bytes.Int(static_cast<std::int32_t>(records.size()));
    for (const TRecord& record : records)
        bytes.Str(LinkID).Str("").Str(record.resource == 0 ? AnnID : BobID).Str(taskIDs[record.task]);
    EXPECT_TRUE(ReadSection(bytes.Get(), 22, [&](TTMArch& arch) { assignments.LoadAssignments(arch); }));

    ASSERT_EQ(assignments.GetCount(), records.size());
    std::vector<std::vector<std::string>> expected(Tasks);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ITMAssignment* assignment = assignments.GetItem(i);
        // Indices with no task made (every fifth) must leave the assignment's task unset.
        ASSERT_EQ(assignment->GetTask(), made[records[i].task]) << "record " << i;
        ASSERT_EQ(assignment->GetResource(), resources.GetItem(records[i].resource)) << "record " << i;
        if (made[records[i].task] != nullptr)
            expected[records[i].task].push_back(records[i].resource == 0 ? "Ann" : "Bob");
    }
    for (std::size_t i = 0; i < Tasks; ++i) {
        if (made[i] != nullptr) {
            EXPECT_EQ(ResourceNamesOf(made[i]), expected[i]) << "task " << i;
        }
    }

    // The chains hold as assignments go: the first known task's ones together, then every
    // second assignment from the back.
    ITMTask* first = *std::find_if(made.begin(), made.end(), [](const ITMTask* t) { return t != nullptr; });
    assignments.DeleteByTask(first);
    EXPECT_TRUE(ResourceNamesOf(first).empty());
    // Deleting from the back keeps the lower indices still to visit valid.
    for (std::size_t i = assignments.GetCount(); i-- > 0;)
        if (i % 2 == 0)
            assignments.Delete(static_cast<int>(i));
    for (std::size_t i = 0; i < assignments.GetCount(); ++i) {
        ITMTask* owner = assignments.GetItem(i)->GetTask();
        if (owner == nullptr)
            continue;
        std::vector<ITMResource*> ofTask;
        assignments.GetResourcesOfTask(owner, ofTask);
        std::vector<ITMResource*> walked;
        for (std::size_t j = 0; j < assignments.GetCount(); ++j)
            if (assignments.GetItem(j)->GetTask() == owner)
                walked.push_back(assignments.GetItem(j)->GetResource());
        // For each remaining owner, GetResourcesOfTask must match a plain scan of the list in
        // order.
        ASSERT_EQ(ofTask, walked) << "assignment " << i;
    }
}

// A section read whole replaces the list; an empty one leaves it empty, and one that ends early
// fails having added nothing (the list is emptied first, as it was before).
TEST_F(ResourceSection, aSectionThatEndsEarlyAddsNothing)
{
    ReadSection(ResourceBytes(22), 22, [&](TTMArch& arch) { resources.LoadResources(arch); });
    ITMTask* task = AddTaskWithID("Report", TaskID);
    // Three records, the last with an empty task; the name "x" marks the second.
    const std::vector<std::uint8_t> valid = THandBytes()
                                                .Int(3)
                                                .Str(LinkID)
                                                .Str("")
                                                .Str(AnnID)
                                                .Str(TaskID)
                                                .Str(LinkID)
                                                .Str("x")
                                                .Str(BobID)
                                                .Str(TaskID)
                                                .Str(LinkID)
                                                .Str("")
                                                .Str(BobID)
                                                .Str("")
                                                .Get();
    struct TSection {
        std::vector<std::uint8_t> bytes;
        bool whole;
    };
    // The zero-count section is the only one that must read whole; every prefix of the valid
    // section must fail.
    std::vector<TSection> sections = {{THandBytes().Int(0).Get(), true}};
    for (std::size_t size = 0; size < valid.size(); ++size)
        sections.push_back({{valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size)}, false});
    for (const TSection& section : sections) {
        SCOPED_TRACE(std::to_string(section.bytes.size()) + " bytes");
        // Each pass adds a Bob assignment first, so every read must start by deleting it.
        assignments.AssignResource(task, resources.GetItem(1));
        TLoggingItemListener listener("assignment", log);
        assignments.AddListener(&listener);
        log.clear();
        const auto read = [&] {
            return ReadSection(section.bytes, 22, [&](TTMArch& arch) { assignments.LoadAssignments(arch); });
        };
        if (section.whole) {
            EXPECT_TRUE(read());
        } else {
            EXPECT_THROW(read(), EStreamError);
        }
        assignments.RemoveListener(&listener);
        EXPECT_EQ(assignments.GetCount(), 0u);
        EXPECT_TRUE(ResourceNamesOf(task).empty());
        // Only the earlier assignment's deletion is logged, with no Added entries, even for
        // prefixes holding complete records.
        EXPECT_EQ(log, (std::vector<std::string>{"assignment Deleting 0", "assignment Deleted 0"}));
    }
    EXPECT_TRUE(ReadSection(valid, 22, [&](TTMArch& arch) { assignments.LoadAssignments(arch); }));
    EXPECT_EQ(ResourceNamesOf(task), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(assignments.GetItem(1)->GetName(), "x");
    // The third record's empty task stays unset, so Report lists only Ann and Bob.
    EXPECT_EQ(assignments.GetItem(2)->GetTask(), nullptr);
}

// The whole database keeps resources and assignments: saved by one facade, loaded by another.
TEST_F(ResourceSection, survivesASaveAndLoadOfTheWholeDatabase)
{
    ITMTask* task = AddTask("Report");
    ITMResource* ann = AddResource("Ann", "Sales");
    ann->SetFileName("ann.otdb");
    assignments.AssignResource(task, ann);
    assignments.AssignResource(task, AddResource("Bob"));
    auto store = std::make_unique<TMemoryStore>();
    // The raw pointer is kept before ownership moves into the facade, so the saved bytes can be
    // read after Save.
    TMemoryStore* saved = store.get();
    facade.SetStream(std::move(store));
    facade.Save();

    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    // A second facade with its own services loads from a copy of those bytes, so nothing is shared
    // with the first.
    other.SetStream(std::make_unique<TMemoryStore>(saved->Bytes));
    ASSERT_TRUE(other.Load(false)) << other.GetLastLoadError();

    ITMResourceManager& loadedResources = other.GetResourceManager();
    ASSERT_EQ(loadedResources.GetCount(), 2u);
    EXPECT_EQ(loadedResources.GetItem(0)->GetFileName(), "ann.otdb");
    EXPECT_EQ(loadedResources.GetItem(0)->GetDepartment(), "Sales");
    // Finding the task by the original identity shows that task identities are kept across the
    // save.
    ITMTask* loadedTask = other.GetTaskManager().FindByID(task->GetIDString());
    ASSERT_NE(loadedTask, nullptr);
    EXPECT_EQ(other.GetAssignmentManager().GetAssignedNames(loadedTask), "Ann, Bob");
    // Bob's empty department after a non-empty one leaves a trailing separator.
    EXPECT_EQ(other.GetAssignmentManager().GetAssignedDepartments(loadedTask), "Sales, ");
}

} // namespace
