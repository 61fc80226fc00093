/*
 * Declares every menu, toolbar, navigation group, context menu and sub-menu as a constant place:
 * an object name, a caption and an ordered list of entries. An entry is a command, a non-command
 * widget that `TMainBars` builds and caches, or a separator. Array order is the order in which
 * `TMainBars::Fill` adds the entries. The public functions at the end return spans or references
 * to these static arrays, so what they return stays valid for the whole run.
 */
#include "forms/mainwindow/MainWindowTable.h"

namespace orlo {
namespace {

using enum TCommand;
using W = TMainWidget;
// `C` and `X` are short builders that keep the tables readable: `C` makes a command entry and `X`
// makes a widget entry.
constexpr TMainEntry C(TCommand command)
{
    return TMainEntry::Of(command);
}
constexpr TMainEntry X(TMainWidget widget)
{
    return TMainEntry::Of(widget);
}
// A single constant separator value. `TMainBars` makes a fresh separator action for each place it
// appears in.
constexpr TMainEntry Sep = TMainEntry::Separator();

constexpr TMainEntry FileMenu[] = {C(PrintPreview), C(Print), C(ExportToPdf), Sep, C(Exit)};
constexpr TMainEntry EditMenu[] = {C(Undo), C(Redo)};
// Show Notes is also on the Tasks toolbar. Both show the one checkable action, so its checked
// state is the same in both places.
constexpr TMainEntry ViewMenu[] = {X(W::StyleSheetsBox),
                                   X(W::ShowNotes),
                                   C(AlwaysExpand),
                                   C(ExpandAll),
                                   C(CollapseAll),
                                   Sep,
                                   C(MinimizeToTray),
                                   Sep,
                                   C(Columns),
                                   X(W::TaskColumnsMenu),
                                   X(W::ColumnLayoutsMenu),
                                   X(W::ToolbarsMenu),
                                   X(W::PanelsMenu),
                                   Sep,
                                   X(W::LookAndFeelMenu)};
// The filter presets box is reached through the Task Filter sub-menu. The due-date entry is the
// due-date command's action carrying a menu.
constexpr TMainEntry TasksMenu[] = {C(NewTask),
                                    C(EditTask),
                                    C(DeleteTask),
                                    C(DuplicateTask),
                                    Sep,
                                    C(CopyTasks),
                                    C(PasteTasks),
                                    Sep,
                                    C(TaskMoveUp),
                                    C(TaskMoveDown),
                                    C(PriorityUp),
                                    C(DecreasePriority),
                                    Sep,
                                    X(W::TaskFilterMenu),
                                    Sep,
                                    C(FindTasks),
                                    Sep,
                                    C(PasteFromClipboard),
                                    Sep,
                                    X(W::DueDateBox),
                                    X(W::ChangeCategory),
                                    X(W::ChangeStatus)};
constexpr TMainEntry CategoriesMenu[] = {C(AddCategory),         C(EditCategory),       C(DeleteCategory), Sep,
                                         C(CategoryMoveUp),      C(CategoryMoveDown),   C(SortCategories), Sep,
                                         C(SetFilterByCategory), C(CategoryFilterClear)};
constexpr TMainEntry ToolsMenu[] = {C(Options)};
constexpr TMainEntry HelpMenu[] = {C(Help), C(ShowTips), C(About), Sep, C(WebPage)};

// Each place is a name, a caption and the entries. The "&" in a caption marks the mnemonic letter.
constexpr TMainPlace Menus[] = {
    {"MenuFile", "&File", FileMenu},
    {"MenuEdit", "&Edit", EditMenu},
    {"MenuView", "&View", ViewMenu},
    {"MenuTasks", "&Tasks", TasksMenu},
    {"MenuCategories", "&Categories", CategoriesMenu},
    {"MenuTools", "T&ools", ToolsMenu},
    {"MenuHelp", "&Help", HelpMenu},
};

constexpr TMainEntry MainBar[] = {C(Print), C(PrintPreview), Sep, C(Undo), C(Redo)};
constexpr TMainEntry CategoriesBar[] = {C(AddCategory), C(EditCategory), C(DeleteCategory)};
// Lists move-down before move-up and lower priority before raise priority, the reverse of the
// Tasks menu.
constexpr TMainEntry TasksBar[] = {
    C(NewTask), C(EditTask),         C(DeleteTask), Sep, C(FindTasks),   Sep, C(TaskMoveDown), C(TaskMoveUp),
    Sep,        C(DecreasePriority), C(PriorityUp), Sep, X(W::ShowNotes)};
// Has the same entries as the Column Layouts sub-menu. The layout box is one cached action shown
// in both.
constexpr TMainEntry LayoutsBar[] = {X(W::LayoutBox), C(SaveColumnLayoutAs), C(DeleteCurrentLayout)};
// The four note boxes are single-widget actions with a default widget, so they appear in this
// toolbar only.
constexpr TMainEntry NoteBar[] = {C(PostDataToTask),
                                  Sep,
                                  C(PreviewNote),
                                  C(PrintNote),
                                  Sep,
                                  C(Bold),
                                  C(Italic),
                                  C(Underline),
                                  Sep,
                                  X(W::NoteFontBox),
                                  X(W::NoteCharsetBox),
                                  X(W::NoteColorBox),
                                  C(FontSizeUp),
                                  C(FontSizeDown),
                                  X(W::NoteSizeBox),
                                  Sep,
                                  C(AlignLeft),
                                  C(AlignCenter),
                                  C(AlignRight),
                                  C(Bullets)};
// The filter presets box is also in the grid's context menu and the Task Filter sub-menu, all
// through the same cached action. Save As is the preset command's action carrying a menu with the
// new-preset command.
constexpr TMainEntry FilterBar[] = {X(W::FilterPresetsBox), X(W::SaveFilterAsMenu), C(FilterClear),
                                    C(FilterPresetDelete)};

constexpr TMainPlace Toolbars[] = {
    {"ToolbarMain", "Main", MainBar},       {"ToolbarCategories", "Categories", CategoriesBar},
    {"ToolbarTasks", "Tasks", TasksBar},    {"ToolbarColumnLayouts", "Column Layouts", LayoutsBar},
    {"ToolbarFilter", "Filter", FilterBar}, {"ToolbarNote", "Note", NoteBar},
};

// The navigation groups hold only commands, with no separators or widgets.
constexpr TMainEntry GeneralGroup[] = {C(Print), C(PrintPreview)};
constexpr TMainEntry TaskGroup[] = {C(NewTask),      C(EditTask),   C(DeleteTask),      C(TaskMoveUp),
                                    C(TaskMoveDown), C(PriorityUp), C(DecreasePriority)};
constexpr TMainEntry CategoryGroup[] = {C(AddCategory),        C(EditCategory),     C(DeleteCategory),
                                        C(CategoryMoveUp),     C(CategoryMoveDown), C(SortCategories),
                                        C(SetFilterByCategory)};

constexpr TMainPlace Navigation[] = {
    {"NavigationGeneral", "General", GeneralGroup},
    {"NavigationTasks", "Task Operations", TaskGroup},
    {"NavigationCategories", "Category Operations", CategoryGroup},
};

// A context menu's place has an empty caption. Its change-status, change-category and due-date
// entries are the same actions that the Tasks menu shows.
constexpr TMainEntry GridPopup[] = {C(Undo),
                                    C(Redo),
                                    Sep,
                                    C(NewTask),
                                    C(EditTask),
                                    C(DeleteTask),
                                    C(DuplicateTask),
                                    Sep,
                                    C(CopyTasks),
                                    C(PasteTasks),
                                    Sep,
                                    C(TaskMoveUp),
                                    C(TaskMoveDown),
                                    Sep,
                                    C(PriorityUp),
                                    C(DecreasePriority),
                                    Sep,
                                    X(W::FilterPresetsBox),
                                    Sep,
                                    C(PasteFromClipboard),
                                    Sep,
                                    X(W::ChangeStatus),
                                    X(W::ChangeCategory),
                                    X(W::DueDateBox),
                                    Sep,
                                    C(AlwaysExpand),
                                    C(ExpandAll),
                                    C(CollapseAll)};
// Holds paste-tasks next to the category commands and the category filter commands.
constexpr TMainEntry CategoryPopup[] = {C(AddCategory),         C(EditCategory),
                                        C(DeleteCategory),      Sep,
                                        C(CategoryMoveUp),      C(CategoryMoveDown),
                                        C(SortCategories),      Sep,
                                        C(PasteTasks),          Sep,
                                        C(SetFilterByCategory), C(CategoryFilterClear)};
// The contents of the three sub-menus that `TMainBars::Make` fills through `Fill` the first time
// each is asked for.
constexpr TMainEntry LayoutsSub[] = {X(W::LayoutBox), C(SaveColumnLayoutAs), C(DeleteCurrentLayout)};
constexpr TMainEntry LookSub[] = {C(LookAndFeelStandard), C(LookAndFeelFlat), C(LookAndFeelUltraFlat)};
constexpr TMainEntry FilterSub[] = {C(FilterClear), X(W::FilterPresetsBox)};

constexpr TMainPlace GridPopupPlace{"PopupMenuGrid", "", GridPopup};
constexpr TMainPlace CategoryPopupPlace{"dxBarPopupMenu_CategoryList", "", CategoryPopup};
constexpr TMainPlace LayoutsSubPlace{"ColumnLayoutsMenu", "Column Layouts", LayoutsSub};
constexpr TMainPlace LookSubPlace{"LookAndFeelMenu", "Look And Feel", LookSub};
constexpr TMainPlace FilterSubPlace{"TaskFilterMenu", "Task Filter", FilterSub};

} // namespace

// The array converts to a span of its full length, which is 7 menus, 6 toolbars or 3 groups.
std::span<const TMainPlace> MainMenus()
{
    return Menus;
}
std::span<const TMainPlace> MainToolbars()
{
    return Toolbars;
}
std::span<const TMainPlace> NavigationGroups()
{
    return Navigation;
}
const TMainPlace& TaskGridContextMenu()
{
    return GridPopupPlace;
}
const TMainPlace& CategoryTreeContextMenu()
{
    return CategoryPopupPlace;
}
const TMainPlace& ColumnLayoutsSubmenu()
{
    return LayoutsSubPlace;
}
const TMainPlace& LookAndFeelSubmenu()
{
    return LookSubPlace;
}
const TMainPlace& TaskFilterSubmenu()
{
    return FilterSubPlace;
}

} // namespace orlo
