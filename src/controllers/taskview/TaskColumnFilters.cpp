/*
 * Builds the entries of a task column's filter drop-down and writes the user's choice back into
 * the working filter item of the facade's filter manager. Each function starts from the column's
 * catalogue row: its Filter kind decides what is offered, and its FilterKey names the field in the
 * working filter. Changes are made under a TUpdateBracket on the filter manager and end with a
 * Changed() call, so the views hear of them once.
 */
#include "controllers/taskview/TaskColumnFilters.h"

#include <string>

#include "controllers/taskview/TaskColumnCatalogue.h"
#include "model/core/TMKernel.h"
#include "model/core/TMUpdateBracket.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/tasks/TMTaskTypes.h"

namespace orlo {

namespace {

const char* const PeriodNames[] = {"Yesterday", "Today",      "Tomorrow",  "Last Week", "Last Month", "Last Year",
                                   "This Week", "This Month", "This Year", "Next Week", "Next Month", "Next Year"};

// The values 0..5 whose names the array condition under the key does not hold yet.
void OfferUnchosen(std::vector<DataGridFilterValue>& values, const ITMFilterItem* work, const char* key,
                   std::string (*name)(std::uint8_t))
{
    // The field is null when there is no work item, when nothing is under the key, or when the
    // field is not an array; then all six values are offered.
    const auto* field = work ? dynamic_cast<const TTMFilterItemField_Array*>(work->FindField(key)) : nullptr;
    // Values are compared as decimal text, the same form ApplyTaskColumnFilter stores with
    // std::to_string. Example: a priority condition holding "2" gives the entries 0, 1, 3, 4 and
    // 5.
    for (int value = 0; value <= 5; ++value)
        if (!field || !field->Contains(std::to_string(value)))
            values.push_back({value, QString::fromStdString(name(static_cast<std::uint8_t>(value)))});
}

} // namespace

std::vector<DataGridFilterValue> TaskColumnFilterValues(ITMKernel* facade, std::int32_t number)
{
    // "(All)" always comes first; its -1 is the value ApplyTaskColumnFilter reads as "remove the
    // condition".
    std::vector<DataGridFilterValue> values{{-1, QStringLiteral("(All)")}};
    const TTaskColumnInfo& column = TaskColumnInfo(number);
    const ITMFilterItem* work = facade ? facade->GetFilterManager().WorkItem() : nullptr;
    switch (column.Filter) {
    case TTaskColumnFilter::None:
        break;
    case TTaskColumnFilter::Priorities:
        OfferUnchosen(values, work, column.FilterKey, PriorityText);
        break;
    case TTaskColumnFilter::Statuses:
        OfferUnchosen(values, work, column.FilterKey, StatusText);
        break;
    case TTaskColumnFilter::Periods:
        // Periods are offered all twelve every time, because a date condition holds only one
        // period and a new choice replaces it.
        for (int period = 0; period < 12; ++period)
            values.push_back({period, QString::fromLatin1(PeriodNames[period])});
        break;
    }
    return values;
}

void ApplyTaskColumnFilter(ITMKernel& facade, std::int32_t number, const QVariant& value, const QString& displayText)
{
    const char* key = TaskColumnInfo(number).FilterKey;
    // Columns without a filter key, which includes any number without a catalogue row, change
    // nothing.
    if (!key)
        return;
    bool isNumber = false;
    const int chosen = value.toInt(&isNumber);
    // A value that does not convert to an int is ignored before the bracket opens, so no change
    // notice goes out.
    if (!isNumber)
        return;
    ITMFilterManager& filters = facade.GetFilterManager();
    ITMFilterItem* work = filters.WorkItem();
    if (!work)
        return;
    // The bracket lives until the function returns, so it covers both the field edits and the
    // Changed() call.
    TUpdateBracket<ITMFilterManager> bracket(filters);
    ITMFilterItemField* field = work->FindField(key);
    if (chosen == -1) {
        if (field)
            work->RemoveField(key);
    } else {
        if (!field) {
            // A missing field is created with the class name that the filter structure gives for
            // the key; if the key has no structure row, the field stays null and nothing is added,
            // but Changed() still runs.
            const ITMFilterStructItem* row = facade.GetFilterStruct().Find(key);
            if (row)
                field = work->AddField(row->GetFieldClassName(), key);
        }
        // An array condition collects choices one by one, while a date condition is switched to
        // relative mode and takes the new period in place of the old; a field of any other class
        // is left untouched.
        if (auto* array = dynamic_cast<TTMFilterItemField_Array*>(field)) {
            array->AddItem(std::to_string(chosen), displayText.toStdString());
        } else if (auto* date = dynamic_cast<TTMFilterItemField_Date*>(field)) {
            date->SetMode(dfRelative);
            date->SetRelative(static_cast<std::uint8_t>(chosen));
        }
    }
    filters.Changed();
}

bool IsTaskColumnFiltered(ITMKernel* facade, std::int32_t number)
{
    // Negative numbers are turned away before the catalogue is asked, and a null facade or key
    // gives false.
    const char* key = number >= 0 ? TaskColumnInfo(number).FilterKey : nullptr;
    const ITMFilterItem* work = facade && key ? facade->GetFilterManager().WorkItem() : nullptr;
    return work && work->FindField(key) != nullptr;
}

bool IsWorkingFilterActive(ITMKernel* facade)
{
    const ITMFilterItem* work = facade ? facade->GetFilterManager().WorkItem() : nullptr;
    // A working filter that exists but holds no condition counts as inactive.
    return work && !work->IsEmpty();
}

void ClearWorkingFilter(ITMKernel& facade)
{
    ITMFilterManager& filters = facade.GetFilterManager();
    ITMFilterItem* work = filters.WorkItem();
    if (!work)
        return;
    // One bracket: the views hear of the change once.
    TUpdateBracket<ITMFilterManager> bracket(filters);
    work->Clear(false);
    filters.Changed();
}

} // namespace orlo
