#pragma once

#include <string>
#include <vector>

namespace orlo {

// A small table of rows, each a comma text of cells; cell 0 is a check state ("true" or
// "false"), the others free text. Reads outside the table give empty text; writes grow it.
class TTableCheckData {
public:
    void SetCell(std::size_t row, std::size_t column, const std::string& text);
    std::string GetCell(std::size_t row, std::size_t column) const;
    bool GetChecked(std::size_t row) const;
    void SetChecked(std::size_t row, bool checked);
    std::size_t RowCount() const { return rows_.size(); }
    const std::vector<std::string>& Rows() const { return rows_; }

private:
    std::vector<std::string> rows_;
};

} // namespace orlo
