#pragma once

#include <string>
#include <vector>

#include "storage/DatabaseFile.h"

namespace orlo {

class TTMFacade;

// "version 22, edition 0: 20 categories, 1000 tasks, ..." for the loaded database.
std::string SummaryLine(TTMFacade& facade);

// "journal: 3 records, 1200 bytes, continuing this file" or what else the journal beside the
// database is: none, or one of another file whose records were not applied.
std::string JournalLine(const TDatabaseFile::TJournalState& journal, const std::string& path);

// One line per task that the working filter shows, in list order: name, category name,
// status text and due date text, separated by tabs.
std::vector<std::string> FilteredTaskLines(TTMFacade& facade);

} // namespace orlo
