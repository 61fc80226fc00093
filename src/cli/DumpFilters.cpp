/*
 * Writes the filter manager and the column layouts into the JSON dump through a TJsonWriter in
 * which the caller has already opened an object, since each part starts with a key. Each filter
 * becomes an object holding its conditions; the extra values written for a condition depend on
 * which of four condition classes it is, found by dynamic_cast. Layouts list their columns and
 * sort lines, and are followed by the name of the current layout for kinds 0 and 1.
 */
#include "cli/DumpFilters.h"

#include "cli/JsonWriter.h"
#include "model/core/TMFacade.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/layouts/STColumnList.h"

namespace orlo {
namespace {

// A condition of none of the four classes gets no value fields, only the common ones WriteFilter
// writes before calling here. Array items are written as key and caption pairs in the order
// GetItems gives them.
void WriteConditionValues(TJsonWriter& json, const ITMFilterItemField& condition)
{
    if (const auto* integer = dynamic_cast<const TTMFilterItemField_Integer*>(&condition)) {
        json.IntField("value", integer->GetValue()).Field("hasValue", integer->GetHasValue());
    } else if (const auto* text = dynamic_cast<const TTMFilterItemField_String*>(&condition)) {
        json.Field("text", text->GetText());
    } else if (const auto* array = dynamic_cast<const TTMFilterItemField_Array*>(&condition)) {
        json.Field("excludeEmpty", array->GetExcludeEmpty()).Key("items").BeginArray();
        for (const auto& [key, caption] : array->GetItems())
            json.BeginObject().Field("key", key).Field("caption", caption).EndObject();
        json.EndArray();
    } else if (const auto* date = dynamic_cast<const TTMFilterItemField_Date*>(&condition)) {
        json.IntField("mode", date->GetMode())
            .Field("dateBegin", date->GetDateBegin())
            .Field("dateEnd", date->GetDateEnd())
            .Field("dateOne", date->GetDateOne())
            .IntField("relative", date->GetRelative())
            .IntField("operator", date->GetOperator())
            .Field("showDateNull", date->GetShowDateNull());
    }
}

// Writes one complete object: id, name, then one object per condition in index order, with the
// common fields first and the class-specific ones after.
void WriteFilter(TJsonWriter& json, const ITMFilterItem& filter)
{
    json.BeginObject().Field("id", filter.GetIDString()).Field("name", filter.GetName());
    json.Key("conditions").BeginArray();
    for (std::size_t i = 0; i < filter.FieldCount(); ++i) {
        const ITMFilterItemField& condition = *filter.Fields(i);
        json.BeginObject()
            .Field("class", condition.GetClassName())
            .Field("id", condition.GetIDString())
            .Field("key", condition.GetKey())
            .Field("active", condition.GetActive())
            .Field("hidden", condition.GetHidden());
        WriteConditionValues(json, condition);
        json.EndObject();
    }
    json.EndArray().EndObject();
}

} // namespace

// The work item comes first under "work", then the presets in index order; both share the shape
// WriteFilter gives.
void WriteFilters(TJsonWriter& json, TTMFacade& facade)
{
    const ITMFilterManager& filters = facade.GetFilterManager();
    json.Key("filters").BeginObject().Field("id", filters.GetIDString()).Field("name", filters.GetName());
    json.Key("work");
    WriteFilter(json, *filters.WorkItem());
    json.Key("presets").BeginArray();
    for (std::size_t i = 0; i < filters.PresetCount(); ++i)
        WriteFilter(json, *filters.Presets(i));
    json.EndArray().EndObject();
}

void WriteColumnLayouts(TJsonWriter& json, TTMFacade& facade)
{
    const TSTColumnListList& layouts = facade.GetColumnLayouts();
    json.Key("columnLayouts").BeginObject().Key("layouts").BeginArray();
    for (std::size_t i = 0; i < layouts.GetCount(); ++i) {
        const TSTColumnList& layout = *layouts.GetLayout(i);
        json.BeginObject().Field("name", layout.Name).IntField("kind", layout.Kind).Key("columns").BeginArray();
        for (const TSTColumn& column : layout.Columns)
            json.BeginObject()
                .Field("name", column.Name)
                .Field("visible", column.Visible)
                .IntField("width", column.Width)
                .IntField("groupIndex", column.GroupIndex)
                .EndObject();
        json.EndArray().Key("sort").BeginArray();
        for (const std::string& line : layout.SortText)
            json.String(line);
        json.EndArray().EndObject();
    }
    // JSON keys must be strings, so kinds 0 and 1 become "0" and "1"; a kind with no current
    // layout is written as null, so both keys are always present.
    json.EndArray().Key("current").BeginObject();
    for (const std::int32_t kind : {0, 1}) {
        json.Key(std::to_string(kind));
        const TSTColumnList* current = layouts.PeekCurrent(kind);
        if (current != nullptr)
            json.String(current->Name);
        else
            json.Null();
    }
    json.EndObject().EndObject();
}

} // namespace orlo
