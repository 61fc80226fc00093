/*
 * Exercises reading and writing of the filter presets section and its place in a database file.
 * TSectionWriter builds the section byte by byte the way each stored version lays it out. The
 * fixture's Read feeds those bytes to the filter manager under a chosen file version and demands
 * that all of them are consumed, while Write serialises the manager in the current layout.
 * LoadDatabase wraps a filter section, or legacy filter bytes, in a minimal database file so that
 * whole-file loading can be checked. The tests cover version upgrades, corrupt class names,
 * duplicate keys, truncation and byte-for-byte round trips.
 */
#include <cstring>
#include <functional>

#include "FilterTestFixture.h"
#include "model/fileformat/TArch.h"
#include "model/filters/TMFilter.h"

using namespace orlo;
using namespace orlo::test;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Fixed identities let read results and rewritten bytes be compared as exact values.
const std::string ManagerId = "{10000000-0000-4000-8000-000000000001}";
const std::string WorkId = "{20000000-0000-4000-8000-000000000002}";
const std::string PresetId = "{30000000-0000-4000-8000-000000000003}";
const std::string CategoryId = "{40000000-0000-4000-8000-000000000004}";

// The start of the filter presets section: the manager's identity and name, then its working
// filter's.
void WriteSectionStart(TArch& a)
{
    // Build and the hand-written sections below share this prefix, and the offset arithmetic in
    // the truncation test depends on its exact length.
    a.WriteString(ManagerId);
    a.WriteString("Filters");
    a.WriteString(WorkId);
    a.WriteString("WorkItem");
}

// The filter presets section as a program of `version` writes it, from the layout: a
// working filter with one condition of each kind and one preset.
struct TSectionWriter {
    // Decides which optional flags are written: the array condition's exclude flag needs 20 or
    // later, the date condition's null flag 22 or later.
    std::int32_t Version;
    bool ExcludeEmpty; // stored from version 20
    bool ShowDateNull; // stored from version 22

    // Each condition is its Condition header followed by a kind-specific body, so the order of
    // writes here must match the reader exactly or every later field is misread.
    Bytes Build() const
    {
        TMemoryStream stream;
        TArch a(stream);
        WriteSectionStart(a);
        // Condition count of the working filter; the truncation test overwrites these four bytes.
        a.WriteInt(4);
        Condition(a, FilterFieldArrayClass, "{00000000-0000-4000-8000-0000000000A1}", "FCategory", true, true);
        Array(a, ExcludeEmpty, {{CategoryId, "Work"}});
        // Integer body follows: the value 2, then a byte the reader turns into GetHasValue() being
        // true.
        Condition(a, FilterFieldIntegerClass, "{00000000-0000-4000-8000-0000000000A2}", "FDone", false, false);
        a.WriteInt(2);
        a.WriteByte(1);
        Condition(a, FilterFieldStringClass, "{00000000-0000-4000-8000-0000000000A3}", "FTaskName", true, false);
        a.WriteString("report");
        // Date body follows: mode, the begin, end and one-date doubles, relative period, operator,
        // then the null flag only from version 22.
        Condition(a, FilterFieldDateClass, "{00000000-0000-4000-8000-0000000000A4}", "FDueDate", true, false);
        a.WriteInt(dfOneDate);
        a.WriteDouble(45000.25); // begin
        a.WriteDouble(45010.75); // end
        a.WriteDouble(45005); // one date
        a.WriteInt(rpNextMonth);
        a.WriteInt(4); // greater
        if (Version >= 22)
            a.WriteByte(ShowDateNull ? 1 : 0);
        // Preset list: a count, then each preset's identity, name and its own condition count.
        a.WriteInt(1); // presets
        a.WriteString(PresetId);
        a.WriteString("Urgent");
        a.WriteInt(1);
        Condition(a, FilterFieldArrayClass, "{00000000-0000-4000-8000-0000000000B1}", "FPriority", true, false);
        Array(a, false, {{"4", "Highest"}, {"5", "Urgent"}});
        return stream.Bytes();
    }

private:
    // Header shared by every condition: class name, which the reader uses to pick the kind, then
    // identity, field key, and active and hidden as single bytes.
    static void Condition(TArch& a, const char* className, const std::string& id, const std::string& key, bool active,
                          bool hidden)
    {
        a.WriteString(className);
        a.WriteString(id);
        a.WriteString(key);
        a.WriteByte(active ? 1 : 0);
        a.WriteByte(hidden ? 1 : 0);
    }
    // The exclude flag is a four-byte int rather than a byte and is written only when Version is
    // at least 20, so older layouts are four bytes shorter here.
    void Array(TArch& a, bool excludeEmpty, const std::vector<std::pair<std::string, std::string>>& items) const
    {
        if (Version >= 20)
            a.WriteInt(excludeEmpty ? 1 : 0);
        a.WriteInt(static_cast<std::int32_t>(items.size()));
        for (const auto& [key, caption] : items) {
            a.WriteString(key);
            a.WriteString(caption);
        }
    }
};

