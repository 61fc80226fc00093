/*
 * Connects the main window to a search controller and a column-layout controller, both parented to
 * this object. The constructor hands them the facade's task manager, layout store and prompt, plus
 * the find and text-input dialogs, forwards user rearrangements of the grid, binds the commands
 * and registers this object as a database participant; the destructor unregisters it. After a
 * load, SwitchToTaskView repoints the layout controller at the grid and refills the box, and
 * before a save StoreLayout runs.
 */
#include "forms/findandlayouts/FindAndLayouts.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>

#include "controllers/framework/CommandSet.h"
#include "controllers/layouts/TMColumnLayoutController.h"
#include "controllers/search/TMSearchResultController.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "forms/findandlayouts/FrmFind.h"
#include "widgets/dialogs/FrmInputText.h"
#include "controllers/layouts/LayoutBoxAction.h"
#include "forms/mainwindow/MainBars.h"
#include "model/core/TMFacade.h"
#include "model/layouts/STColumnList.h"
#include "widgets/datagrid/DataGrid.h"

namespace orlo {

TFindAndLayouts::TFindAndLayouts(const TParts& parts)
    : QObject(parts.Window), parts_(parts), search_(new TTMSearchResultController(this)),
      layouts_(new TTMColumnLayoutController(this)),
      box_(qobject_cast<TLayoutBoxAction*>(parts.Bars->Action(TMainWidget::LayoutBox)))
{
    // One prompt object serves both controllers.
    ITMUserPrompt* prompt = &parts_.Facade->GetServices().Prompt;

    search_->SetTaskManager(&parts_.Facade->GetTaskManager());
    search_->SetTaskView(parts_.TaskView);
    search_->SetResultList(parts_.Results);
    search_->SetPanel(parts_.ResultPanel);
    search_->Prompt = prompt;
    search_->ShowFindDialog = [window = parts_.Window](TFindTaskParam& param) {
        return TFrmFind::Execute(param, window);
    };

    layouts_->SetStore(&parts_.Facade->GetColumnLayouts());
    layouts_->Prompt = prompt;
    layouts_->Kernel = parts_.Facade;
    // Adapts the QString-based dialog to the controller's std::string interface; a cancelled
    // dialog becomes std::nullopt.
    layouts_->AskText = [window = parts_.Window](const std::string& question, const std::string& label,
                                                 const std::string& value) -> std::optional<std::string> {
        const std::optional<QString> text = TFrmInputText::Ask(
            QString::fromStdString(question), QString::fromStdString(label), QString::fromStdString(value), window);
        if (!text)
            return std::nullopt;
        return text->toStdString();
    };
    // Every change of grouping, sorting, column position, size or choice the user makes.
    connect(parts_.Grid, &DataGrid::arrangementChanged, layouts_, [this] {
        // Rearrangements made while no database is open are ignored.
        if (parts_.Facade->IsOpen())
            layouts_->ArrangementChanged();
    });

    BindCommands();
    // Registration comes after all the wiring, so a load or save reported to this object finds
    // both controllers ready.
    parts_.Facade->AddParticipant(this);
}

TFindAndLayouts::~TFindAndLayouts()
{
    parts_.Facade->RemoveParticipant(this);
    // search_ is still alive here, because QObject children are deleted after this body runs, so
    // its task-manager link can be cleared first.
    search_->SetTaskManager(nullptr);
}

void TFindAndLayouts::BindCommands()
{
    TCommandSet& commands = *parts_.Commands;
    const auto open = [this] { return parts_.Facade->IsOpen(); };
    // Like every task command, finding waits for an open database.
    commands.Define(
        TCommand::FindTasks, [this, open] { return open() && search_->CanFind(); }, [this] { search_->FindTasks(); });
    commands.Define(
        TCommand::SaveColumnLayoutAs, [this, open] { return open() && layouts_->CanSaveAs(); },
        [this] { layouts_->PromptSaveLayoutAs(); });
    commands.Define(
        TCommand::DeleteCurrentLayout, [this, open] { return open() && layouts_->CanDelete(); },
        [this] { layouts_->DeleteCurrentLayout(); });
    // The box follows its own command "Layouts": usable while a database is open. Without the
    // box (bars that still show a placeholder) the layouts are neither shown nor changed.
    if (!box_)
        return;
    // QAction::changed fires on any property change, and the box copies only the enabled state;
    // the direct call below covers the state that exists before the first signal.
    QAction* layoutsCommand = commands.Action(TCommand::ColumnLayouts);
    connect(layoutsCommand, &QAction::changed, box_,
            [this, layoutsCommand] { box_->setEnabled(layoutsCommand->isEnabled()); });
    box_->setEnabled(layoutsCommand->isEnabled());
}

void TFindAndLayouts::SwitchToTaskView()
{
    // The current arrangement is stored while the controller still points at its previous view,
    // before SetView moves it to the grid.
    layouts_->StoreCurrentLayout(true);
    layouts_->SetView(parts_.Grid);
    layouts_->SetKind(TSTColumnList::TaskView);
    layouts_->SetLayoutBox(box_);
    layouts_->FillLayoutBox();
    // Cleared last, so filling the box and applying its layout does not count as a user change.
    layouts_->Modified = false;
}

void TFindAndLayouts::StoreLayout()
{
    layouts_->StoreCurrentLayout(false);
}

} // namespace orlo
