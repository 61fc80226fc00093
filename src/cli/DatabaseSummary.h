#pragma once

#include <string>
#include <vector>

namespace orlo {

class TTMFacade;

// "version 22, edition 0: 20 categories, 1000 tasks, ..." for the loaded database.
std::string SummaryLine(TTMFacade& facade);

// One line per task that the working filter shows, in list order: name, category name,
// status text and due date text, separated by tabs.
std::vector<std::string> FilteredTaskLines(TTMFacade& facade);

} // namespace orlo
