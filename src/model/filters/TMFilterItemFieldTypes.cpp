/*
 * Implements the four condition kinds and the factory that builds one from a class name. Each kind
 * stores its own settings after the base record, and compares or copies them only with a condition
 * of the same kind. Each Evaluate fetches the task's value through GetValue before testing it.
 * Reads follow the archive's FileVersion, so settings added in later versions take defaults for
 * older files.
 */
#include "model/filters/TMFilterItemFieldTypes.h"

#include <algorithm>

#include "model/core/TMContract.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/fileformat/TArch.h"
#include "model/filters/TMFilterKeys.h"
#include "model/filters/TMFilterPeriods.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMFilterItemFieldTypes";
// An array entry is at least its key and caption lengths.
constexpr std::size_t MinArrayEntrySize = 4 + 4;

template <class T>
const T& SameKind(const ITMFilterItemField& source)
{
    // Assigning from another kind is a contract violation rather than a partial copy.
    const auto* own = dynamic_cast<const T*>(&source);
    TMRequire(own != nullptr, Unit, "a condition of another kind");
    return *own;
}

// The stored int32 of a one-byte enumeration.
std::uint8_t ReadSmall(TTMArch& arch)
{
    // The conversion keeps only the low byte, so a stored 258 becomes 2.
    return static_cast<std::uint8_t>(arch.ReadInt());
}

} // namespace

// ---- Integer ----

void TTMFilterItemField_Integer::Clear()
{
    // One bracket wraps both changes instead of two Change calls.
    BeginUpdate();
    value_ = 0;
    hasValue_ = false;
    EndUpdate();
}

bool TTMFilterItemField_Integer::Equals(const ITMFilterItemField& other) const
{
    const auto* same = dynamic_cast<const TTMFilterItemField_Integer*>(&other);
    // A condition of another kind compares unequal; unlike Assign, it does not raise a contract
    // violation.
    return same != nullptr && TTMFilterItemField::Equals(other) && value_ == same->value_ &&
           hasValue_ == same->hasValue_;
}

void TTMFilterItemField_Integer::Assign(const ITMFilterItemField& source)
{
    const auto& from = SameKind<TTMFilterItemField_Integer>(source);
    TTMFilterItemField::Assign(source);
    // The settings are copied directly, without an update bracket.
    value_ = from.value_;
    hasValue_ = from.hasValue_;
}

void TTMFilterItemField_Integer::WriteTo(TTMArch& arch) const
{
    TTMFilterItemField::WriteTo(arch);
    // After the base record come the value as int32 and then the HasValue flag.
    arch.WriteInt(value_);
    arch.WriteBool(hasValue_);
}

void TTMFilterItemField_Integer::ReadFrom(TTMArch& arch)
{
    TTMFilterItemField::ReadFrom(arch);
    value_ = arch.ReadInt();
    hasValue_ = arch.ReadBool();
}

void TTMFilterItemField_Integer::Evaluate(const ITMTask* task, bool& accept)
{
    TTMFilterValue value;
    GetValue(task, value);
    // A task without a value leaves accept as it was, which is true when the call comes through
    // Check.
    if (value.IsNull())
        return;
    // Check only gets here when HasValue is set, so the first test matters only for direct calls.
    // With Value 5, only a task whose number equals 5 passes.
    accept = !hasValue_ || value.ToNumber() == value_;
}

// ---- String ----

bool TTMFilterItemField_String::Equals(const ITMFilterItemField& other) const
{
    const auto* same = dynamic_cast<const TTMFilterItemField_String*>(&other);
    // The text is compared exactly here, although matching a task folds a-z.
    return same != nullptr && TTMFilterItemField::Equals(other) && text_ == same->text_;
}

void TTMFilterItemField_String::Assign(const ITMFilterItemField& source)
{
    const auto& from = SameKind<TTMFilterItemField_String>(source);
    TTMFilterItemField::Assign(source);
    text_ = from.text_;
}

void TTMFilterItemField_String::WriteTo(TTMArch& arch) const
{
    TTMFilterItemField::WriteTo(arch);
    arch.WriteString(text_);
}

void TTMFilterItemField_String::ReadFrom(TTMArch& arch)
{
    TTMFilterItemField::ReadFrom(arch);
    text_ = arch.ReadString();
}

