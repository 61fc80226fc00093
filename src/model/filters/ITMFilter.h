#pragma once

#include <cstdint>
#include <string>

#include "model/core/TMBaseItem.h"
#include "model/filters/TMFilterValue.h"

namespace orlo {

class TTMArch;
class ITMTask;
class ITMFilterItem;
class ITMFilterManager;

// The class names by which conditions are created, stored and looked up for a field.
inline constexpr const char* FilterFieldIntegerClass = "TTMFilterItemField_Integer";
inline constexpr const char* FilterFieldStringClass = "TTMFilterItemField_String";
inline constexpr const char* FilterFieldArrayClass = "TTMFilterItemField_Array";
inline constexpr const char* FilterFieldDateClass = "TTMFilterItemField_Date";

// One filterable task field: its key, the class of condition made for it, its caption.
class ITMFilterStructItem : public TTMBaseItem {
public:
    virtual const std::string& GetKey() const = 0;
    virtual void SetKey(const std::string& value) = 0;
    virtual const std::string& GetFieldClassName() const = 0;
    virtual void SetFieldClassName(const std::string& value) = 0;
    virtual const std::string& GetCaption() const = 0;
    virtual void SetCaption(const std::string& value) = 0;
};

// The table of filterable task fields, in the order the facade registers them.
class ITMFilterStruct : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;
    // A row by position; an index out of range is a contract violation.
    virtual ITMFilterStructItem* Items(std::size_t index) const = 0;
    virtual void Add(const std::string& key, const std::string& fieldClassName, const std::string& caption) = 0;
    virtual std::size_t Count() const = 0;
    // The row of a key, compared case-insensitively; null when there is none.
    virtual ITMFilterStructItem* Find(const std::string& key) const = 0;
};

// How a date condition tests: not at all, a period relative to today, against one date, or
// within a range.
enum TTMDateFilterMode : std::uint8_t { dfNone = 0, dfRelative = 1, dfOneDate = 2, dfRange = 3 };

// One condition of a filter on one task field; its name is the field key ("FDueDate").
class ITMFilterItemField : public TTMBaseItem {
public:
    virtual const char* GetClassName() const = 0;
    virtual bool GetActive() const = 0;
    virtual void SetActive(bool value) = 0;
    // The system condition (the category one) that the filter bar does not show and presets
    // do not copy. Set without notification.
    virtual bool GetHidden() const = 0;
    virtual void SetHidden(bool value) = 0;
    virtual bool IsEmpty() const = 0;
    virtual void Clear() = 0;
    virtual ITMFilterItem* Owner() const = 0;
    // Same key (case-insensitive) and the same values of the kind; a condition of another
    // kind is never equal.
    virtual bool Equals(const ITMFilterItemField& other) const = 0;
    // Copies active, hidden, key and the values of the kind (not the identity).
    virtual void Assign(const ITMFilterItemField& source) = 0;
    virtual void WriteTo(TTMArch& arch) const = 0;
    virtual void ReadFrom(TTMArch& arch) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Evaluates when the condition is active, not empty and `accept` still true.
    virtual void Check(const ITMTask* task, bool& accept) = 0;
    virtual void Evaluate(const ITMTask* task, bool& accept) = 0;
    // The field's value for the task, from the manager's value provider; Null without one.
    virtual void GetValue(const ITMTask* task, TTMFilterValue& value) = 0;

    const std::string& GetKey() const { return GetName(); }
};

// A filter: an ordered list of conditions, a key at most once. The working filter and every
// preset are filters.
class ITMFilterItem : public TTMBaseItem {
public:
    // Null out of range.
    virtual ITMFilterItemField* Fields(std::size_t index) const = 0;
    // Every condition that is not hidden is active.
    virtual bool GetActive() const = 0;
    virtual void SetActive(bool value) = 0;
    virtual ITMFilterManager* Manager() const = 0;
    // Leaves `accept` true only when every active, non-empty condition accepts the task.
    virtual void FilterRecord(const ITMTask* task, bool& accept) = 0;
    // Every condition that is not hidden is empty.
    virtual bool IsEmpty() const = 0;
    // Removes the conditions; without `withHidden` the hidden ones stay, values and all.
    virtual void Clear(bool withHidden) = 0;
    virtual std::size_t FieldCount() const = 0;
    // By key, compared case-insensitively; null when absent.
    virtual ITMFilterItemField* FindField(const std::string& key) const = 0;
    // A new condition of the class for a key no condition has yet.
    virtual ITMFilterItemField* AddField(const std::string& className, const std::string& key) = 0;
    virtual bool IsEqual(const TTMBaseItem* other) const = 0;
    virtual void RemoveField(const std::string& key) = 0;
    virtual void ClearField(const std::string& key) = 0;
    virtual bool IsFieldEmpty(const std::string& key) const = 0;
    // Replaces the conditions by copies of the source's; without `withHidden` the hidden
    // ones of both filters are left out and this filter's stay.
    virtual void Assign(const ITMFilterItem& source, bool withHidden) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // The same conditions that are not hidden, key by key.
    virtual bool SameAs(const ITMFilterItem& other) const = 0;
};

// The working filter ("WorkItem", always the first filter) and the named presets after it.
class ITMFilterManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;
    // 0-based over the presets; null out of range.
    virtual ITMFilterItem* Presets(std::size_t index) const = 0;
    virtual ITMFilterItem* WorkItem() const = 0;
    // A copy of the working filter without its hidden conditions; returns its index.
    virtual int SaveAsPreset(const std::string& name) = 0;
    virtual void ApplyPreset(std::size_t index) = 0;
    virtual void DeletePreset(std::size_t index) = 0;
    virtual void ReplacePreset(std::size_t index) = 0;
    // Tells the views that the working filter changed.
    virtual void Changed() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual std::size_t PresetCount() const = 0;
    virtual ITMFilterItem* NewItem() = 0;
    // Removes every preset and empties the working filter (its hidden conditions stay).
    virtual void Clear() = 0;
    // The filter presets section of the database file.
    virtual void ReadFrom(TTMArch& arch) = 0;
    virtual void WriteTo(TTMArch& arch) const = 0;
};

} // namespace orlo
