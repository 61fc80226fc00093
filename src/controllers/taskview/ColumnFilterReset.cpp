/*
 * Finds and removes the working filter's conditions on the keys that the column catalogue marks as
 * column filters. Hidden fields are ignored by both functions.
 */
#include "controllers/taskview/ColumnFilterReset.h"

#include <set>
#include <string>

#include "controllers/taskview/TaskColumnCatalogue.h"
#include "model/core/TMKernel.h"
#include "model/core/TMUpdateBracket.h"
#include "model/filters/ITMFilter.h"

namespace orlo {

namespace {

// Columns without a filter or a key are skipped. The set merges keys that several columns share,
// so each field is looked at once.
std::set<std::string> ColumnFilterKeys()
{
    std::set<std::string> keys;
    for (const TTaskColumnInfo& column : TaskColumnCatalogue())
        if (column.Filter != TTaskColumnFilter::None && column.FilterKey)
            keys.insert(column.FilterKey);
    return keys;
}

} // namespace

bool HasColumnFilterCriteria(ITMKernel& facade)
{
    const ITMFilterItem* work = facade.GetFilterManager().WorkItem();
    if (!work)
        return false;
    // A field counts only when it is visible and not empty.
    for (const std::string& key : ColumnFilterKeys())
        if (const ITMFilterItemField* field = work->FindField(key); field && !field->GetHidden() && !field->IsEmpty())
            return true;
    return false;
}

void ResetColumnFilters(ITMKernel& facade)
{
    ITMFilterManager& filters = facade.GetFilterManager();
    ITMFilterItem* work = filters.WorkItem();
    // Returns early when nothing would be removed, so no bracket is opened and no Changed notice
    // is sent.
    if (!work || !HasColumnFilterCriteria(facade))
        return;
    // All removals happen inside one update bracket and are followed by a single Changed call.
    // Visible fields are removed even when empty; hidden ones stay.
    TUpdateBracket<ITMFilterManager> bracket(filters);
    for (const std::string& key : ColumnFilterKeys())
        if (const ITMFilterItemField* field = work->FindField(key); field && !field->GetHidden())
            work->RemoveField(key);
    filters.Changed();
}

} // namespace orlo