void TTMFilterItemField_String::Evaluate(const ITMTask* task, bool& accept)
{
    TTMFilterValue value;
    GetValue(task, value);
    if (value.IsNull())
        return;
    // The test is a substring match with a-z folded, so the text "rep" accepts "Report".
    accept = ContainsIgnoringAsciiCase(value.ToText(), text_);
}

// ---- Array ----

void TTMFilterItemField_Array::Clear()
{
    BeginUpdate();
    items_.clear();
    // ExcludeEmpty is dropped as well, so IsEmpty becomes true.
    excludeEmpty_ = false;
    EndUpdate();
}

bool TTMFilterItemField_Array::Equals(const ITMFilterItemField& other) const
{
    const auto* same = dynamic_cast<const TTMFilterItemField_Array*>(&other);
    return same != nullptr && TTMFilterItemField::Equals(other) && excludeEmpty_ == same->excludeEmpty_ &&
           items_ == same->items_;
}

void TTMFilterItemField_Array::Assign(const ITMFilterItemField& source)
{
    const auto& from = SameKind<TTMFilterItemField_Array>(source);
    TTMFilterItemField::Assign(source);
    items_ = from.items_;
    excludeEmpty_ = from.excludeEmpty_;
}

void TTMFilterItemField_Array::AddItem(const std::string& key, const std::string& caption)
{
    const auto it = items_.find(key);
    // An unchanged pair causes no update.
    if (it != items_.end() && it->second == caption)
        return;
    BeginUpdate();
    // This inserts the key, or replaces the caption of a key already present.
    items_[key] = caption;
    EndUpdate();
}

void TTMFilterItemField_Array::RemoveItem(const std::string& key)
{
    const auto it = items_.find(key);
    if (it == items_.end())
        return;
    BeginUpdate();
    items_.erase(it);
    EndUpdate();
}

void TTMFilterItemField_Array::WriteTo(TTMArch& arch) const
{
    TTMFilterItemField::WriteTo(arch);
    // The flag is written as an int32 before the entry count.
    arch.WriteInt(excludeEmpty_ ? 1 : 0);
    arch.WriteInt(static_cast<std::int32_t>(items_.size()));
    for (const auto& [key, caption] : items_) {
        arch.WriteString(key);
        arch.WriteString(caption);
    }
}

void TTMFilterItemField_Array::ReadFrom(TTMArch& arch)
{
    TTMFilterItemField::ReadFrom(arch);
    // Files before version 20 have no flag. The && stops the read for them, so the next int is
    // taken as the count.
    excludeEmpty_ = arch.FileVersion >= 20 && arch.ReadInt() != 0;
    items_.clear();
    const std::int32_t count = arch.ReadCount(MinArrayEntrySize);
    for (std::int32_t i = 0; i < count; ++i) {
        std::string key = arch.ReadString();
        // The key is read in its own statement because in C++17 the right side of an assignment
        // runs first, which would read the caption before the key. A repeated key keeps its last
        // caption.
        items_[std::move(key)] = arch.ReadString();
    }
}

void TTMFilterItemField_Array::Evaluate(const ITMTask* task, bool& accept)
{
    TTMFilterValue value;
    GetValue(task, value);
    if (value.IsNull()) {
        // A task without a value passes unless ExcludeEmpty is set.
        accept = !excludeEmpty_;
    } else if (value.Kind() == TTMFilterValue::TKind::Array) {
        const auto& elements = value.AsArray();
        // An empty key set accepts any list; with IsEmpty, this happens only when ExcludeEmpty is
        // set. Otherwise one element must be a key: keys {"1","3"} accept the list {"2","3"}, and
        // an empty list fails.
        accept = items_.empty() ||
                 std::any_of(elements.begin(), elements.end(), [&](const std::string& e) { return Contains(e); });
    } else {
        // A single value must be a key, so an empty key set rejects it.
        accept = Contains(value.ToText());
    }
}

// ---- Date ----

void TTMFilterItemField_Date::SetDateOne(TDateTime value)
{
    // Dropping the time keeps this date comparable with the whole day that Evaluate uses.
    Change(dateOne_, DateOf(value));
}

bool TTMFilterItemField_Date::Equals(const ITMFilterItemField& other) const
{
    const auto* same = dynamic_cast<const TTMFilterItemField_Date*>(&other);
    // Every setting is compared, including those that Clear leaves in place.
    return same != nullptr && TTMFilterItemField::Equals(other) && mode_ == same->mode_ && dateEnd_ == same->dateEnd_ &&
           dateBegin_ == same->dateBegin_ && dateOne_ == same->dateOne_ && relative_ == same->relative_ &&
           operator_ == same->operator_ && showDateNull_ == same->showDateNull_;
}

