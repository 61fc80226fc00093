#include "model/recurrence/TMRecurrenceRuleBase.h"

#include <array>
#include <cstdio>

#include "model/core/TMDateTime.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/TMRecurrenceDates.h"

namespace orlo {

namespace {
constexpr TDateTime OneMinute = 1.0 / MinutesPerDay;
} // namespace

bool IsLaterThan(TDateTime a, TDateTime b)
{
    return CompareMinutes(b, a) == 1;
}

std::string DebugMomentText(TDateTime value)
{
    const TDateParts d = DecodeDate(value);
    const TTimeParts t = DecodeTime(value);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d %d", d.Year, d.Month, d.Day, t.Hour, t.Minute,
                  IsoDayOfWeek(value));
    return buffer;
}

void TTMRecurrenceRuleBase::SetRepeatCount(std::int32_t value)
{
    ChangeField(repeatCount_, value);
}

void TTMRecurrenceRuleBase::SetEndKind(std::uint8_t value)
{
    ChangeField(endKind_, value);
}

void TTMRecurrenceRuleBase::SetEndDate(TDateTime value)
{
    ChangeField(endDate_, value);
}

void TTMRecurrenceRuleBase::SetStart(TDateTime value)
{
    ChangeField(start_, value);
}

TDateTime TTMRecurrenceRuleBase::GetLastDate() const
{
    if (!hasLastDate_) {
        TDateTime last = 0; // never ends, or an end kind no rule writes: no last date
        if (endKind_ == ekAfterRepeats)
            last = RepeatsLastDate();
        else if (endKind_ == ekOnDate)
            last = endDate_;
        lastDate_ = last;
        hasLastDate_ = true;
    }
    return lastDate_;
}

TDateTime TTMRecurrenceRuleBase::RepeatsLastDate() const
{
    // NextAfter once per repeat from the day before the start. A pattern that stops yielding
    // later moments (empty sets, the end of the calendar) ends the walk there.
    TDateTime date = start_ - 1;
    for (std::int32_t i = 0; i < repeatCount_; ++i) {
        const TDateTime next = NextAfter(date);
        if (!IsLaterThan(next, date))
            break;
        date = next;
    }
    return date;
}

TDateTime TTMRecurrenceRuleBase::GetFirstOccurrence() const
{
    if (hasFirstOccurrence_)
        return firstOccurrence_;
    const TDateTime probe = start_ - OneMinute;
    if (endKind_ == ekAfterRepeats && repeatCount_ >= 1) {
        // The walk to the last date begins with this very step (from the day before the start
        // the first match is the same) and only moves forward, so the first occurrence is
        // never past the last date: NextOccurrence would return it, without the walk.
        const TDateTime first = NextAfter(probe);
        if (IsLaterThan(first, start_ - 1)) {
            firstOccurrence_ = first;
            hasFirstOccurrence_ = true;
            return first;
        }
    }
    firstOccurrence_ = NextOccurrence(probe);
    hasFirstOccurrence_ = true;
    return firstOccurrence_;
}

TDateTime TTMRecurrenceRuleBase::NextAfter(TDateTime) const
{
    return 0;
}

TDateTime TTMRecurrenceRuleBase::NextOccurrence(TDateTime after) const
{
    const TDateTime next = NextAfter(after);
    if (!HasEnd())
        return next;
    const TDateTime last = GetLastDate();
    if (!IsLaterThan(next, last))
        return next;
    // Past the end: the latest occurrence not later than the last date, or the second
    // occurrence when even that lies beyond it.
    TDateTime result = NextAfter(start_);
    if (IsLaterThan(result, last))
        return result;
    for (;;) {
        const TDateTime following = NextAfter(result);
        // A pattern that yields no later moment has nothing more to offer.
        if (IsLaterThan(following, last) || !IsLaterThan(following, result))
            return result;
        result = following;
    }
}

