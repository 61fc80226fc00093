#include "model/recurrence/TMRecurrenceRuleList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <typeinfo>

#include "model/core/TMContract.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFactory.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMRecurrenceRuleList";
constexpr std::int32_t FileVersion = 1;
// Kind and the common part (start, end kind, repeat count, end date): the least a rule takes.
constexpr std::size_t MinRuleSize = 4 + 8 + 4 + 4 + 8;

} // namespace

struct ITMRecurrenceRuleList::TFullSet {
    explicit TFullSet(TDateTime now) : Hourly(now), Daily(now), Weekly(now), Monthly(now), Annually(now), Once(now) {}
    ITMRecurrenceRule* At(std::size_t index)
    {
        ITMRecurrenceRule* const rules[MaxRules] = {&Hourly, &Daily, &Weekly, &Monthly, &Annually, &Once};
        return index < MaxRules ? rules[index] : nullptr;
    }

    // What a full set stores after its count: each rule's kind and stored rule, in kind order.
    static constexpr std::size_t StoredSize =
        MaxRules * (4 + TTMRecurrenceRuleBase::CommonSize) + TTMRecurrenceRuleHourly::FieldsStored +
        TTMRecurrenceRuleDaily::FieldsStored + TTMRecurrenceRuleWeekly::FieldsStored +
        TTMRecurrenceRuleMonthly::FieldsStored + TTMRecurrenceRuleAnnually::FieldsStored +
        TTMRecurrenceRuleOnce::FieldsStored;

    // Decodes StoredSize bytes; false, with the set left half read, where a kind is not the
    // next one in order (then the list is not a full set after all).
    bool Decode(const std::uint8_t* at)
    {
        TTMRuleBytes bytes(at);
        return DecodeRule(Hourly, bytes) && DecodeRule(Daily, bytes) && DecodeRule(Weekly, bytes) &&
               DecodeRule(Monthly, bytes) && DecodeRule(Annually, bytes) && DecodeRule(Once, bytes);
    }
    // On a rule of its own kind's type (each is final), so the calls are direct.
    template <class Kind>
    static bool DecodeRule(Kind& rule, TTMRuleBytes& bytes)
    {
        if (bytes.Int() != rule.GetKind())
            return false;
        rule.DecodeCommon(bytes);
        rule.DecodeFields(bytes);
        return true;
    }

    TTMRecurrenceRuleHourly Hourly;
    TTMRecurrenceRuleDaily Daily;
    TTMRecurrenceRuleWeekly Weekly;
    TTMRecurrenceRuleMonthly Monthly;
    TTMRecurrenceRuleAnnually Annually;
    TTMRecurrenceRuleOnce Once;
};
static_assert(TTMRecurrenceRuleWeekly::FieldsStored <= TTMRecurrenceRuleBase::MaxFieldsSize &&
                  TTMRecurrenceRuleMonthly::FieldsStored <= TTMRecurrenceRuleBase::MaxFieldsSize,
              "the stream reader's buffer holds the largest rule");
static_assert(rkHourly == 0 && rkDaily == 1 && rkWeekly == 2 && rkMonthly == 3 && rkAnnually == 4 && rkOnce == 5 &&
                  ITMRecurrenceRuleList::MaxRules == 6,
              "a full set is one rule of each kind in kind order");

void ITMRecurrenceRuleList::TFullSetDeleter::operator()(TFullSet* set) const
{
    delete set;
}

void ITMRecurrenceRuleList::BuildDefaults() const
{
    defaultsPending_ = false;
    rules_.clear();
    set_.reset(new TFullSet(defaultsStart_));
}

std::size_t ITMRecurrenceRuleList::GetCount() const
{
    Settle();
    return set_ ? MaxRules : rules_.size();
}

ITMRecurrenceRule* ITMRecurrenceRuleList::GetRule(std::size_t index) const
{
    Settle();
    if (set_)
        return set_->At(index);
    return index < rules_.size() ? rules_[index].get() : nullptr;
}

void ITMRecurrenceRuleList::Add(std::unique_ptr<ITMRecurrenceRule> rule)
{
    Settle();
    TMRequire(rule != nullptr, Unit, "a rule list holds rules, not none");
    TMRequire(!set_ && rules_.size() < MaxRules, Unit, "a rule list holds at most one rule of each kind");
    rules_.push_back(std::move(rule));
}

void ITMRecurrenceRuleList::Clear()
{
    defaultsPending_ = false;
    set_.reset();
    rules_.clear();
}

ITMRecurrenceRule* ITMRecurrenceRuleList::FindByKind(int kind) const
{
    Settle();
    if (set_)
        return kind >= 0 ? set_->At(static_cast<std::size_t>(kind)) : nullptr;
    for (const auto& rule : rules_)
        if (rule->GetKind() == kind)
            return rule.get();
    return nullptr;
}

void ITMRecurrenceRuleList::InitDefaults(TDateTime now)
{
    Clear();
    defaultsPending_ = true;
    defaultsStart_ = now;
}