void TTMFilterItemField_Date::Assign(const ITMFilterItemField& source)
{
    const auto& from = SameKind<TTMFilterItemField_Date>(source);
    TTMFilterItemField::Assign(source);
    mode_ = from.mode_;
    dateEnd_ = from.dateEnd_;
    dateBegin_ = from.dateBegin_;
    dateOne_ = from.dateOne_;
    relative_ = from.relative_;
    operator_ = from.operator_;
    showDateNull_ = from.showDateNull_;
}

void TTMFilterItemField_Date::WriteTo(TTMArch& arch) const
{
    TTMFilterItemField::WriteTo(arch);
    // The file order is mode, begin, end, one, relative, operator, flag, which differs from the
    // member order. ReadFrom must follow the file order.
    arch.WriteInt(mode_);
    arch.WriteDouble(dateBegin_);
    arch.WriteDouble(dateEnd_);
    arch.WriteDouble(dateOne_);
    arch.WriteInt(relative_);
    arch.WriteInt(operator_);
    arch.WriteBool(showDateNull_);
}

void TTMFilterItemField_Date::ReadFrom(TTMArch& arch)
{
    TTMFilterItemField::ReadFrom(arch);
    // Enumerations are stored as int32 and narrowed back to a byte on reading.
    mode_ = ReadSmall(arch);
    dateBegin_ = arch.ReadDouble();
    dateEnd_ = arch.ReadDouble();
    dateOne_ = arch.ReadDouble();
    relative_ = ReadSmall(arch);
    operator_ = ReadSmall(arch);
    // The flag exists only from version 22 on; the && skips the read for older files.
    showDateNull_ = arch.FileVersion >= 22 && arch.ReadBool();
}

void TTMFilterItemField_Date::Evaluate(const ITMTask* task, bool& accept)
{
    TTMFilterValue value;
    GetValue(task, value);
    if (value.IsNull()) {
        // Check skips dfNone because that mode counts as empty, so here ShowDateNull decides.
        accept = mode_ == dfNone || showDateNull_;
        return;
    }
    const TDateTime day = DateOf(value.ToNumber());
    switch (mode_) {
    case dfRelative: {
        // The period comes from today's clock and includes both of its ends.
        const TTMPeriod period = RelativePeriod(relative_, Kernel().GetServices().Clock.Today());
        accept = period.Start <= day && day <= period.End;
        break;
    }
    case dfOneDate:
        // An unknown operator leaves accept as it was.
        switch (operator_) {
        case opEqual:
            accept = day == dateOne_;
            break;
        case opNotEqual:
            accept = day != dateOne_;
            break;
        case opLess:
            accept = day < dateOne_;
            break;
        case opLessOrEqual:
            accept = day <= dateOne_;
            break;
        case opGreater:
            accept = day > dateOne_;
            break;
        case opGreaterOrEqual:
            accept = day >= dateOne_;
            break;
        default:
            break;
        }
        break;
    case dfRange:
        // The range ends are reduced to their days, since SetDateBegin and SetDateEnd keep the
        // time. A begin value with a time of day still admits that whole day.
        accept = DateOf(dateBegin_) <= day && day <= DateOf(dateEnd_);
        break;
    // An unknown mode leaves accept as it was.
    default:
        break;
    }
}

std::unique_ptr<TTMFilterItemField> NewFilterItemField(const std::string& className, ITMFilterItem* owner)
{
    // Names are compared with a-z folded. The null result for other names makes CreateField raise
    // a contract violation and ReadFrom raise a stream error.
    if (SameKey(className, FilterFieldDateClass))
        return std::make_unique<TTMFilterItemField_Date>(owner);
    if (SameKey(className, FilterFieldStringClass))
        return std::make_unique<TTMFilterItemField_String>(owner);
    if (SameKey(className, FilterFieldIntegerClass))
        return std::make_unique<TTMFilterItemField_Integer>(owner);
    if (SameKey(className, FilterFieldArrayClass))
        return std::make_unique<TTMFilterItemField_Array>(owner);
    return nullptr;
}

} // namespace orlo
