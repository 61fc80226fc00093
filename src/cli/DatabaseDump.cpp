/*
 * Turns a loaded facade into one JSON text through a single TJsonWriter, whose chained calls open
 * and close objects and arrays in the order they are written. DumpDatabase writes the header
 * fields, then hands the same writer to helpers for categories, tasks, filters, resources,
 * assignments and column layouts, and each helper adds its own keys. Every helper must close each
 * object and array it opens, or all the text after it nests wrongly. Links between items are
 * written as ID strings, or null when the linked item is absent.
 */
#include "cli/DatabaseDump.h"

#include "cli/DumpFilters.h"
#include "cli/JsonWriter.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/recurrence/TMRecurrenceRuleAnnually.h"
#include "model/recurrence/TMRecurrenceRuleFixedStep.h"
#include "model/recurrence/TMRecurrenceRuleMonthly.h"
#include "model/recurrence/TMRecurrenceRuleWeekly.h"
#include "model/resources/ITMResource.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTask.h"

namespace orlo {
namespace {

// A bit set as the list of 1-based numbers of its set bits: months, days, weeks.
void WriteBitNumbers(TJsonWriter& json, std::string_view key, unsigned bits, int count)
{
    // Bit i stands for the number i+1, and only the low `count` bits are read. For bits 0b101 and
    // count 7, the array is [1, 3].
    json.Key(key).BeginArray();
    for (int i = 0; i < count; ++i)
        if ((bits >> i) & 1U)
            json.Int(i + 1);
    json.EndArray();
}

void WriteIdOrNull(TJsonWriter& json, std::string_view key, const TTMBaseItem* item)
{
    json.Key(key);
    if (item != nullptr)
        json.String(item->GetIDString());
    else
        json.Null();
}

std::string JoinWithNewlines(const TTMLines& lines)
{
    std::string text;
    // Newlines go only between lines, so an empty list gives an empty string and no trailing
    // newline is added.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

// Each category is written before its children, and its children before its next sibling
// (pre-order). Every category is its own element of one flat array, and the parent IDs carry the
// tree.
void WriteCategories(TJsonWriter& json, const ITMCategory& parent, bool parentIsRoot)
{
    for (std::size_t i = 0; i < parent.GetChildCount(); ++i) {
        const ITMCategory& category = *parent.GetChild(i);
        json.BeginObject()
            .Field("id", category.GetIDString())
            .Field("name", category.GetName())
            .IntField("image", category.GetImageIndex());
        // The root itself is never written, so top-level categories get null instead of the root's
        // ID.
        WriteIdOrNull(json, "parent", parentIsRoot ? nullptr : &parent);
        // The two flags go under the keys "0" and "1", the same indexes that are passed to
        // GetExpanded.
        json.Key("expanded")
            .BeginObject()
            .Field("0", category.GetExpanded(0))
            .Field("1", category.GetExpanded(1))
            .EndObject();
        json.EndObject();
        WriteCategories(json, category, false);
    }
}

void WriteRuleFields(TJsonWriter& json, const ITMRecurrenceRule& rule)
{
    // The casts are tried in this order and the first match wins. A rule of none of these classes
    // gets only the common fields that WriteRules already wrote.
    if (const auto* hourly = dynamic_cast<const TTMRecurrenceRuleHourly*>(&rule)) {
        json.IntField("hours", hourly->GetHours()).IntField("minutes", hourly->GetMinutes());
    } else if (const auto* daily = dynamic_cast<const TTMRecurrenceRuleDaily*>(&rule)) {
        json.IntField("interval", daily->GetInterval());
    } else if (const auto* weekly = dynamic_cast<const TTMRecurrenceRuleWeekly*>(&rule)) {
        json.IntField("interval", weekly->GetInterval()).IntField("weekMode", weekly->GetWeekMode());
        WriteBitNumbers(json, "months", weekly->GetMonths(), 12);
        WriteBitNumbers(json, "days", weekly->GetDaysOfWeek(), 7);
        WriteBitNumbers(json, "weeksOfMonth", weekly->GetWeeksOfMonth(), 5);
    } else if (const auto* monthly = dynamic_cast<const TTMRecurrenceRuleMonthly*>(&rule)) {
        json.IntField("dayOfMonth", monthly->GetDayOfMonth());
        WriteBitNumbers(json, "months", monthly->GetMonths(), 12);
    } else if (const auto* annually = dynamic_cast<const TTMRecurrenceRuleAnnually*>(&rule)) {
        json.IntField("interval", annually->GetInterval());
    }
}

void WriteRules(TJsonWriter& json, const ITMRecurrenceRuleList& rules, const ITMLocale& locale)
{
    json.Key("rules").BeginArray();
    for (std::size_t i = 0; i < rules.GetCount(); ++i) {
        const ITMRecurrenceRule& rule = *rules.GetRule(i);
        // The description is formatted with the locale passed in from the facade's services, so
        // its text depends on that locale.
        json.BeginObject()
            .IntField("kind", rule.GetKind())
            .Field("start", rule.GetStart())
            .IntField("endKind", rule.GetEndKind())
            .IntField("repeatCount", rule.GetRepeatCount())
            .Field("endDate", rule.GetEndDate())
            .Field("lastDate", rule.GetLastDate())
            .Field("description", rule.GetDescription(locale));
        WriteRuleFields(json, rule);
        json.EndObject();
    }
    json.EndArray();
}

void WriteReminder(TJsonWriter& json, const TTMTask& task)
{
    json.Key("reminder")
        .BeginObject()
        .Field("enabled", task.GetReminderEnabled())
        .IntField("kind", task.GetReminderKind())
        .Field("date", task.GetReminderDate())
        .Field("time", task.GetReminderTime())
        .IntField("beforeValue", task.GetReminderBeforeValue())
        .IntField("beforeUnit", task.GetReminderBeforeUnit())
        .Field("soundFile", task.GetReminderSoundFile())
        .Field("email", task.GetReminderEMail())
        .Field("showMessage", task.GetReminderShowMessage())
        .Field("alarmTime", task.GetAlarmTime())
        .Field("alarmDueDate", task.GetAlarmDueDate())
        .EndObject();
}

void WriteTask(TJsonWriter& json, TTMTask& task, TTMFacade& facade)
{
    json.BeginObject().Field("id", task.GetIDString()).Field("name", task.GetName());
    WriteIdOrNull(json, "category", task.GetCategory());
    json.IntField("priority", task.GetPriority())
        .IntField("status", task.GetStatus())
        .IntField("complete", task.GetComplete())
        .Field("done", task.GetDone())
        .Field("hasDueDate", task.GetHasDueDate())
        .Field("dueDate", task.GetDueDate())
        .Field("dueDateValue", task.GetDueDateValue())
        .IntField("recurrenceKind", task.GetRecurrenceKind())
        .IntField("lastRecurrenceKind", task.GetLastRecurrenceKind());
    WriteRules(json, task.GetRecurrenceRules(), facade.GetServices().Locale);
    WriteReminder(json, task);
    // Both notes are stored as lists of lines and are emitted as single strings joined with
    // newlines.
    json.Field("url", task.GetURL())
        .Field("note", JoinWithNewlines(task.GetNote()))
        .Field("noteRtf", JoinWithNewlines(task.GetNoteRTF()))
        .Field("estimatedTime", task.GetEstimatedTime())
        .Field("actualTime", task.GetActualTime())
        .Field("dateCreated", task.GetDateCreated())
        .Field("dateOpened", task.GetDateOpened())
        .Field("dateCompleted", task.GetDateCompleted())
        .Field("dateModified", task.GetDateModified());
    std::vector<ITMResource*> resources;
    // The task's resources are found through the assignment manager and written as IDs only; the
    // full records are in the top-level resources array.
    facade.GetAssignmentManager().GetResourcesOfTask(&task, resources);
    json.Key("resources").BeginArray();
    for (const ITMResource* resource : resources)
        json.String(resource->GetIDString());
    json.EndArray().EndObject();
}

void WriteResources(TJsonWriter& json, const ITMResourceManager& resources)
{
    json.Key("resources").BeginArray();
    for (std::size_t i = 0; i < resources.GetCount(); ++i) {
        const ITMResource& resource = *resources.GetItem(i);
        json.BeginObject()
            .Field("id", resource.GetIDString())
            .Field("name", resource.GetName())
            .Field("email", resource.GetEMail())
            .Field("address", resource.GetAddress())
            .Field("phone", resource.GetPhone())
            .Field("jobTitle", resource.GetJobTitle())
            .Field("fileName", resource.GetFileName())
            .Field("department", resource.GetDepartment())
            .EndObject();
    }
    json.EndArray();
}

void WriteAssignments(TJsonWriter& json, const ITMAssignmentManager& assignments)
{
    json.Key("assignments").BeginArray();
    for (std::size_t i = 0; i < assignments.GetCount(); ++i) {
        const ITMAssignment& assignment = *assignments.GetItem(i);
        json.BeginObject().Field("id", assignment.GetIDString()).Field("name", assignment.GetName());
        // An assignment whose resource or task is null is still written, with null in that field.
        WriteIdOrNull(json, "resource", assignment.GetResource());
        WriteIdOrNull(json, "task", assignment.GetTask());
        json.EndObject();
    }
    json.EndArray();
}

} // namespace

std::string DumpDatabase(TTMFacade& facade)
{
    TJsonWriter json;
    json.BeginObject()
        .IntField("version", facade.GetLoadedVersion())
        .IntField("edition", facade.GetLoadedEdition())
        .Field("passwordProtected", facade.IsPasswordProtected())
        .Field("hasPassword", !facade.GetPassword().empty());

    json.Key("categories").BeginArray();
    WriteCategories(json, *facade.GetCategoryManager().GetRoot(), true);
    json.EndArray();

    ITMTaskManager& tasks = facade.GetTaskManager();
    json.Key("tasks").BeginArray();
    for (std::size_t i = 0; i < tasks.GetCount(); ++i)
        WriteTask(json, dynamic_cast<TTMTask&>(*tasks.GetTask(i)), facade);
    json.EndArray();

    // The order of these calls fixes the order of the top-level keys; reordering them reorders the
    // JSON.
    WriteFilters(json, facade);
    WriteResources(json, facade.GetResourceManager());
    WriteAssignments(json, facade.GetAssignmentManager());
    WriteColumnLayouts(json, facade);
    json.EndObject();
    return json.Text();
}

} // namespace orlo