bool TTMRecurrenceRuleBase::HasNoOccurrence() const
{
    if (endKind_ != ekOnDate)
        return false;
    return CompareMinutes(endDate_, start_) == 1 || CompareMinutes(endDate_, GetFirstOccurrence()) == 1;
}

TDateTime TTMRecurrenceRuleBase::CandidateMoment(TDateTime after) const
{
    if (CompareMinutes(start_, after) == -1)
        return start_;
    TDateTime candidate = CombineDateTime(DateOf(after), TimeOf(start_));
    if (CompareMinutes(TimeOf(after), TimeOf(start_)) <= 0)
        candidate = CombineDateTime(DateOf(after) + 1, TimeOf(start_));
    return candidate;
}

TDateTime TTMRecurrenceRuleBase::StartOrNoDate(TDateTime after) const
{
    return IsCalendarMoment(start_) && IsLaterThan(start_, after) ? start_ : 0;
}

void TTMRecurrenceRuleBase::ReadFromStream(TArch& arch)
{
    // Byte by byte: a stream that ends early fails where it ends, as reading value by value
    // would, and the rule is left as it was.
    std::array<std::uint8_t, CommonSize + MaxFieldsSize> stored;
    const std::size_t size = CommonSize + FieldsSize();
    for (std::size_t i = 0; i < size; ++i)
        stored[i] = arch.ReadByte();
    TTMRuleBytes bytes(stored.data());
    DecodeCommon(bytes);
    DecodeFields(bytes);
}

void TTMRecurrenceRuleBase::WriteToStream(TArch& arch) const
{
    arch.WriteDouble(start_);
    arch.WriteInt(endKind_);
    arch.WriteInt(repeatCount_);
    arch.WriteDouble(endDate_);
    WriteFields(arch);
}

void TTMRecurrenceRuleBase::Assign(const ITMRecurrenceRule& other)
{
    start_ = other.GetStart();
    endKind_ = other.GetEndKind();
    repeatCount_ = other.GetRepeatCount();
    endDate_ = other.GetEndDate();
    const auto* same = dynamic_cast<const TTMRecurrenceRuleBase*>(&other);
    if (same != nullptr && same->kind_ == kind_)
        AssignFields(*same);
    Changed();
}

bool TTMRecurrenceRuleBase::IsEqual(const ITMRecurrenceRule& other) const
{
    const auto* same = dynamic_cast<const TTMRecurrenceRuleBase*>(&other);
    if (same == nullptr || same->kind_ != kind_)
        return false;
    return start_ == same->start_ && endDate_ == same->endDate_ && endKind_ == same->endKind_ &&
           repeatCount_ == same->repeatCount_ && FieldsEqual(*same);
}

std::string TTMRecurrenceRuleBase::StartAndEndText(const ITMLocale& locale) const
{
    std::string text = "\r  Start at " + locale.DateTime(start_);
    switch (endKind_) {
    case ekNever:
        text += " and doesn't end.";
        break;
    case ekAfterRepeats:
        text += " and will be finished after " + std::to_string(static_cast<std::uint32_t>(repeatCount_)) +
                " repeats(" + locale.DateTime(GetLastDate()) + ").";
        break;
    case ekOnDate:
        text += " and will be finished on " + locale.DateTime(endDate_) + ".";
        break;
    default:
        break;
    }
    return text;
}

void TTMRecurrenceRuleBase::DebugDump(ITMDebugSink& sink) const
{
    if (!IsCalendarMoment(start_)) {
        sink.Write("The start is not a date: nothing to sample.");
        return;
    }
    constexpr int maxLines = 100;
    int lines = 0;
    std::optional<TDateTime> previous;
    for (int day = -30; day <= 400 && lines < maxLines; ++day) {
        const TDateTime probe = start_ + day;
        const TDateTime result = NextOccurrence(probe);
        if (previous && *previous == result)
            continue;
        previous = result;
        sink.Write(DebugMomentText(probe) + " - " + DebugMomentText(result));
        ++lines;
    }
    DebugDumpMore(sink);
}

} // namespace orlo
