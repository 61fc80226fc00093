/*
 * Keeps each row as one comma text. Every cell access splits the row and every write joins it
 * again, so reads outside the table return empty text and writes grow rows and cells as needed.
 */
#include "controllers/framework/TableCheckData.h"

#include "settings/CfgSet.h"

namespace orlo {

void TTableCheckData::SetCell(std::size_t row, std::size_t column, const std::string& text)
{
    // Writing row 5 of a two-row table first adds empty rows 2 to 4.
    if (rows_.size() <= row)
        rows_.resize(row + 1);
    std::vector<std::string> cells = SplitCommaText(rows_[row]);
    // Missing cells up to `column` are added as empty text before the write.
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = text;
    rows_[row] = JoinCommaText(cells);
}

std::string TTableCheckData::GetCell(std::size_t row, std::size_t column) const
{
    if (row >= rows_.size())
        return {};
    const std::vector<std::string> cells = SplitCommaText(rows_[row]);
    return column < cells.size() ? cells[column] : std::string();
}

bool TTableCheckData::GetChecked(std::size_t row) const
{
    // Any text other than exactly "true" reads as unchecked, including an empty or missing cell.
    return GetCell(row, 0) == "true";
}

void TTableCheckData::SetChecked(std::size_t row, bool checked)
{
    SetCell(row, 0, checked ? "true" : "false");
}

} // namespace orlo
