/*
 * Copies the task grid's column arrangement between the grid and the database's column-layout
 * store. It converts between the stored column records and the grid's layout type: column name,
 * visibility, width and group index, plus the sort lines.
 */
#include "forms/TaskGridLayoutStore.h"

#include "model/layouts/STColumnList.h"
#include "widgets/TaskGrid.h"
#include "widgets/TaskGridLayout.h"

namespace orlo {

void RestoreTaskGridLayout(TaskGrid& grid, TSTColumnListList& layouts)
{
    const TSTColumnList* stored = layouts.GetCurrent(TSTColumnList::TaskView);
    // A missing layout, or one with no columns, leaves the grid as it is.
    if (!stored || stored->Columns.empty())
        return;
    TaskGridColumnLayout layout;
    for (const TSTColumn& column : stored->Columns)
        layout.columns.push_back({QString::fromStdString(column.Name), column.Visible, column.Width, column.GroupIndex});
    for (const std::string& line : stored->SortText)
        layout.sortLines << QString::fromStdString(line);
    applyColumnLayout(grid, layout);
}

void StoreTaskGridLayout(const TaskGrid& grid, TSTColumnListList& layouts)
{
    TSTColumnList* stored = layouts.GetCurrent(TSTColumnList::TaskView);
    // Falls back to an existing "Default" layout, then to a new one; if neither can be had,
    // nothing is stored.
    if (!stored) {
        stored = layouts.FindByName("Default");
        if (!stored)
            stored = layouts.AddLayout("Default");
        if (!stored)
            return;
        layouts.SetCurrent(TSTColumnList::TaskView, stored);
    }
    const TaskGridColumnLayout layout = captureColumnLayout(grid);
    // The stored columns and sort text are replaced as a whole, not merged.
    stored->Columns.clear();
    for (const TaskGridLayoutColumn& column : layout.columns)
        stored->Columns.push_back({column.name.toStdString(), column.visible, column.width, column.groupIndex});
    stored->SortText.clear();
    for (const QString& line : layout.sortLines)
        stored->SortText.push_back(line.toStdString());
}

} // namespace orlo
