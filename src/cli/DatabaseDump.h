#pragma once

#include <string>

namespace orlo {

class TTMFacade;

// The whole loaded database as one JSON object: the header as read, categories in pre-order,
// tasks in list order with their rules and reminder, the filters, resources, assignments and
// column layouts. Dates are the raw day numbers. The password itself is never included.
std::string DumpDatabase(TTMFacade& facade);

} // namespace orlo
