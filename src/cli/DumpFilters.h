#pragma once

namespace orlo {

class TJsonWriter;
class TTMFacade;

// The "filters" and "columnLayouts" members of the dump.
void WriteFilters(TJsonWriter& json, TTMFacade& facade);
void WriteColumnLayouts(TJsonWriter& json, TTMFacade& facade);

} // namespace orlo
