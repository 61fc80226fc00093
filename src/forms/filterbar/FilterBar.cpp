/*
 * Assembles the filter bar for a window: a property grid and a filter controller, both parented to
 * the window, are wired to the kernel, to the presets box and "Save Filter As" sub-menu taken from
 * the bars, and to the date and check-list pop-up editors; then the filter commands are bound to
 * that controller. Text questions from the controller go through a modal input dialog over the
 * window. The caller receives the grid to place, while the controller and its editors are deleted
 * with the window.
 */
#include "forms/filterbar/FilterBar.h"

#include <QAction>
#include <QToolButton>

#include "controllers/framework/CommandSet.h"
#include "controllers/taskview/ColumnFilterReset.h"
#include "controllers/filters/TMFilterCtrl.h"
#include "forms/filterbar/FrmEditDateFilter.h"
#include "forms/filterbar/FrmEditFilterCheckList.h"
#include "widgets/dialogs/FrmInputText.h"
#include "forms/mainwindow/MainBars.h"
#include "model/core/TMKernel.h"
#include "widgets/editors/ChoiceBoxAction.h"
#include "widgets/editors/PropertyGrid.h"
#include "widgets/popup/TMBasePopupeditCtrl.h"

namespace orlo {

TPropertyGrid* CreateFilterBar(ITMKernel& facade, TCommandSet& commands, TMainBars& bars, QWidget* window)
{
    auto* grid = new TPropertyGrid(window);
    grid->setObjectName("vgFilter");
    grid->setAccessibleName(QObject::tr("Filters Bar"));

    auto* controller = new TTMFilterCtrl(window);
    controller->setObjectName("FilterCtrl");
    controller->SetFacade(&facade);
    controller->SetGrid(grid);
    // qobject_cast gives null when the bars' action in that slot is not a TChoiceBoxAction, and
    // the controller receives that null unchanged.
    controller->SetPresetsBox(qobject_cast<TChoiceBoxAction*>(bars.Action(TMainWidget::FilterPresetsBox)));
    controller->SetSaveAsMenu(bars.Submenu(TMainWidget::SaveFilterAsMenu));
    // The pop-up host is parented to the controller, so it is deleted along with it.
    auto* host = new TTMBasePopupeditCtrl(controller);
    controller->SetPopupEdit(host, new TFrmEditDateFilter(window), new TFrmEditFilterCheckList(window));
    // A cancelled input dialog arrives here as an empty optional rather than as an empty string.
    controller->AskText = [window](const QString& question, const QString& label) -> std::optional<QString> {
        return TFrmInputText::Ask(question, label, QString(), window);
    };

    commands.BindToController(TCommand::FilterPresetDelete, *controller, TTMFilterCtrl::cmdDeletePreset);
    commands.BindToController(TCommand::FilterCombo, *controller, TTMFilterCtrl::cmdPresets);
    commands.BindToController(TCommand::FilterPresetNew, *controller, TTMFilterCtrl::cmdNewPreset);
    commands.BindToController(TCommand::FilterClear, *controller, TTMFilterCtrl::cmdClearFilter);
    // The sub-menu's own entry only opens it (at once, also on a toolbar); its entries have
    // their own rules.
    commands.Define(TCommand::FilterPresetSaveAs, [&facade] { return facade.IsOpen(); }, {});
    QAction* saveAs = commands.Action(TCommand::FilterPresetSaveAs);
    // Only tool buttons that are already children of the window at this point get the instant
    // pop-up; a button created later keeps its default pop-up mode.
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->defaultAction() == saveAs)
            button->setPopupMode(QToolButton::InstantPopup);
    // Reset is enabled only while a database is open and at least one column filter criterion
    // exists, so it is disabled with no database even if criteria remain.
    commands.Define(
        TCommand::ResetFilter, [&facade] { return facade.IsOpen() && HasColumnFilterCriteria(facade); },
        [&facade] { ResetColumnFilters(facade); });
    return grid;
}

} // namespace orlo