class FilterFileTest : public FilterFixture {
protected:
    // FileVersion must be set before ReadFrom because it selects the layout; the remaining-bytes
    // check fails a reader that stops early without raising an error.
    void Read(const Bytes& bytes, std::int32_t version)
    {
        TMemoryStream stream(bytes);
        TTMArch arch(stream);
        arch.FileVersion = version;
        Filters().ReadFrom(arch);
        EXPECT_EQ(stream.Remaining(), 0u);
    }
    // Writing mode is set before WriteTo; the output is always the current layout, which the
    // version test compares with a version-22 build.
    Bytes Write()
    {
        TMemoryStream stream;
        TTMArch arch(stream);
        arch.SetMode(TTMArch::Writing);
        Filters().WriteTo(arch);
        return stream.Bytes();
    }
    // Loads a database file of `version` without categories, tasks, resources or layouts:
    // `filters` writes what stands between the tasks and the resources (the filter section, or
    // the legacy filter before version 19).
    bool LoadDatabase(std::int32_t version, const std::function<void(TArch&)>& filters)
    {
        TMemoryStream file;
        TArch f(file);
        // Header of version, two zero bytes and an empty string, then empty category and task
        // lists; the callback's bytes sit where the loader reads the filter data.
        f.WriteInt(version);
        f.WriteByte(0);
        f.WriteByte(0);
        f.WriteString("");
        f.WriteInt(0); // categories
        f.WriteInt(0); // tasks
        filters(f);
        f.WriteInt(0); // resources
        f.WriteInt(0); // assignments
        f.WriteInt(0); // column layouts
        f.WriteString("");
        f.WriteString("");
        // The facade takes the store built from these bytes; Load's result is returned so callers
        // can print GetLastLoadError() on failure.
        facade.SetStream(std::make_unique<TMemoryStore>(file.Bytes()));
        return facade.Load(false);
    }
};

// Runs each TEST_P below once per file version listed in the instantiation.
class FilterSectionVersionTest : public FilterFileTest, public testing::WithParamInterface<std::int32_t> {};

} // namespace

TEST_P(FilterSectionVersionTest, readsTheLayoutOfItsVersionAndWritesTheCurrentOne)
{
    const std::int32_t version = GetParam();
    // Versions before 20, and before 22, store no exclude or null flag, so these read as false
    // even though the writer was given true.
    const bool exclude = version >= 20;
    const bool show = version >= 22;
    Read(TSectionWriter{version, true, true}.Build(), version);

    EXPECT_EQ(Filters().GetIDString(), ManagerId);
    EXPECT_EQ(Filters().GetName(), "Filters");
    ITMFilterItem& work = Work();
    EXPECT_EQ(work.GetIDString(), WorkId);
    ASSERT_EQ(work.FieldCount(), 4u);
    // A dynamic_cast on a reference throws if the reader built the wrong kind, which fails the
    // test.
    const auto& categoryField = dynamic_cast<const TTMFilterItemField_Array&>(*work.Fields(0));
    EXPECT_TRUE(categoryField.GetHidden());
    EXPECT_EQ(categoryField.GetExcludeEmpty(), exclude);
    EXPECT_TRUE(categoryField.Contains(CategoryId));
    const auto& done = dynamic_cast<const TTMFilterItemField_Integer&>(*work.Fields(1));
    EXPECT_FALSE(done.GetActive());
    EXPECT_EQ(done.GetValue(), 2);
    EXPECT_TRUE(done.GetHasValue());
    EXPECT_EQ(dynamic_cast<const TTMFilterItemField_String&>(*work.Fields(2)).GetText(), "report");
    const auto& due = dynamic_cast<const TTMFilterItemField_Date&>(*work.Fields(3));
    EXPECT_EQ(due.GetIDString(), "{00000000-0000-4000-8000-0000000000A4}");
    EXPECT_EQ(due.GetMode(), dfOneDate);
    EXPECT_EQ(due.GetDateBegin(), 45000.25);
    EXPECT_EQ(due.GetDateEnd(), 45010.75);
    EXPECT_EQ(due.GetDateOne(), 45005);
    EXPECT_EQ(due.GetRelative(), rpNextMonth);
    EXPECT_EQ(due.GetOperator(), TTMFilterItemField_Date::opGreater);
    EXPECT_EQ(due.GetShowDateNull(), show);
    ASSERT_EQ(Filters().PresetCount(), 1u);
    EXPECT_EQ(Filters().Presets(0)->GetName(), "Urgent");
    const auto& priority = dynamic_cast<const TTMFilterItemField_Array&>(*Filters().Presets(0)->Fields(0));
    EXPECT_EQ(priority.FirstKey(), "4");
    EXPECT_EQ(priority.GetItems().size(), 2u);

    // Rewriting gives the version-22 layout with the flags as read, so an old file is upgraded
    // with false for flags it never stored.
    EXPECT_EQ(Write(), (TSectionWriter{22, exclude, show}.Build()));
}

