/*
 * Builds the one-line texts the command line prints about a loaded database: a count summary taken
 * from the facade's managers, a description of the journal beside the file, and the tasks the
 * working filter lets through. The category count walks the tree from the root, and the task lines
 * ask the filter about each task in list order.
 */
#include "cli/DatabaseSummary.h"

#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/filters/ITMFilter.h"
#include "model/layouts/STColumnList.h"
#include "model/resources/ITMResource.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo {
namespace {

// Counts every descendant of parent but not parent itself: for a root with children A and B, where
// A has three children, it gives 2 + 3 + 0 = 5.
std::size_t CountCategories(const ITMCategory& parent)
{
    std::size_t count = parent.GetChildCount();
    for (std::size_t i = 0; i < parent.GetChildCount(); ++i)
        count += CountCategories(*parent.GetChild(i));
    return count;
}

} // namespace

// The root category is left out of the count, and the password note is appended only when the
// database is protected.
std::string SummaryLine(TTMFacade& facade)
{
    return "version " + std::to_string(facade.GetLoadedVersion()) + ", edition " +
           std::to_string(facade.GetLoadedEdition()) + ": " +
           std::to_string(CountCategories(*facade.GetCategoryManager().GetRoot())) + " categories, " +
           std::to_string(facade.GetTaskManager().GetCount()) + " tasks, " +
           std::to_string(facade.GetResourceManager().GetCount()) + " resources, " +
           std::to_string(facade.GetAssignmentManager().GetCount()) + " assignments, " +
           std::to_string(facade.GetFilterManager().PresetCount()) + " filter presets, " +
           std::to_string(facade.GetColumnLayouts().GetCount()) + " column layouts" +
           (facade.IsPasswordProtected() ? ", password protected" : "");
}

// Three outcomes: no journal, a journal of another file, or one that continues this file; size and
// path appear only when a journal is there.
std::string JournalLine(const TDatabaseFile::TJournalState& journal, const std::string& path)
{
    if (!journal.Present)
        return "journal: none, the file holds everything";
    const std::string size =
        std::to_string(journal.Records) + " records, " + std::to_string(journal.Bytes) + " bytes (" + path + ")";
    if (journal.Foreign)
        return "journal: " + size + ", belongs to another version of the file: not applied";
    return "journal: " + size + ", continuing this file" +
           (journal.AfterCompaction ? " after an interrupted compaction" : "");
}

std::vector<std::string> FilteredTaskLines(TTMFacade& facade)
{
    std::vector<std::string> lines;
    ITMTaskManager& tasks = facade.GetTaskManager();
    ITMFilterItem* filter = facade.GetFilterManager().WorkItem();
    for (std::size_t i = 0; i < tasks.GetCount(); ++i) {
        const ITMTask* task = tasks.GetTask(i);
        bool accept = true;
        // accept starts true and the filter decides by clearing it; a task is listed only if it is
        // still true afterwards.
        filter->FilterRecord(task, accept);
        if (!accept)
            continue;
        const ITMCategory* category = task->GetCategory();
        // A task with no category gets an empty field, so every line keeps its four tab-separated
        // fields.
        lines.push_back(task->GetName() + "\t" + (category != nullptr ? category->GetName() : std::string()) + "\t" +
                        task->GetStatusText() + "\t" + task->GetDueDateText());
    }
    return lines;
}

} // namespace orlo
