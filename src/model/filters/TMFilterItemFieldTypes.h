#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/filters/TMFilterItemField.h"

namespace orlo {

// Tests a whole number: the task passes when its value equals Value (any value passes
// while HasValue is false). Empty while HasValue is false.
class TTMFilterItemField_Integer final : public TTMFilterItemField {
public:
    using TTMFilterItemField::GetValue;
    using TTMFilterItemField::TTMFilterItemField;

    const char* GetClassName() const override { return FilterFieldIntegerClass; }
    bool IsEmpty() const override { return !hasValue_; }
    void Clear() override;
    bool Equals(const ITMFilterItemField& other) const override;
    void Assign(const ITMFilterItemField& source) override;
    void WriteTo(TTMArch& arch) const override;
    void ReadFrom(TTMArch& arch) override;
    void Evaluate(const ITMTask* task, bool& accept) override;

    std::int32_t GetValue() const { return value_; }
    void SetValue(std::int32_t value) { Change(value_, value); }
    bool GetHasValue() const { return hasValue_; }
    void SetHasValue(bool value) { Change(hasValue_, value); }

private:
    std::int32_t value_ = 0;
    bool hasValue_ = false;
};

// Tests a text: the task passes when Text occurs in its value, a-z taken as A-Z.
class TTMFilterItemField_String final : public TTMFilterItemField {
public:
    using TTMFilterItemField::TTMFilterItemField;

    const char* GetClassName() const override { return FilterFieldStringClass; }
    bool IsEmpty() const override { return text_.empty(); }
    void Clear() override { SetText(std::string()); }
    bool Equals(const ITMFilterItemField& other) const override;
    void Assign(const ITMFilterItemField& source) override;
    void WriteTo(TTMArch& arch) const override;
    void ReadFrom(TTMArch& arch) override;
    void Evaluate(const ITMTask* task, bool& accept) override;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& value) { Change(text_, value); }

private:
    std::string text_;
};

// Tests against a set of keys (statuses, priorities, resource or category identities): the
// task passes when its value, or one element of its list, is a key. A task without a value
// passes unless ExcludeEmpty is set.
class TTMFilterItemField_Array final : public TTMFilterItemField {
public:
    using TItems = std::map<std::string, std::string>; // key -> caption, in key order
    using TTMFilterItemField::TTMFilterItemField;

    const char* GetClassName() const override { return FilterFieldArrayClass; }
    bool IsEmpty() const override { return items_.empty() && !excludeEmpty_; }
    void Clear() override;
    bool Equals(const ITMFilterItemField& other) const override;
    void Assign(const ITMFilterItemField& source) override;
    void WriteTo(TTMArch& arch) const override;
    void ReadFrom(TTMArch& arch) override;
    void Evaluate(const ITMTask* task, bool& accept) override;

    const TItems& GetItems() const { return items_; }
    // Replaces the caption of a key already present.
    void AddItem(const std::string& key, const std::string& caption);
    void RemoveItem(const std::string& key);
    bool Contains(const std::string& key) const { return items_.count(key) != 0; }
    // The lowest key; empty when there is none.
    std::string FirstKey() const { return items_.empty() ? std::string() : items_.begin()->first; }
    bool GetExcludeEmpty() const { return excludeEmpty_; }
    void SetExcludeEmpty(bool value) { Change(excludeEmpty_, value); }

private:
    TItems items_;
    bool excludeEmpty_ = false;
};

// Tests a date (the time of day never matters) by mode: a period relative to today, a
// comparison with one date, or a range. A task without a date passes only with mode dfNone
// or ShowDateNull.
class TTMFilterItemField_Date final : public TTMFilterItemField {
public:
    // Comparison with DateOne: 0 =, 1 <>, 2 <, 3 <=, 4 >, 5 >=.
    enum TOperator : std::uint8_t { opEqual, opNotEqual, opLess, opLessOrEqual, opGreater, opGreaterOrEqual };

    using TTMFilterItemField::TTMFilterItemField;

    const char* GetClassName() const override { return FilterFieldDateClass; }
    bool IsEmpty() const override { return mode_ == dfNone; }
    // Only the mode goes back to dfNone; the other values stay for the editor.
    void Clear() override { mode_ = dfNone; }
    bool Equals(const ITMFilterItemField& other) const override;
    void Assign(const ITMFilterItemField& source) override;
    void WriteTo(TTMArch& arch) const override;
    void ReadFrom(TTMArch& arch) override;
    void Evaluate(const ITMTask* task, bool& accept) override;

    std::uint8_t GetMode() const { return mode_; }
    void SetMode(std::uint8_t value) { Change(mode_, value); }
    TDateTime GetDateBegin() const { return dateBegin_; }
    void SetDateBegin(TDateTime value) { Change(dateBegin_, value); }
    TDateTime GetDateEnd() const { return dateEnd_; }
    void SetDateEnd(TDateTime value) { Change(dateEnd_, value); }
    TDateTime GetDateOne() const { return dateOne_; }
    // Keeps the date only.
    void SetDateOne(TDateTime value);
    std::uint8_t GetRelative() const { return relative_; }
    void SetRelative(std::uint8_t value) { Change(relative_, value); }
    std::uint8_t GetOperator() const { return operator_; }
    void SetOperator(std::uint8_t value) { Change(operator_, value); }
    bool GetShowDateNull() const { return showDateNull_; }
    void SetShowDateNull(bool value) { Change(showDateNull_, value); }

private:
    std::uint8_t mode_ = dfNone;
    TDateTime dateEnd_ = 0;
    TDateTime dateBegin_ = 0;
    TDateTime dateOne_ = 0;
    std::uint8_t relative_ = 0;
    std::uint8_t operator_ = 0;
    bool showDateNull_ = false;
};

// A condition of the kind named (compared case-insensitively); null for any other name.
std::unique_ptr<TTMFilterItemField> NewFilterItemField(const std::string& className, ITMFilterItem* owner);

} // namespace orlo
