/*
 * Builds the non-command entries of the menus and toolbars on demand and keeps each one. `Action`
 * looks in `actions_` and calls `Make` only the first time a kind is asked for. `Make` switches
 * over the kind and returns one of three things: a box action, a menu's own action, or a
 * command-set action with a menu attached. `Actions` and `Fill` walk a table place in order.
 * Separators become fresh actions, commands come from the command set, and widgets go through the
 * cached `Action`. `Fill` is called again for each table sub-menu, so the entries inside it are
 * built and cached while `Make` runs.
 */
#include "forms/mainwindow/MainBars.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QWidgetAction>

#include "controllers/framework/CommandSet.h"
#include "forms/notepanel/RichEditToolbar.h"
#include "widgets/editors/ChoiceBoxAction.h"
#include "controllers/layouts/LayoutBoxAction.h"

namespace orlo {
namespace {

// A drop-down box that can stand in several menus and toolbars at once: each container gets a
// box of its own, all showing the same items.
class TBoxAction : public QWidgetAction {
public:
    TBoxAction(const QString& name, const QString& caption, QStringList items, int width, QObject* parent)
        : QWidgetAction(parent), items_(std::move(items)), width_(width)
    {
        setObjectName(name);
        setText(caption);
        setToolTip(caption);
    }

protected:
    // QWidgetAction calls this once for each menu or toolbar the action is added to, so every
    // container gets its own box with a copy of the items. A width of 0 or less leaves the box at
    // its natural size.
    QWidget* createWidget(QWidget* parent) override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(objectName());
        box->setAccessibleName(text());
        box->setToolTip(text());
        box->addItems(items_);
        if (width_ > 0)
            box->setFixedWidth(width_);
        // Copies the action's enabled state into the new box at the moment the box is created.
        box->setEnabled(isEnabled());
        return box;
    }

private:
    QStringList items_;
    int width_;
};

// A toolbar box made once, for the one toolbar that shows it; whoever drives it finds it as
// the action's default widget.
QWidgetAction* OneBoxAction(QWidget* box, QObject* parent)
{
    auto* action = new QWidgetAction(parent);
    action->setObjectName(box->objectName());
    action->setText(box->accessibleName());
    // A default widget is owned by the action and can show in only one container at a time. That
    // is why these boxes belong to a single toolbar.
    action->setDefaultWidget(box);
    return action;
}

} // namespace

// The Show Notes action is made here rather than in `Make`, so `ShowNotes()` works before any
// lookup. `Make` hands back this same object, so the map and `ShowNotes()` share it.
TMainBars::TMainBars(TCommandSet& commands, QWidget* window)
    : QObject(window), commands_(commands), window_(window), showNotes_(new QAction(tr("Show Notes"), this))
{
    showNotes_->setObjectName("dxBarButtonGridPreview");
    showNotes_->setCheckable(true);
    showNotes_->setToolTip(showNotes_->text());
}

QMenu* TMainBars::MakeMenu(const QString& name, const QString& caption)
{
    auto* menu = new QMenu(caption, window_);
    menu->setObjectName(name);
    menu->setTitle(caption);
    // Strips the mnemonic markers from the accessible name; for example "&File" becomes "File".
    // The menu is parented to the window, which deletes it.
    menu->setAccessibleName(QString(caption).remove('&'));
    return menu;
}

