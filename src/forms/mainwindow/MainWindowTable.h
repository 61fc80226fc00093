#pragma once

#include <cstdint>
#include <span>

#include "controllers/framework/CommandSet.h"

namespace orlo {

// Entries of menus, toolbars and navigation groups that are not plain commands.
enum class TMainWidget : std::uint8_t {
    StyleSheetsBox, // "Style Sheets": the grid's style sheet
    ShowNotes, // "Show Notes": the note preview line under each row
    TaskColumnsMenu, // "Tasks List Columns": a check item per grid column
    ColumnLayoutsMenu, // "Column Layouts": the layout box, save and delete
    ToolbarsMenu, // "Toolbars": a check item per toolbar
    PanelsMenu, // "Panels": a check item per dock panel
    LookAndFeelMenu, // "Look And Feel": the three kinds
    TaskFilterMenu, // "Task Filter": clear filter and the presets box
    FilterPresetsBox, // "Filter Presets"
    SaveFilterAsMenu, // "Save Filter As" with "New..." and the presets
    ChangeCategory, // "Change Category": first-level categories
    ChangeStatus, // "Change Status": the six statuses
    DueDateBox, // "Set Due Date for selected tasks": a calendar
    LayoutBox, // the column layout box of the toolbar
    NoteFontBox, // the note toolbar's font name box
    NoteCharsetBox, // the note toolbar's character-set box
    NoteColorBox, // the note toolbar's colour box
    NoteSizeBox, // the note toolbar's font size box
};

struct TMainEntry {
    enum class TKind : std::uint8_t { Command, Widget, Separator };
    TKind Kind;
    TCommand Command = TCommand::Count;
    TMainWidget Widget = TMainWidget::StyleSheetsBox;

    static constexpr TMainEntry Of(TCommand command) { return {TKind::Command, command}; }
    static constexpr TMainEntry Of(TMainWidget widget) { return {TKind::Widget, TCommand::Count, widget}; }
    static constexpr TMainEntry Separator() { return {TKind::Separator}; }
};

// One menu, toolbar, context menu or navigation group: its object name, its caption and its
// entries in order.
struct TMainPlace {
    const char* Name;
    const char* Caption;
    std::span<const TMainEntry> Entries;
};

// The places of the main window, each list in the order users see it.
std::span<const TMainPlace> MainMenus(); // the menu bar
std::span<const TMainPlace> MainToolbars();
std::span<const TMainPlace> NavigationGroups();
const TMainPlace& TaskGridContextMenu();
const TMainPlace& CategoryTreeContextMenu();
const TMainPlace& ColumnLayoutsSubmenu();
const TMainPlace& LookAndFeelSubmenu();
const TMainPlace& TaskFilterSubmenu();

} // namespace orlo
