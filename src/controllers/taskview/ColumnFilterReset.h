#pragma once

namespace orlo {

class ITMKernel;

// The task grid's own filter criteria are the conditions its column filter buttons set in the
// working filter: whether there is one, and removing them all (the filter bar's other rows and
// the category selection stay). The views hear of it once.
bool HasColumnFilterCriteria(ITMKernel& facade);
void ResetColumnFilters(ITMKernel& facade);

} // namespace orlo
