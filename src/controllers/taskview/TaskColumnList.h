#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The options' list of task columns (number, caption, alignment, visibility), filled from the
// column catalogue; the options keep the visibility as a text of "1" and "0", one character per
// column.

namespace orlo {

struct TTaskColumn {
    enum TAlignment : std::uint8_t { Left = 0, Right = 1, Center = 2 };

    std::int32_t ColumnId = 0;
    std::string Caption;
    bool Visible = true;
    std::uint8_t Alignment = Left;
};

class TTaskColumnList {
public:
    // Filled with the 22 default columns, all visible.
    TTaskColumnList();

    // A new column: number 0, no caption, hidden, left aligned.
    TTaskColumn& Add();
    void Delete(int index); // ignored out of range
    TTaskColumn* GetColumn(int index); // null out of range
    const TTaskColumn* GetColumn(int index) const;
    int Count() const { return static_cast<int>(columns_.size()); }
    void Reset();
    void Clear() { columns_.clear(); }

    std::string GetVisibleText() const;
    // Walks the text and the list together, stopping at the shorter: "1" shows a column, any
    // other character hides it; columns beyond the text keep their state.
    void SetVisibleText(const std::string& text);

private:
    std::vector<std::unique_ptr<TTaskColumn>> columns_;
};

} // namespace orlo
