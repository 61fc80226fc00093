#pragma once

#include <cstdint>
#include <string>

namespace orlo {

class TTMArch;
class ITMCategoryManager;
class ITMTaskManager;

// The database layout of format versions 1 to 6, read only: a flat category list numbered
// by the old program and tasks that refer to those numbers. arch.FileVersion is the version
// already read; everything after it is read here into empty managers. Categories and tasks
// get fresh identities. Throws EStreamError on malformed data, including a category number
// that occurs twice.
void ReadLegacyDatabase(TTMArch& arch, ITMCategoryManager& categories, ITMTaskManager& tasks,
                        std::uint8_t& passwordProtected, std::string& password);

} // namespace orlo
