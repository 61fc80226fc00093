/*
 * Stores named column layouts as owned objects, plus a map from each kind to its current layout as
 * a raw pointer into that store. DeleteLayout drops map entries before freeing. LoadLayouts and
 * SaveLayouts share one order: the count, then each layout's name, kind, columns and sort lines,
 * then one current-layout name per stored kind.
 */
#include "model/layouts/STColumnList.h"

#include <algorithm>

#include "model/fileformat/TArch.h"

namespace orlo {
namespace {

// The kinds whose current layout the file records, in file order.
constexpr std::int32_t StoredKinds[] = {0, 1};

// Name, kind, column count and sorting: four lengths or integers at least.
constexpr std::size_t MinLayoutSize = 4 * sizeof(std::int32_t);
// Name, visible, width and group index.
constexpr std::size_t MinColumnSize = 3 * sizeof(std::int32_t) + 1;

// Only a–z are shifted; other bytes, non-ASCII letters included, must match exactly.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameNameIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Example: kind 1 gives the map key "1".
std::string KindKey(std::int32_t kind)
{
    return std::to_string(kind);
}

} // namespace

TSTColumnList* TSTColumnListList::GetLayout(std::size_t index) const
{
    return index < layouts_.size() ? layouts_[index].get() : nullptr;
}

TSTColumnList* TSTColumnListList::FindByName(const std::string& name) const
{
    for (const auto& layout : layouts_)
        if (SameNameIgnoringAsciiCase(layout->Name, name))
            return layout.get();
    return nullptr;
}

// The name check ignores ASCII case, so "Tasks" is refused once "TASKS" exists; the new layout
// keeps the default kind 0.
TSTColumnList* TSTColumnListList::AddLayout(const std::string& name)
{
    if (FindByName(name) != nullptr)
        return nullptr;
    auto layout = std::make_unique<TSTColumnList>();
    layout->Name = name;
    layouts_.push_back(std::move(layout));
    return layouts_.back().get();
}

bool TSTColumnListList::DeleteLayout(const std::string& name)
{
    TSTColumnList* layout = FindByName(name);
    if (layout == nullptr)
        return false;
    // Removes every map entry that points at the layout, so no current pointer dangles once it is
    // freed; map erase returns the next iterator. No OnChange is fired here.
    for (auto it = current_.begin(); it != current_.end();)
        it = it->second == layout ? current_.erase(it) : std::next(it);
    // find_if always succeeds, because FindByName returned an element of layouts_.
    layouts_.erase(
        std::find_if(layouts_.begin(), layouts_.end(), [layout](const auto& item) { return item.get() == layout; }));
    return true;
}

int TSTColumnListList::CountOfKind(std::int32_t kind) const
{
    return static_cast<int>(
        std::count_if(layouts_.begin(), layouts_.end(), [kind](const auto& layout) { return layout->Kind == kind; }));
}

TSTColumnList* TSTColumnListList::GetOfKind(std::int32_t kind, int n) const
{
    if (n < 0)
        return nullptr;
    for (const auto& layout : layouts_)
        if (layout->Kind == kind && n-- == 0)
            return layout.get();
    return nullptr;
}

int TSTColumnListList::IndexOfKind(const TSTColumnList* layout, std::int32_t kind) const
{
    int n = 0;
    for (const auto& item : layouts_) {
        if (item->Kind != kind)
            continue;
        // Layouts of other kinds are skipped, so a layout stored under a different kind also gives
        // -1.
        if (item.get() == layout)
            return n;
        ++n;
    }
    return -1;
}

TSTColumnList* TSTColumnListList::PeekCurrent(std::int32_t kind) const
{
    const auto it = current_.find(KindKey(kind));
    return it == current_.end() ? nullptr : it->second;
}

TSTColumnList* TSTColumnListList::GetCurrent(std::int32_t kind)
{
    if (TSTColumnList* layout = PeekCurrent(kind))
        return layout;
    // Stores the first layout of the kind as current through SetCurrent, so a plain lookup may
    // fire OnChange.
    TSTColumnList* first = GetOfKind(kind, 0);
    if (first != nullptr)
        SetCurrent(kind, first);
    return first;
}

void TSTColumnListList::SetCurrent(std::int32_t kind, TSTColumnList* layout)
{
    // A newly added entry counts as a change even when the layout is null. Example: the first
    // SetCurrent(0, nullptr) fires OnChange.
    const auto [it, added] = current_.try_emplace(KindKey(kind), layout);
    bool changed = added;
    if (!added && it->second != layout) {
        it->second = layout;
        changed = true;
    }
    if (changed && onChange_)
        onChange_(*this);
}

void TSTColumnListList::Clear()
{
    current_.clear();
    layouts_.clear();
}

// Clear empties the map first, so each kind in StoredKinds is added anew and OnChange fires once
// per kind, two times in all.
void TSTColumnListList::LoadLayouts(TTMArch& arch)
{
    Clear();
    const std::int32_t count = arch.ReadCount(MinLayoutSize);
    for (std::int32_t i = 0; i < count; ++i) {
        // Names may repeat in a file; every layout is kept so that it is written back.
        auto layout = std::make_unique<TSTColumnList>();
        layout->Name = arch.ReadString();
        layout->Kind = arch.ReadInt();
        const std::int32_t columns = arch.ReadCount(MinColumnSize);
        layout->Columns.reserve(static_cast<std::size_t>(columns));
        for (std::int32_t c = 0; c < columns; ++c) {
            TSTColumn column;
            column.Name = arch.ReadString();
            column.Visible = arch.ReadBool();
            column.Width = arch.ReadInt();
            column.GroupIndex = arch.ReadInt();
            layout->Columns.push_back(std::move(column));
        }
        layout->SortText = arch.ReadLines();
        layouts_.push_back(std::move(layout));
    }
    for (const std::int32_t kind : StoredKinds) {
        const std::string name = arch.ReadString();
        // With repeated names in the file, the first layout of that name becomes current.
        SetCurrent(kind, name.empty() ? nullptr : FindByName(name));
    }
}

// Not const, because GetCurrent may pick a layout and fire OnChange. A kind with no layouts writes
// an empty name, which LoadLayouts reads back as none.
void TSTColumnListList::SaveLayouts(TTMArch& arch)
{
    arch.WriteInt(static_cast<std::int32_t>(layouts_.size()));
    for (const auto& layout : layouts_) {
        arch.WriteString(layout->Name);
        arch.WriteInt(layout->Kind);
        arch.WriteInt(static_cast<std::int32_t>(layout->Columns.size()));
        for (const TSTColumn& column : layout->Columns) {
            arch.WriteString(column.Name);
            arch.WriteBool(column.Visible);
            arch.WriteInt(column.Width);
            arch.WriteInt(column.GroupIndex);
        }
        arch.WriteLines(layout->SortText);
    }
    for (const std::int32_t kind : StoredKinds) {
        const TSTColumnList* current = GetCurrent(kind);
        arch.WriteString(current != nullptr ? current->Name : std::string());
    }
}

} // namespace orlo