INSTANTIATE_TEST_SUITE_P(Versions, FilterSectionVersionTest, testing::Values(19, 20, 21, 22));

TEST_F(FilterFileTest, readingReplacesEveryPresetAndCondition)
{
    // Conditions and presets present before the read must not survive it: afterwards only the one
    // stored preset exists and FStatus is gone.
    AddArray("FStatus").AddItem("1", "Open");
    Filters().SaveAsPreset("old one");
    Filters().SaveAsPreset("old two");
    Read(TSectionWriter{22, false, false}.Build(), 22);
    EXPECT_EQ(Filters().PresetCount(), 1u);
    EXPECT_EQ(Work().FindField("FStatus"), nullptr);
}

TEST_F(FilterFileTest, anUnknownConditionClassFailsTheRead)
{
    Bytes bytes = TSectionWriter{22, false, false}.Build();
    const std::string known = FilterFieldStringClass;
    const std::string unknown = "TTMFilterItemField_Sprite";
    // The replacement must have the same length so the length prefix stays right and only the
    // class lookup can fail.
    ASSERT_EQ(known.size(), unknown.size());
    // The string class is written once in the built section, so the first match is the third
    // working condition's class name.
    const auto at = std::search(bytes.begin(), bytes.end(), known.begin(), known.end());
    ASSERT_NE(at, bytes.end());
    std::copy(unknown.begin(), unknown.end(), at);
    EXPECT_THROW(Read(bytes, 22), EStreamError);
}

TEST_F(FilterFileTest, conditionClassNamesAreMatchedCaseInsensitively)
{
    Bytes bytes = TSectionWriter{22, false, false}.Build();
    const std::string known = FilterFieldStringClass;
    const auto at = std::search(bytes.begin(), bytes.end(), known.begin(), known.end());
    // Uppercasing the stored name still reads, and the condition then reports the canonical class
    // name.
    std::transform(at, at + static_cast<std::ptrdiff_t>(known.size()), at,
                   [](std::uint8_t c) { return static_cast<std::uint8_t>(std::toupper(c)); });
    Read(bytes, 22);
    EXPECT_STREQ(Work().Fields(2)->GetClassName(), FilterFieldStringClass);
}

TEST_F(FilterFileTest, aKeyStoredTwiceInOneFilterFailsTheRead)
{
    TMemoryStream stream;
    TArch a(stream);
    WriteSectionStart(a);
    a.WriteInt(2);
    // FDone and FDONE count as the same key, so the second is a duplicate; each has an empty
    // identity, is active and visible, with value 1 and the has-value byte.
    for (const char* key : {"FDone", "FDONE"}) {
        a.WriteString(FilterFieldIntegerClass);
        a.WriteString("");
        a.WriteString(key);
        a.WriteByte(1);
        a.WriteByte(0);
        a.WriteInt(1);
        a.WriteByte(1);
    }
    // No presets.
    a.WriteInt(0);
    EXPECT_THROW(Read(stream.Bytes(), 22), EStreamError);
}

TEST_F(FilterFileTest, everyTruncationFailsCleanlyAndAHugeCountIsRefusedBeforeAllocating)
{
    const Bytes good = TSectionWriter{22, true, true}.Build();
    // Every proper prefix, including the empty one, must raise EStreamError.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const Bytes part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(Read(part, 22), EStreamError) << "cut at " << cut;
    }
    Bytes huge = good;
    // Offset of the working filter's condition count, taking each string as a four-byte length
    // followed by its bytes: 4 + 38 + 4 + 7 + 4 + 38 + 4 + 8 = 107.
    const std::size_t countAt = 4 + ManagerId.size() + 4 + 7 + 4 + WorkId.size() + 4 + 8;
    // A count far beyond the bytes left must be refused with EStreamError rather than by
    // attempting to allocate that many conditions.
    const std::int32_t count = 0x7FFFFFFF;
    std::memcpy(huge.data() + countAt, &count, 4);
    EXPECT_THROW(Read(huge, 22), EStreamError);
}

