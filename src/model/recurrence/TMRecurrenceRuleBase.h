#pragma once

#include <optional>

#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/recurrence/TMRuleBytes.h"

namespace orlo {

// Start and end of a series and the algorithms every kind shares. A kind supplies NextAfter
// (the first pattern moment at least a minute after a moment, 0 when there is none) and its
// own fields.
//
// GetLastDate and GetFirstOccurrence depend on the rule's fields only and may walk the whole
// series, so they are computed once and kept until a setter, Assign or a read changes a field.
class TTMRecurrenceRuleBase : public ITMRecurrenceRule {
public:
    std::uint8_t GetKind() const final { return kind_; }
    std::int32_t GetRepeatCount() const final { return repeatCount_; }
    TDateTime GetLastDate() const final;
    std::uint8_t GetEndKind() const final { return endKind_; }
    TDateTime GetEndDate() const final { return endDate_; }
    TDateTime GetStart() const final { return start_; }
    void SetRepeatCount(std::int32_t value) final;
    void SetEndKind(std::uint8_t value) final;
    void SetEndDate(TDateTime value) final;
    void SetStart(TDateTime value) final;
    void DebugDump(ITMDebugSink& sink) const override;
    TDateTime NextOccurrence(TDateTime after) const override;
    TDateTime GetFirstOccurrence() const final;
    void ReadFromStream(TArch& arch) final;
    void WriteToStream(TArch& arch) const final;
    void Assign(const ITMRecurrenceRule& other) final;
    bool IsEqual(const ITMRecurrenceRule& other) const final;
    bool HasEnd() const final { return endKind_ != ekNever; }
    bool HasNoOccurrence() const final;

    virtual TDateTime NextAfter(TDateTime after) const;

    // What every kind stores first: start, end kind, repeat count and end date.
    static constexpr std::size_t CommonSize = 8 + 4 + 4 + 8;
    // The most any kind stores of its own (weekly: mode, interval and 24 member bytes).
    static constexpr std::size_t MaxFieldsSize = 4 + 4 + 12 + 7 + 5;
    // The stored rule decoded from bytes known to be all there: the common part, then the
    // kind's own fields (FieldsSize bytes). ReadFromStream reads the same bytes from a stream
    // and decodes them alike. Called on a rule of a known kind, the calls are direct. Inline:
    // a loaded task decodes six.
    void DecodeCommon(TTMRuleBytes& bytes)
    {
        start_ = bytes.Double();
        endKind_ = static_cast<std::uint8_t>(bytes.Int());
        repeatCount_ = bytes.Int();
        endDate_ = bytes.Double();
        Changed();
    }
    static constexpr std::size_t FieldsStored = 0;
    virtual std::size_t FieldsSize() const { return FieldsStored; }
    virtual void DecodeFields(TTMRuleBytes&) {}

protected:
    TTMRecurrenceRuleBase(std::uint8_t kind, TDateTime now) : start_(now), endDate_(now), kind_(kind) {}

    // Every change of a field that the derived values depend on goes through here.
    void Changed()
    {
        hasLastDate_ = false;
        hasFirstOccurrence_ = false;
    }
    // Stores a different value and drops the derived values; an equal value changes nothing.
    template <class T>
    void ChangeField(T& field, T value)
    {
        if (value != field) {
            field = value;
            Changed();
        }
    }

    // The final occurrence of a series that ends after its repeats.
    virtual TDateTime RepeatsLastDate() const;
    // "\r  Start at ... and ...": start and end as the descriptions of all kinds but once end.
    std::string StartAndEndText(const ITMLocale& locale) const;
    // The start's time of day on x's date, or on the next day when x is not earlier than that
    // time; the start itself while it is later than x.
    TDateTime CandidateMoment(TDateTime after) const;
    // The start while it is later than x, else no date: the result of a rule without a pattern.
    // A start that is not a calendar date (a damaged file) is no date either.
    TDateTime StartOrNoDate(TDateTime after) const;

    virtual void WriteFields(TArch&) const {}
    virtual void AssignFields(const TTMRecurrenceRuleBase&) {}
    virtual bool FieldsEqual(const TTMRecurrenceRuleBase&) const { return true; }
    virtual void DebugDumpMore(ITMDebugSink&) const {}

private:
    // Wide fields first, the small ones and the cache flags packed together: every task holds
    // six rules.
    TDateTime start_;
    TDateTime endDate_;
    // The derived values, valid while their flag is set.
    mutable TDateTime lastDate_ = 0;
    mutable TDateTime firstOccurrence_ = 0;
    std::int32_t repeatCount_ = 10;
    std::uint8_t endKind_ = ekNever;
    std::uint8_t kind_;
    mutable bool hasLastDate_ = false;
    mutable bool hasFirstOccurrence_ = false;
};

// a is later than b by a minute or more.
bool IsLaterThan(TDateTime a, TDateTime b);
// "yyyy-mm-dd hh:nn d" with d the ISO day of the week: the form of the debug dump.
std::string DebugMomentText(TDateTime value);

} // namespace orlo