// Runs at most once per kind, because `Action` caches what it returns.
QAction* TMainBars::Make(TMainWidget widget)
{
    using W = TMainWidget;
    // Filling the sub-menu may call `Action` for widgets inside it, such as the layout box in the
    // column layouts sub-menu. Those inner entries are stored before this outer one.
    const auto submenuOf = [this](const TMainPlace& place) {
        QMenu* menu = MakeMenu(place.Name, place.Caption);
        Fill(*menu, place);
        return menu->menuAction();
    };
    // The menu is attached to the shared command action, so it shows wherever that command
    // appears. An existing menu is kept rather than replaced.
    const auto commandWithMenu = [this](TCommand command, const QString& name) {
        QAction* action = commands_.Action(command);
        if (!action->menu()) {
            QMenu* menu = MakeMenu(name, action->text());
            action->setMenu(menu);
        }
        return action;
    };
    switch (widget) {
    case W::StyleSheetsBox:
        return new TChoiceBoxAction("dxBarComboGridStyle", tr("Style Sheets"), 120, this); // the printing fills it
    case W::ShowNotes:
        return showNotes_;
    case W::TaskColumnsMenu:
        return commandWithMenu(TCommand::TaskListColumns, "dxBarSubItem_TaskColumns");
    case W::ColumnLayoutsMenu:
        return submenuOf(ColumnLayoutsSubmenu());
    case W::ToolbarsMenu:
        return MakeMenu("ToolbarsMenu", tr("Toolbars"))->menuAction();
    case W::PanelsMenu:
        return MakeMenu("dxBarPanelList", tr("Panels"))->menuAction();
    case W::LookAndFeelMenu:
        return submenuOf(LookAndFeelSubmenu());
    case W::TaskFilterMenu:
        return submenuOf(TaskFilterSubmenu());
    case W::FilterPresetsBox: {
        auto* box = new TChoiceBoxAction("ActionFilterComboBox", tr("Filter Presets"), 93, this);
        box->setEnabled(false); // the filter bar fills and enables it
        return box;
    }
    case W::SaveFilterAsMenu: {
        QAction* action = commandWithMenu(TCommand::FilterPresetSaveAs, "SaveFilterAsMenu");
        // Adds the new-preset command once, because this case runs only once per kind.
        action->menu()->addAction(commands_.Action(TCommand::FilterPresetNew));
        return action;
    }
    case W::ChangeCategory:
        return MakeMenu("dxBarChangeCategory", tr("Change Category"))->menuAction();
    case W::ChangeStatus:
        return MakeMenu("dxChangeStatus", tr("Change Status"))->menuAction();
    case W::DueDateBox:
        return commandWithMenu(TCommand::SetDueDateForTasks, "dxBarDateCombo_SetDueDate");
    case W::LayoutBox:
        return new TLayoutBoxAction(this); // the column layout controller fills it
    case W::NoteFontBox:
        return OneBoxAction(CreateRichEditBox(TRichEditBox::FontName, nullptr), this);
    case W::NoteCharsetBox:
        return OneBoxAction(CreateRichEditBox(TRichEditBox::Charset, nullptr), this);
    case W::NoteColorBox:
        return OneBoxAction(CreateRichEditBox(TRichEditBox::Color, nullptr), this);
    case W::NoteSizeBox:
        return OneBoxAction(CreateRichEditBox(TRichEditBox::FontSize, nullptr), this);
    }
    // Reached only for a value that none of the cases name; the caller then gets null.
    return nullptr;
}

QAction* TMainBars::Action(TMainWidget widget)
{
    auto it = actions_.find(widget);
    if (it == actions_.end())
        it = actions_.emplace(widget, Make(widget)).first;
    return it->second;
}

QMenu* TMainBars::Submenu(TMainWidget widget)
{
    // For the due-date entry this is the menu attached to the command's action.
    return Action(widget)->menu();
}

QList<QAction*> TMainBars::Actions(const TMainPlace& place, QObject* separatorOwner)
{
    QList<QAction*> actions;
    for (const TMainEntry& entry : place.Entries) {
        switch (entry.Kind) {
        case TMainEntry::TKind::Separator:
            // Each call makes new separators owned by `separatorOwner`, so every container gets
            // its own. Filling the same container twice adds them twice.
            actions.append(new QAction(separatorOwner));
            actions.back()->setSeparator(true);
            break;
        case TMainEntry::TKind::Command:
            actions.append(commands_.Action(entry.Command));
            break;
        case TMainEntry::TKind::Widget:
            actions.append(Action(entry.Widget));
            break;
        }
    }
    return actions;
}

void TMainBars::Fill(QWidget& container, const TMainPlace& place)
{
    // Menus and toolbars both show a widget's actions; a separator is an action too.
    container.addActions(Actions(place, &container));
}

} // namespace orlo
