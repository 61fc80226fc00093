// Damaged files fail the whole load cleanly: an error, an empty model, the database closed.

#include "FileFormatFixture.h"
#include "HandTaskRecord.h"
#include "cli/DatabaseGenerator.h"

namespace orlo::test {
namespace {

// A small valid file of the current layout with every section filled.
Bytes SmallCurrentFile()
{
    TTestServices services;
    // The clock is set to the generator's time before anything is generated.
    services.Clock.Current = GeneratorNow();
    TTMFacade facade(services.Get());
    GenerateDatabase(facade, 6, 3);
    auto owned = std::make_unique<TMemoryStore>();
    // The raw pointer is taken before ownership moves into the facade, so the saved bytes can
    // still be read after Save.
    TMemoryStore* store = owned.get();
    facade.SetStream(std::move(owned));
    facade.Save();
    return store->Bytes;
}

// A version 6 file: one category and one task.
Bytes SmallLegacyFile(std::int32_t secondCategoryNumber = 2)
{
    THandBytes b;
    b.Int(6).Byte(0).Str("").Int(0);
    // Two numbered categories, 1 and secondCategoryNumber; passing 1 gives the same number twice.
    b.Int(2).Int(1).Str("A").Int(0).Int(secondCategoryNumber).Str("B").Int(1);
    b.Int(1).Int(0).Str("Task").Lines({"note"}).Byte(1).Byte(0).Double(0).Byte(0).Int(2);
    b.Byte(0).Double(0).Double(0).Str("").Int(0).Str("").Byte(1);
    return b.Get();
}

// Header, one category, a task list block and whatever the test appends after it.
Bytes CurrentFileWithTaskBlock(const std::function<void(THandBytes&)>& tasks)
{
    THandBytes b;
    // A version 22 header followed by a single category, then the block the test appends.
    b.Int(22).Byte(0).Byte(0).Str("");
    b.Int(1).Str("{C0000000-0000-4000-8000-000000000001}").Str("A").Int(0).Int(0).Int(0);
    tasks(b);
    return b.Get();
}

class DamagedFileTest : public FileFormatFixture {
protected:
    // Loads into a separate facade with its own services, so the prompts checked come from this
    // load only; a failure must leave the database closed, with no tasks, no categories, a load
    // error text and "Error while reading file." as the last prompt.
    void ExpectCleanFailure(const Bytes& bytes, const std::string& what)
    {
        TTestServices localServices;
        TTMFacade local(localServices.Get());
        local.SetStream(std::make_unique<TMemoryStore>(bytes));
        EXPECT_FALSE(local.Load(true)) << what;
        EXPECT_FALSE(local.IsOpen()) << what;
        EXPECT_EQ(local.GetTaskManager().GetCount(), 0u) << what;
        EXPECT_EQ(local.GetCategoryManager().GetRoot()->GetChildCount(), 0u) << what;
        EXPECT_FALSE(local.GetLastLoadError().empty()) << what;
        ASSERT_FALSE(localServices.Prompt.Errors.empty()) << what;
        EXPECT_EQ(localServices.Prompt.Errors.back(), "Error while reading file.") << what;
    }
};

TEST_F(DamagedFileTest, truncatedAtEveryOffset_failsCleanly)
{
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {{"current layout", SmallCurrentFile()}, {"version 6", SmallLegacyFile()}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // The whole file must load first, so a failure below can only be caused by the cut.
        ASSERT_TRUE(Load(file.bytes)) << facade.GetLastLoadError();
        // Every proper prefix from 1 byte to size minus 1 is tried; the loop stops at the first
        // failing length so a single fault does not produce thousands of reports.
        for (std::size_t length = 1; length < file.bytes.size(); ++length) {
            const Bytes prefix(file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            ExpectCleanFailure(prefix, std::string(file.name) + " cut at " + std::to_string(length));
            if (HasFailure())
                return;
        }
    }
}

TEST_F(DamagedFileTest, malformedContent_failsCleanly)
{
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"version 0", THandBytes().Int(0).Byte(0).Get()},
        {"version 23", THandBytes().Int(23).Byte(0).Byte(0).Str("").Get()},
        {"legacy category number twice", SmallLegacyFile(1)},
        {"task count beyond the data", CurrentFileWithTaskBlock([](THandBytes& b) { b.Int(1'000'000); })},
        {"negative task count", CurrentFileWithTaskBlock([](THandBytes& b) { b.Int(-1); })},
        {"text length beyond the data",
         CurrentFileWithTaskBlock([](THandBytes& b) { b.Int(1).Int(0x7FFFFFF0).Append(Bytes(300, 0)); })},
        {"rule kind outside 0..5", CurrentFileWithTaskBlock([](THandBytes& b) {
             THandTask task;
             // The rule list holds one rule of kind 6, outside the accepted range.
             task.Rules = [](THandBytes& r) { r.Int(1).Int(6).Double(0).Int(0).Int(1).Double(0); };
             b.Int(1);
             WriteHandTask(b, 22, task);
             // Zero padding so the reader has bytes to consume after the record.
             b.Append(Bytes(200, 0));
         })},
        {"unknown condition class", CurrentFileWithTaskBlock([](THandBytes& b) {
             // No tasks, then a filter block whose condition names an unknown class.
             b.Int(0).Str("{D0000000-0000-4000-8000-000000000001}").Str("");
             b.Str("{D0000000-0000-4000-8000-000000000002}").Str("").Int(1).Str("TTMFilterItemField_Colour");
             b.Append(Bytes(200, 0));
         })},
    };
    for (const auto& c : cases)
        ExpectCleanFailure(c.bytes, c.name);
}

TEST_F(DamagedFileTest, fileOfAHigherEdition_isRefusedWithItsOwnMessage)
{
    // A header with 1 in the byte after the version; loading must fail with the ownership message
    // followed by the generic read error.
    ASSERT_FALSE(Load(THandBytes().Int(22).Byte(1).Byte(0).Str("").Int(0).Int(0).Get()));
    EXPECT_FALSE(facade.IsOpen());
    EXPECT_EQ(services.Prompt.Errors,
              (std::vector<std::string>{"The file ownership is another application.", "Error while reading file."}));
}

} // namespace
} // namespace orlo::test