TEST_F(FilterFileTest, theLegacyFilterIsReadAndKept)
{
    TMemoryStream stream;
    TArch a(stream);
    // Legacy layout: a mode byte, a date double, a kind byte, then a counted list of strings.
    a.WriteByte(2);
    a.WriteDouble(45000.5);
    a.WriteByte(1);
    a.WriteInt(2);
    a.WriteString("one");
    a.WriteString("two");
    // Rewind so the reader starts at the first written byte.
    stream.Seek(0);
    TTMArch arch(stream);
    TTMFilter legacy;
    legacy.ReadLegacy(arch);
    EXPECT_EQ(legacy.GetMode(), 2);
    EXPECT_EQ(legacy.GetDate(), 45000.5);
    EXPECT_EQ(legacy.GetKind(), 1);
    EXPECT_EQ(legacy.GetValues(), (std::vector<std::string>{"one", "two"}));
    legacy.Reset();
    EXPECT_TRUE(legacy.GetValues().empty());
}

TEST_F(FilterFileTest, presetsSurviveADatabaseRoundTripByteForByte)
{
    // The facade takes ownership of the store; the raw pointer is kept to read the saved bytes
    // afterwards.
    auto* store = new TMemoryStore();
    facade.SetStream(std::unique_ptr<ITMDatabaseStore>(store));
    AddArray("FStatus").AddItem("1", "Open");
    auto& due = AddDate();
    due.SetMode(dfRelative);
    due.SetRelative(rpThisWeek);
    due.SetShowDateNull(true);
    Filters().SaveAsPreset("This week");
    // Added after the preset was saved, so this category item exists only in the working filter.
    dynamic_cast<TTMFilterItemField_Array&>(*Work().FindField("FCategory")).AddItem(category->GetIDString(), "Work");
    facade.Save();

    TTestServices otherServices;
    TTMFacade other(otherServices.Get());
    // A second facade with its own services loads a copy of the saved bytes, independent of the
    // first.
    other.SetStream(std::make_unique<TMemoryStore>(store->Bytes));
    ASSERT_TRUE(other.Load(false)) << other.GetLastLoadError();
    EXPECT_TRUE(other.GetFilterManager().WorkItem()->SameAs(Work()));
    EXPECT_TRUE(other.GetFilterManager().Presets(0)->SameAs(*Filters().Presets(0)));
    auto* copy = new TMemoryStore();
    other.SetStream(std::unique_ptr<ITMDatabaseStore>(copy));
    other.Save();
    // Saving the loaded state again must reproduce the same bytes, so nothing is lost or reordered
    // by the load.
    EXPECT_EQ(copy->Bytes, store->Bytes);
}

TEST_F(FilterFileTest, aStoredWorkingFilterWithoutTheCategoryConditionGetsItBack)
{
    TMemoryStream stream;
    TArch a(stream);
    WriteSectionStart(a);
    // Zero conditions and zero presets, so the stored working filter lacks FCategory.
    a.WriteInt(0);
    a.WriteInt(0);
    const Bytes section = stream.Bytes();

    // The section bytes go straight to the stream rather than through TArch, so they are not
    // length-prefixed a second time.
    ASSERT_TRUE(LoadDatabase(22, [&section](TArch& f) { f.GetStream().Write(section.data(), section.size()); }))
        << facade.GetLastLoadError();
    const ITMFilterItemField* condition = Work().FindField("FCategory");
    ASSERT_NE(condition, nullptr);
    // Loading restores the category condition as hidden although the file held none.
    EXPECT_TRUE(condition->GetHidden());
}

TEST_F(FilterFileTest, aDatabaseFromBeforePresetsKeepsItsLegacyFilterAndLeavesNoEarlierPresets)
{
    // A preset from before the load; loading a version-18 file must leave none.
    AddArray("FStatus").AddItem("1", "Open");
    Filters().SaveAsPreset("from the database open before");
    const auto legacyFilter = [](TArch& f) {
        f.WriteByte(1); // mode, date, kind, texts
        f.WriteDouble(45001);
        f.WriteByte(2);
        f.WriteInt(1);
        f.WriteString("old");
    };
    // Version 18 comes before 19, so the loader expects the legacy filter bytes in place of the
    // presets section.
    ASSERT_TRUE(LoadDatabase(18, legacyFilter)) << facade.GetLastLoadError();
    EXPECT_EQ(facade.GetFilter().GetValues(), std::vector<std::string>{"old"});
    EXPECT_EQ(facade.GetFilter().GetDate(), 45001);
    EXPECT_EQ(Filters().PresetCount(), 0u);
    // The working filter is reset to the hidden FCategory condition alone.
    ASSERT_EQ(Work().FieldCount(), 1u);
    EXPECT_EQ(Work().Fields(0)->GetKey(), "FCategory");
}
