#pragma once

#include <cstddef>
#include <cstdint>

#include "model/core/TMServices.h"

namespace orlo {

class TTMArch;
class TTMTask;
class ITMCategory;
class ITMCategoryManager;

// The task record of the database file and of the clipboard, for every version from 7 on.
// Fields come and go with arch.FileVersion; fields a version lacks keep the task's defaults.

// Where a record read puts its task: a paste target (the record's identity and category are
// read and discarded) or, without one, the identity and category the record names.
struct TTMTaskRecordTarget {
    const ITMCategoryManager& Categories;
    ITMCategory* PasteCategory = nullptr;
    TDateTime Now = 0;
};

// Reads one record into `task`, a fresh task of the manager, and applies the after-read
// rules. Throws EStreamError on malformed or truncated data.
void ReadTaskRecord(TTMArch& arch, TTMTask& task, const TTMTaskRecordTarget& target);
// Not const: the note getters hand out the live line lists.
void WriteTaskRecord(TTMArch& arch, TTMTask& task);

// The fewest bytes a record of `version` takes: a task count promising more records than the
// data left can hold is refused before anything is created.
std::size_t MinTaskRecordSize(std::int32_t version);

} // namespace orlo
