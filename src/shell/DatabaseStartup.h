#pragma once

#include <string>

namespace orlo {

class TTMFacade;
class TTMApplicationPropManager;

// Opens the program's database for the run: records it as the current database, creates it
// on first start (an empty database with the category "My Tasks"), then opens it with the
// lock held and hands it to the facade. False, after telling the user why, when it cannot be
// opened; the facade then has no database.
bool OpenDatabase(TTMFacade& facade, TTMApplicationPropManager& options, const std::string& databaseFile);

} // namespace orlo
