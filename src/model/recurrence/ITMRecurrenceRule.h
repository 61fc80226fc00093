#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/TMServices.h"

namespace orlo {

class TArch;

// Which rule of a task's list is in force; once means the task does not recur.
enum TTMRecurrenceKind : std::uint8_t {
    rkHourly = 0,
    rkDaily = 1,
    rkWeekly = 2,
    rkMonthly = 3,
    rkAnnually = 4,
    rkOnce = 5,
};
constexpr int RecurrenceKindCount = 6;

enum TTMRecurrenceEndKind : std::uint8_t {
    ekNever = 0,
    ekAfterRepeats = 1,
    ekOnDate = 2,
};

// A series of moments on which a task falls due. Moments are compared at one-minute
// resolution (CompareMinutes). A result of 0 means "no date".
class ITMRecurrenceRule {
public:
    virtual ~ITMRecurrenceRule() = default;

    virtual std::uint8_t GetKind() const = 0;
    virtual std::int32_t GetRepeatCount() const = 0;
    // End kind 0: 0; 1: the final occurrence; 2: the end date.
    virtual TDateTime GetLastDate() const = 0;
    virtual std::uint8_t GetEndKind() const = 0;
    virtual TDateTime GetEndDate() const = 0;
    virtual TDateTime GetStart() const = 0;
    virtual void SetRepeatCount(std::int32_t value) = 0;
    virtual void SetEndKind(std::uint8_t value) = 0;
    virtual void SetEndDate(TDateTime value) = 0;
    virtual void SetStart(TDateTime value) = 0;
    // The summary the editor and the task dialog show; dates as the locale writes them.
    virtual std::string GetDescription(const ITMLocale& locale) const = 0;
    // Sample occurrences around the start, for diagnosis only.
    virtual void DebugDump(ITMDebugSink& sink) const = 0;
    // The first occurrence at least a minute after `after`, held to the end of the series.
    virtual TDateTime NextOccurrence(TDateTime after) const = 0;
    // NextOccurrence(start - 1 minute): the first occurrence, which is the due date of a task.
    virtual TDateTime GetFirstOccurrence() const = 0;
    virtual void ReadFromStream(TArch& arch) = 0;
    virtual void WriteToStream(TArch& arch) const = 0;
    // Copies start and end settings from any rule, and the pattern from a rule of the same kind.
    virtual void Assign(const ITMRecurrenceRule& other) = 0;
    virtual bool IsEqual(const ITMRecurrenceRule& other) const = 0;
    virtual bool HasEnd() const = 0;
    // An end date before the start or before the first occurrence: the series is empty.
    virtual bool HasNoOccurrence() const = 0;
};

class ITMRecurrenceRuleFactory {
public:
    virtual ~ITMRecurrenceRuleFactory() = default;
    // A rule of the kind with default settings, started at `now`; none for an unknown kind.
    virtual std::unique_ptr<ITMRecurrenceRule> CreateRule(int kind, TDateTime now) const = 0;
};

} // namespace orlo