void ITMRecurrenceRuleList::Assign(const ITMRecurrenceRuleList& other)
{
    if (&other == this)
        return;
    const std::size_t count = other.GetCount();
    if (count == MaxRules && other.set_) {
        auto set = std::unique_ptr<TFullSet, TFullSetDeleter>(new TFullSet(0));
        for (std::size_t i = 0; i < MaxRules; ++i)
            set->At(i)->Assign(*other.set_->At(i));
        Clear();
        set_ = std::move(set);
        return;
    }
    std::vector<std::unique_ptr<ITMRecurrenceRule>> copies;
    for (std::size_t i = 0; i < count; ++i) {
        const ITMRecurrenceRule& source = *other.GetRule(i);
        auto rule = RecurrenceRuleFactory().CreateRule(source.GetKind(), 0);
        rule->Assign(source);
        copies.push_back(std::move(rule));
    }
    Clear();
    rules_ = std::move(copies);
}

bool ITMRecurrenceRuleList::IsEqual(const ITMRecurrenceRuleList& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (std::size_t i = 0; i < other.GetCount(); ++i) {
        const ITMRecurrenceRule& rule = *other.GetRule(i);
        const ITMRecurrenceRule* mine = FindByKind(rule.GetKind());
        if (mine == nullptr || !mine->IsEqual(rule))
            return false;
    }
    return true;
}

bool ITMRecurrenceRuleList::ReadFullSetInPlace(TArch& arch)
{
    // Only a stream in memory has its bytes where they can be decoded in place; the type is
    // compared rather than cast to, as this runs for every task read.
    TStream& stream = arch.GetStream();
    if (typeid(stream) != typeid(TMemoryStream))
        return false;
    auto& memory = static_cast<TMemoryStream&>(stream);
    const std::uint64_t position = memory.GetPosition();
    const std::uint8_t* at = memory.Consume(TFullSet::StoredSize);
    if (at != nullptr) {
        auto set = std::unique_ptr<TFullSet, TFullSetDeleter>(new TFullSet(0));
        if (set->Decode(at)) {
            Clear();
            set_ = std::move(set);
            return true;
        }
    }
    // Too short or not in kind order: read rule by rule, which fails or copes as it always has.
    memory.Seek(position);
    return false;
}

void ITMRecurrenceRuleList::ReadFromStream(TArch& arch)
{
    const std::int32_t count = arch.ReadCount(MinRuleSize);
    // The usual list, one rule of each kind in kind order, is decoded where it lies.
    if (count == static_cast<std::int32_t>(MaxRules) && ReadFullSetInPlace(arch))
        return;
    // The usual list, one rule of each kind in kind order, is read straight into one block.
    std::unique_ptr<TFullSet, TFullSetDeleter> set;
    if (count == static_cast<std::int32_t>(MaxRules))
        set.reset(new TFullSet(0));
    std::vector<std::unique_ptr<ITMRecurrenceRule>> read;
    if (!set)
        read.reserve(std::min(static_cast<std::size_t>(count), MaxRules));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t kind = arch.ReadInt();
        if (set && kind == i) {
            set->At(static_cast<std::size_t>(i))->ReadFromStream(arch);
            continue;
        }
        auto rule = RecurrenceRuleFactory().CreateRule(kind, 0);
        // The length of a rule depends on its kind: nothing after an unknown kind can be read.
        if (rule == nullptr)
            throw EStreamError("Unknown recurrence kind " + std::to_string(kind));
        rule->ReadFromStream(arch);
        if (set) {
            // Not the usual list after all: the rules read so far go on their own.
            read.reserve(MaxRules);
            for (std::int32_t k = 0; k < i; ++k) {
                auto copy = RecurrenceRuleFactory().CreateRule(k, 0);
                copy->Assign(*set->At(static_cast<std::size_t>(k)));
                read.push_back(std::move(copy));
            }
            set.reset();
        }
        // Rules beyond the sixth are read and dropped.
        if (read.size() < MaxRules)
            read.push_back(std::move(rule));
    }
    Clear();
    if (set)
        set_ = std::move(set);
    else
        rules_ = std::move(read);
}

void ITMRecurrenceRuleList::WriteToStream(TArch& arch) const
{
    const std::size_t count = GetCount();
    arch.WriteInt(static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const ITMRecurrenceRule& rule = *GetRule(i);
        arch.WriteInt(rule.GetKind());
        rule.WriteToStream(arch);
    }
}

void ITMRecurrenceRuleList::LoadFromFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EStreamError("Cannot open " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw EStreamError("Cannot read " + path);
    TMemoryStream stream(std::move(bytes));
    TArch arch(stream);
    arch.ReadInt(); // the version: there has only ever been one
    ReadFromStream(arch);
}

void ITMRecurrenceRuleList::SaveToFile(const std::string& path) const
{
    TMemoryStream stream;
    TArch arch(stream);
    arch.WriteInt(FileVersion);
    WriteToStream(arch);

    // Written beside the file and renamed over it, so that a failed write keeps the old one.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(stream.Bytes().data()),
                   static_cast<std::streamsize>(stream.Bytes().size()));
        file.close();
        if (!file) {
            std::remove(temporary.c_str());
            throw EStreamError("Cannot write " + path);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw EStreamError("Cannot write " + path + ": " + error.message());
    }
}

} // namespace orlo
