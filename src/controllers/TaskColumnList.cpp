/*
 * Keeps an ordered list of task column settings, each owned through a unique pointer so that a
 * reference handed out stays put when the list grows. The constructor fills the list from the
 * default table through Reset, and Add and Delete change it after that. The visibility of all
 * columns is stored as one text of '1' and '0' characters, one per column in list order.
 */
#include "controllers/TaskColumnList.h"

#include "controllers/TaskColumnNumbers.h"

namespace orlo {

namespace {

struct TDefaultColumn {
    std::int32_t Number;
    const char* Caption;
    std::uint8_t Alignment;
};

// The default columns, in list order. Reset copies the number, caption and alignment of each entry
// into a fresh column.
constexpr TDefaultColumn DefaultColumns[] = {
    {TaskColumn::RowNumber, "ID", TTaskColumn::Center},
    {TaskColumn::Done, "Done", TTaskColumn::Center},
    {TaskColumn::InfoFlags, "State", TTaskColumn::Center},
    {TaskColumn::Name, "Name", TTaskColumn::Left},
    {TaskColumn::Priority, "Priority", TTaskColumn::Center},
    {TaskColumn::EstimatedTime, "Estimated Time", TTaskColumn::Center},
    {TaskColumn::ActualTime, "Actual Time", TTaskColumn::Center},
    {TaskColumn::DueDateTime, "Due Date&Time", TTaskColumn::Center},
    {TaskColumn::TimeLeft, "Time Left", TTaskColumn::Right},
    {TaskColumn::Status, "Status", TTaskColumn::Center},
    {TaskColumn::Complete, "Complete", TTaskColumn::Right},
    {TaskColumn::Resources, "Resource(s)", TTaskColumn::Left},
    {TaskColumn::ResourceDepartments, "Resource Department(s)", TTaskColumn::Left},
    {TaskColumn::CategoryName, "Category", TTaskColumn::Left},
    {TaskColumn::Hyperlink, "Hyperlink", TTaskColumn::Left},
    {TaskColumn::DateCreated, "Date Created", TTaskColumn::Center},
    {TaskColumn::DateOpened, "Date Opened", TTaskColumn::Center},
    {TaskColumn::DateCompleted, "Date Completed", TTaskColumn::Center},
    {TaskColumn::DateModified, "Date Last Modified", TTaskColumn::Center},
    {TaskColumn::Note, "Note", TTaskColumn::Left},
    {TaskColumn::DueDate, "Due Date", TTaskColumn::Center},
    {TaskColumn::DaysLeft, "Days Left", TTaskColumn::Right},
};

} // namespace

TTaskColumnList::TTaskColumnList()
{
    Reset();
}

TTaskColumn& TTaskColumnList::Add()
{
    auto column = std::make_unique<TTaskColumn>();
    // Columns added here start hidden, whatever the type itself defaults to.
    column->Visible = false;
    columns_.push_back(std::move(column));
    return *columns_.back();
}

void TTaskColumnList::Delete(int index)
{
    // An index outside the list is ignored rather than treated as an error.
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
    columns_.clear();
    // Every earlier column is dropped, added ones included. Visible is not set here, so each
    // default column keeps whatever TTaskColumn starts with.
    for (const TDefaultColumn& entry : DefaultColumns) {
        auto column = std::make_unique<TTaskColumn>();
        column->ColumnId = entry.Number;
        column->Caption = entry.Caption;
        column->Alignment = entry.Alignment;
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
    // Only the overlap counts. After Reset's 22 columns, the text "101" sets the first three and
    // leaves the other nineteen as they were, and characters past the end of the list are ignored.
    // Any character other than '1' hides its column.
    const std::size_t count = std::min(text.size(), columns_.size());
    for (std::size_t i = 0; i < count; ++i)
        columns_[i]->Visible = text[i] == '1';
}

} // namespace orlo
