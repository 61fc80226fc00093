#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

#include "widgets/datagrid/DataGridFilter.h"

// The drop-downs of the task grid's filter buttons, kept in the working filter: what a column
// offers, given what the working filter already holds, and the user's choice written back into
// it. Which column offers what, under which field, the column catalogue says.

namespace orlo {

class ITMKernel;

// "(All)" with the value -1, then the column's entries: the priorities or statuses the working
// filter does not hold yet, or the twelve relative periods. Without a facade every entry.
std::vector<DataGridFilterValue> TaskColumnFilterValues(ITMKernel* facade, std::int32_t number);

// "(All)" removes the column's condition; any other entry is added to a priority or status
// condition, or becomes the period of a date condition. The views hear of it once.
void ApplyTaskColumnFilter(ITMKernel& facade, std::int32_t number, const QVariant& value, const QString& displayText);

// Whether the working filter holds a condition under the column's field.
bool IsTaskColumnFiltered(ITMKernel* facade, std::int32_t number);

// Whether the working filter holds any condition that is not hidden.
bool IsWorkingFilterActive(ITMKernel* facade);

// Removes every condition of the working filter that is not hidden (the category filter
// stays); the views hear of it once.
void ClearWorkingFilter(ITMKernel& facade);

} // namespace orlo
