/*
 * Keeps the options' list of task columns as owned TTaskColumn objects built from the catalogue
 * rows that have a list position, and turns their visibility into a text of '1' and '0' and back.
 * Reset is what fills the list, and the constructor calls it.
 */
#include "controllers/taskview/TaskColumnList.h"

#include <algorithm>

#include "controllers/taskview/TaskColumnCatalogue.h"

namespace orlo {

TTaskColumnList::TTaskColumnList()
{
    Reset();
}

TTaskColumn& TTaskColumnList::Add()
{
    auto column = std::make_unique<TTaskColumn>();
    // An added column starts hidden, unlike the ones Reset makes, which keep the default Visible
    // of true.
    column->Visible = false;
    columns_.push_back(std::move(column));
    return *columns_.back();
}

void TTaskColumnList::Delete(int index)
{
    if (index >= 0 && index < Count())
        columns_.erase(columns_.begin() + index);
}

TTaskColumn* TTaskColumnList::GetColumn(int index)
{
    return index >= 0 && index < Count() ? columns_[static_cast<std::size_t>(index)].get() : nullptr;
}

const TTaskColumn* TTaskColumnList::GetColumn(int index) const
{
    return index >= 0 && index < Count() ? columns_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TTaskColumnList::Reset()
{
    std::vector<const TTaskColumnInfo*> listed;
    for (const TTaskColumnInfo& row : TaskColumnCatalogue())
        if (row.ListPosition >= 0)
            listed.push_back(&row);
    // The listed positions run from 0 to 21 without gaps or repeats, so after sorting the column
    // at index i is the one with list position i.
    std::sort(listed.begin(), listed.end(),
              [](const TTaskColumnInfo* a, const TTaskColumnInfo* b) { return a->ListPosition < b->ListPosition; });
    columns_.clear();
    for (const TTaskColumnInfo* row : listed) {
        auto column = std::make_unique<TTaskColumn>();
        column->ColumnId = row->Number;
        column->Caption = row->ListCaption;
        column->Alignment = row->ListAlignment;
        columns_.push_back(std::move(column));
    }
}

std::string TTaskColumnList::GetVisibleText() const
{
    std::string text;
    for (const auto& column : columns_)
        text += column->Visible ? '1' : '0';
    return text;
}

void TTaskColumnList::SetVisibleText(const std::string& text)
{
    // Example: "10" on the 22-column list shows the first column, hides the second and leaves the
    // other twenty as they were.
    const std::size_t count = std::min(text.size(), columns_.size());
    for (std::size_t i = 0; i < count; ++i)
        columns_[i]->Visible = text[i] == '1';
}

} // namespace orlo
