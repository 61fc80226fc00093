#include "model/recurrence/TMRecurrenceRuleList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/core/TMContract.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceRuleFactory.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMRecurrenceRuleList";
constexpr std::int32_t FileVersion = 1;
// Kind and the common part (start, end kind, repeat count, end date): the least a rule takes.
constexpr std::size_t MinRuleSize = 4 + 8 + 4 + 4 + 8;

} // namespace

void ITMRecurrenceRuleList::BuildDefaults() const
{
    defaultsPending_ = false;
    rules_.clear();
    for (int kind = 0; kind < RecurrenceKindCount; ++kind)
        rules_.push_back(RecurrenceRuleFactory().CreateRule(kind, defaultsStart_));
}

ITMRecurrenceRule* ITMRecurrenceRuleList::GetRule(std::size_t index) const
{
    const auto& rules = Rules();
    return index < rules.size() ? rules[index].get() : nullptr;
}

void ITMRecurrenceRuleList::Add(std::unique_ptr<ITMRecurrenceRule> rule)
{
    auto& rules = Rules();
    TMRequire(rule != nullptr, Unit, "a rule list holds rules, not none");
    TMRequire(rules.size() < MaxRules, Unit, "a rule list holds at most one rule of each kind");
    rules.push_back(std::move(rule));
}

void ITMRecurrenceRuleList::Clear()
{
    defaultsPending_ = false;
    rules_.clear();
}

ITMRecurrenceRule* ITMRecurrenceRuleList::FindByKind(int kind) const
{
    for (const auto& rule : Rules())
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
    Clear();
    for (const auto& source : other.Rules()) {
        auto rule = RecurrenceRuleFactory().CreateRule(source->GetKind(), 0);
        rule->Assign(*source);
        Add(std::move(rule));
    }
}

bool ITMRecurrenceRuleList::IsEqual(const ITMRecurrenceRuleList& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (const auto& rule : other.Rules()) {
        const ITMRecurrenceRule* mine = FindByKind(rule->GetKind());
        if (mine == nullptr || !mine->IsEqual(*rule))
            return false;
    }
    return true;
}

void ITMRecurrenceRuleList::ReadFromStream(TArch& arch)
{
    std::vector<std::unique_ptr<ITMRecurrenceRule>> read;
    const std::int32_t count = arch.ReadCount(MinRuleSize);
    // Every task record holds a list: room for it at once, not grown rule by rule.
    read.reserve(std::min(static_cast<std::size_t>(count), MaxRules));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t kind = arch.ReadInt();
        auto rule = RecurrenceRuleFactory().CreateRule(kind, 0);
        // The length of a rule depends on its kind: nothing after an unknown kind can be read.
        if (rule == nullptr)
            throw EStreamError("Unknown recurrence kind " + std::to_string(kind));
        rule->ReadFromStream(arch);
        if (read.size() < MaxRules)
            read.push_back(std::move(rule));
    }
    rules_ = std::move(read);
    defaultsPending_ = false;
}

void ITMRecurrenceRuleList::WriteToStream(TArch& arch) const
{
    const auto& rules = Rules();
    arch.WriteInt(static_cast<std::int32_t>(rules.size()));
    for (const auto& rule : rules) {
        arch.WriteInt(rule->GetKind());
        rule->WriteToStream(arch);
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
    arch.ReadInt();   // the version: there has only ever been one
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
