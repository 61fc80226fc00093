#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orlo {

class TTMArch;

// The stored state of one grid column; `Name` is the key by which a layout finds its column.
struct TSTColumn {
    std::string Name;
    bool Visible = false;
    std::int32_t Width = 0;
    std::int32_t GroupIndex = -1; // -1: the view is not grouped by this column

    friend bool operator==(const TSTColumn&, const TSTColumn&) = default;
};

// One named arrangement of a view's columns.
class TSTColumnList {
public:
    // The view the layout belongs to: 0 the task view; other kinds are kept and written back.
    enum : std::int32_t { TaskView = 0 };

    std::string Name;
    std::int32_t Kind = TaskView;
    // One entry per column, in the view's column order at the time of capture.
    std::vector<TSTColumn> Columns;
    // One line per sorted column in priority order: "<position>=<1 ascending|2 descending>".
    std::vector<std::string> SortText;
};

// The store of column layouts, owned by the facade, written as the column-layout section of
// the database file. Layout names are unique when compared ignoring ASCII letter case.
class TSTColumnListList {
public:
    using TOnChange = std::function<void(TSTColumnListList&)>;

    std::size_t GetCount() const { return layouts_.size(); }
    // In store order; null out of range.
    TSTColumnList* GetLayout(std::size_t index) const;

    // The first layout of this name, ignoring ASCII letter case.
    TSTColumnList* FindByName(const std::string& name) const;
    // A new empty layout of kind 0 at the end; none when the name is taken.
    TSTColumnList* AddLayout(const std::string& name);
    // Forgets the layout as current layout, then frees it; false when there is none.
    bool DeleteLayout(const std::string& name);

    int CountOfKind(std::int32_t kind) const;
    // The n-th layout of the kind in store order; null when n is out of range.
    TSTColumnList* GetOfKind(std::int32_t kind, int n) const;
    // The position among the layouts of the kind; -1 when absent.
    int IndexOfKind(const TSTColumnList* layout, std::int32_t kind) const;

    // The current layout of the kind; when there is none and the store holds layouts of the
    // kind, the first of them becomes current (OnChange may fire).
    TSTColumnList* GetCurrent(std::int32_t kind);
    // The current layout of the kind as stored, without choosing one.
    TSTColumnList* PeekCurrent(std::int32_t kind) const;
    // Calls OnChange when the current layout of the kind becomes a different one.
    void SetCurrent(std::int32_t kind, TSTColumnList* layout);

    void SetOnChange(TOnChange handler) { onChange_ = std::move(handler); }

    // Frees every layout and forgets every current layout; nobody is told.
    void Clear();
    // Replaces the store with the section read; an empty or unknown current name leaves that
    // kind without a current layout.
    void LoadLayouts(TTMArch& arch);
    void SaveLayouts(TTMArch& arch);

private:
    std::vector<std::unique_ptr<TSTColumnList>> layouts_;
    // Key: the kind in decimal ("0", "1"); the value may be none.
    std::map<std::string, TSTColumnList*> current_;
    TOnChange onChange_;
};

} // namespace orlo
