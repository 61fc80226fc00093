/*
 * The main window joins the facade (the open task database) to a central DataGrid through a task
 * view controller, and builds the category controllers, menus and toolbars, dock panels, window
 * commands, tray and help around one shared command set. The constructor's order matters: the task
 * view exists before the menus and panels that are handed it, panels need the filled bars, and
 * commands are updated only after the database is loaded. The window registers itself as a facade
 * participant, updating its caption after each load. closeEvent stores the layout, properties, the
 * column layout and the options once before emitting Closed.
 */
#include "forms/mainwindow/FrmMain.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include <string_view>

#include "controllers/categories/CategoryCommands.h"
#include "controllers/framework/CommandSet.h"
#include "controllers/categories/TMCategoryEditController.h"
#include "controllers/categories/TMCategoryTreeController.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskview/TaskGridSetup.h"
#include "forms/categories/CategoryPanel.h"
#include "controllers/framework/DockPanelController.h"
#include "forms/categories/FrmCategory.h"
#include "forms/filterbar/FilterBar.h"
#include "forms/filterbar/FilterStatus.h"
#include "forms/findandlayouts/FindAndLayouts.h"
#include "forms/findandlayouts/FrmColumns.h"
#include "widgets/datagrid/GridColumnMenuCtrl.h"
#include "forms/help/HelpCommands.h"
#include "forms/desktop/LookAndFeel.h"
#include "forms/mainwindow/MainBars.h"
#include "forms/mainwindow/NoDatabaseHint.h"
#include "forms/mainwindow/MainWindowTable.h"
#include "forms/mainwindow/NavigationBar.h"
#include "forms/notepanel/NotePanel.h"
#include "forms/printing/Printing.h"
#include "widgets/editors/ChoiceBoxAction.h"
#include "widgets/dialogs/FrmBase.h"
#include "forms/taskeditor/TaskEditorWiring.h"
#include "forms/mainwindow/TaskSubmenus.h"
#include "forms/mainwindow/UndoHistory.h"
#include "forms/desktop/TrayController.h"
#include "forms/desktop/WindowStateCommands.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/core/TMProduct.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"
#include "settings/TMApplicationPropManager.h"
#include "widgets/datagrid/DataGrid.h"
#include "widgets/datagrid/DataGridView.h"
#include "widgets/datagrid/GroupingProxy.h"

namespace orlo {

TFrmMain::TFrmMain(TTMFacade& facade, TTMApplicationPropManager& options, TCommandSet& commands, TMainWindowFiles files,
                   QWidget* parent)
    : QMainWindow(parent), facade_(facade), options_(options), commands_(commands), files_(std::move(files)),
      layout_(*this, files_.Layout), grid_(new DataGrid(this))
{
    setObjectName("FrmMain");
    resize(1100, 700);
    grid_->setObjectName("gridTaskView");
    grid_->view()->setAccessibleName(tr("Tasks list"));
    setCentralWidget(grid_);
    statusBar()->setObjectName("sb");

    // The task view must exist first: the menus' submenus, the note panel, find and printing are
    // all given *taskView_.
    CreateTaskView();
    facade_.AddParticipant(this);
    CreateCategoryControllers();
    CreateMenusAndToolbars();
    CreatePanels();
    DefineWindowCommands();
    CreateTrayAndHelp();
    // The task editor receives categoryEdit_, so it is installed after the category controllers
    // are created.
    InstallTaskEditor({*this, facade_, *taskView_, categoryEdit_, nullptr});

    ApplyViewOptions();
    statusBar()->addPermanentWidget(new TFilterStatus(*grid_, facade_, this));
    // Loading comes after every controller and panel is built; the hint and the refresh that
    // follow reflect what was loaded, and the result is kept in loaded_.
    loaded_ = facade_.Load(true);
    TNoDatabaseHint::Update(*grid_->view()->viewport(), facade_);
    taskView_->Refresh();

    // Command states are updated only now, so their enabled rules see whether a database is open.
    commands_.UpdateAll();
    layout_.Restore();
    // Properties are restored after the layout; they need the category panel and navigation bar
    // created in CreatePanels.
    RestoreProperties();
    // The check mark is taken from the grid, so the action starts in step with the grid's own
    // state.
    commands_.Action(TCommand::AlwaysExpand)->setChecked(grid_->alwaysExpand());
    UpdateCaption();
}

TFrmMain::~TFrmMain()
{
    // The history handler holds a pointer to a child panel of this window; clearing it first keeps
    // the facade from calling into that panel once the window's children are destroyed.
    facade_.SetHistoryHandler({});
    facade_.RemoveParticipant(this);
}

void TFrmMain::CreateTaskView()
{
    // The window creates the task view controller: it lives exactly as long as the grid it
    // drives, and is detached from the facade before the facade goes.
    taskView_ = new TTMTaskViewController(this, facade_);
    BindTaskGrid(*grid_, *taskView_);
    // The task view asks the window for the category to use; it gets null while no database is
    // open.
    taskView_->CurrentCategory = [this] { return CategoryForPaste(); };

    using C = TTMTaskViewController;
    // Each command is paired with the controller's own command number; BindToController makes the
    // command's action run that controller operation.
    const std::pair<TCommand, std::int32_t> bindings[] = {
        {TCommand::NewTask, C::CmdNewTask},
        {TCommand::EditTask, C::CmdEditTask},
        {TCommand::DeleteTask, C::CmdDeleteTasks},
        {TCommand::TaskMoveUp, C::CmdMoveUp},
        {TCommand::TaskMoveDown, C::CmdMoveDown},
        {TCommand::PriorityUp, C::CmdPriorityUp},
        {TCommand::DecreasePriority, C::CmdPriorityDown},
        {TCommand::TaskListClearSorting, C::CmdClearSorting},
        {TCommand::SetDueDateForTasks, C::CmdSetDueDate},
        {TCommand::DuplicateTask, C::ActionDuplicateTask},
        {TCommand::CopyTasks, C::ActionCopyTasks},
        {TCommand::PasteTasks, C::ActionPasteTasks},
    };
    for (const auto& [command, number] : bindings)
        commands_.BindToController(command, *taskView_, number);

    connect(grid_, &DataGrid::hyperlinkClicked, this, [this](int, const QString& target) { OpenHyperlink(target); });
    // Activating a row (double-click or Enter) edits the focused task.
    connect(grid_, &DataGrid::rowActivated, taskView_, [this](int) { taskView_->EditTask(); });
    // A double-click on empty grid space creates a task only when no task has the focus.
    connect(grid_, &DataGrid::emptyAreaDoubleClicked, taskView_, [this] {
        if (!taskView_->GetFocusedTask())
            taskView_->NewTask();
    });
    // A custom menu lets the window choose, per click, between the group-row menu and the task
    // menu.
    grid_->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_->view(), &QWidget::customContextMenuRequested, this, &TFrmMain::ShowGridContextMenu);
}

void TFrmMain::RestoreProperties()
{
    const TMainWindowProperties stored = TMainWindowProperties::Read(files_.Layout.Store);
    // An empty stored state, as on the first run, leaves the category columns at their defaults.
    if (!stored.CategoryColumns.isEmpty())
        categoryPanel_->Tree()->header()->restoreState(stored.CategoryColumns);
    // A stored group outside the bar's range, such as -1, or 5 with three groups, leaves the
    // current group unchanged.
    if (stored.NavigationGroup >= 0 && stored.NavigationGroup < navigation_->count())
        navigation_->setCurrentIndex(stored.NavigationGroup);
    bars_->ShowNotes().setChecked(stored.ShowNotes);
    // The preview is also set directly, because setChecked emits no toggled signal when the check
    // state does not change.
    grid_->setPreviewVisible(stored.ShowNotes);
}

void TFrmMain::StoreProperties() const
{
    TMainWindowProperties properties;
    // Writes the same three values that RestoreProperties reads, to the same store.
    properties.CategoryColumns = categoryPanel_->Tree()->header()->saveState();
    properties.NavigationGroup = navigation_->currentIndex();
    properties.ShowNotes = bars_->ShowNotes().isChecked();
    properties.Write(files_.Layout.Store);
}

void TFrmMain::CreateCategoryControllers()
{
    categoryEdit_ = new TTMCategoryEditController(this);
    InstallCategoryDialog(*categoryEdit_, facade_.GetServices().Prompt);
    categoryTree_ = new TTMCategoryTreeController(this);
    categoryTree_->SetFacade(&facade_);
    categoryTree_->SetCategoryManager(&facade_.GetCategoryManager());
    // The category commands are bound to both the tree controller and the edit controller.
    BindCategoryCommands(commands_, *categoryTree_, *categoryEdit_);
}

void TFrmMain::CreateMenusAndToolbars()
{
    bars_ = new TMainBars(commands_, this);
    for (const TMainPlace& place : MainMenus()) {
        // Each menu's caption is translated and its object name taken from its place.
        QMenu* menu = menuBar()->addMenu(tr(place.Caption));
        menu->setObjectName(place.Name);
        bars_->Fill(*menu, place);
    }
    QMenu* toolbarsMenu = bars_->Submenu(TMainWidget::ToolbarsMenu);
    for (const TMainPlace& place : MainToolbars()) {
        // Three rows: the commands; the layout and filter boxes; the note's formatting, which is
        // as wide as a row by itself.
        if (std::string_view(place.Name) == "ToolbarColumnLayouts" || std::string_view(place.Name) == "ToolbarNote")
            addToolBarBreak();
        // A toolbar break added before this call puts the toolbar at the start of a new row.
        QToolBar* toolbar = addToolBar(tr(place.Caption));
        toolbar->setObjectName(place.Name);
        toolbar->setAccessibleName(tr(place.Caption));
        bars_->Fill(*toolbar, place);
        // The Toolbars menu gets each toolbar's own show/hide action.
        toolbarsMenu->addAction(toolbar->toggleViewAction());
    }
    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName(TaskGridContextMenu().Name);
    // The grid's context menu is built once here and reused by every click that is not on a group
    // row.
    bars_->Fill(*gridMenu_, TaskGridContextMenu());

    AttachChangeCategoryMenu(*bars_->Submenu(TMainWidget::ChangeCategory), facade_, *taskView_);
    AttachChangeStatusMenu(*bars_->Submenu(TMainWidget::ChangeStatus), facade_, *taskView_);
    AttachDueDateMenu(*bars_->Submenu(TMainWidget::DueDateBox), *taskView_);
    new TGridColumnMenuCtrl(*bars_->Submenu(TMainWidget::TaskColumnsMenu), *grid_);
    connect(&bars_->ShowNotes(), &QAction::toggled, grid_, &DataGrid::setPreviewVisible);

    // Every command's shortcut works wherever the focus is inside the window (a QAction's
    // shortcut context is the window by default), also for commands shown in no visible menu.
    addActions(commands_.findChildren<QAction*>());
    // Delete removes the selected tasks unless a text field has the focus.
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        // Going through the action keeps its enabled rule: with nothing deletable the key does
        // nothing.
        QAction* remove = commands_.Action(TCommand::DeleteTask);
        if (remove->isEnabled())
            remove->trigger();
    });
}

QDockWidget* TFrmMain::AddPanel(const QString& name, const QString& caption, QWidget* content, Qt::DockWidgetArea area,
                                bool shown)
{
    auto* panel = new QDockWidget(caption, this);
    // The object name is what Panel finds the dock by.
    panel->setObjectName(name);
    panel->setAccessibleName(caption);
    panel->setWidget(content);
    addDockWidget(area, panel);
    panel->setVisible(shown);
    // Registration lists the panel in the Panels menu; panels_ must exist before the first call.
    panels_->Register(panel);
    return panel;
}

void TFrmMain::CreatePanels()
{
    // Created first, because every AddPanel below registers with it.
    panels_ = new TDockPanelController(*this, *bars_->Submenu(TMainWidget::PanelsMenu));
    navigation_ = new TNavigationBar(*bars_, this);
    AddPanel("dpNavigationBar", tr("Navigation Bar"), navigation_, Qt::LeftDockWidgetArea, true);
    QTextEdit* note = CreateNoteBox(this);
    // The note controller is kept so that printing can be given it.
    TTMTaskNoteController& noteController = AttachNotePanel(*note, {facade_, *taskView_, commands_, *bars_});
    AddPanel("dpNote", tr("Note"), note, Qt::BottomDockWidgetArea, false);
    // Kept in categoryPanel_ for storing and restoring its header columns.
    auto* categories = categoryPanel_ = new TCategoryPanel(this);
    categories->SetController(categoryTree_);
    auto* categoryMenu = new QMenu(this);
    categoryMenu->setObjectName(CategoryTreeContextMenu().Name);
    bars_->Fill(*categoryMenu, CategoryTreeContextMenu());
    categories->SetContextMenu(categoryMenu);
    AddPanel("dpCategories", tr("Categories Bar"), categories, Qt::LeftDockWidgetArea, true);
    QWidget* filters = CreateFilterBar(facade_, commands_, *bars_, this);
    AddPanel("dpFilters", tr("Filters Bar"), filters, Qt::RightDockWidgetArea, false);
    auto* found = new QListWidget(this);
    found->setObjectName("lSearchResult");
    found->setAccessibleName(tr("Search result"));
    QDockWidget* foundPanel = AddPanel("dpSearchResult", tr("Search result"), found, Qt::BottomDockWidgetArea, false);
    // Find and layouts gets the search-result list and its dock so it can fill and show them.
    findAndLayouts_ = new TFindAndLayouts({this, &facade_, &commands_, bars_, grid_, taskView_, found, foundPanel});
    auto* history = new TUndoHistoryPanel(facade_, this);
    AddPanel("dpUndoHistory", tr("Undo History"), history, Qt::RightDockWidgetArea, false);
    // Every change of the facade's history refreshes the undo history panel.
    facade_.SetHistoryHandler([history] { history->Refresh(); });
    // qobject_cast gives null when the style sheets action is not a TChoiceBoxAction.
    printing_ = new TPrinting({this, &facade_, &commands_,
                               qobject_cast<TChoiceBoxAction*>(bars_->Action(TMainWidget::StyleSheetsBox)), grid_,
                               &noteController, note, categories->Tree(), TFrmBase::SettingsFolder()});
}

QDockWidget* TFrmMain::Panel(const QString& objectName) const
{
    // Docks added by AddPanel are direct children of this window; an unknown name gives null.
    return findChild<QDockWidget*>(objectName, Qt::FindDirectChildrenOnly);
}

void TFrmMain::DefineWindowCommands()
{
    // Shared as the open-database rule of the window commands below.
    const auto open = [this] { return facade_.IsOpen(); };
    commands_.IsOpen = open;
    // close() goes through closeEvent, so Exit stores the same state as closing the window.
    commands_.Define(TCommand::Exit, TCommandSet::TUpdate(), [this] { close(); });
    // Expand and collapse are enabled only with a database open and while groups are not kept
    // always expanded.
    const auto groupsRule = [this, open] { return open() && !grid_->alwaysExpand(); };
    commands_.Define(TCommand::ExpandAll, groupsRule, [this] { grid_->expandAll(); });
    commands_.Define(TCommand::CollapseAll, groupsRule, [this] { grid_->collapseAll(); });
    // The action's check state, read after it has toggled, is what the grid is set to.
    commands_.Define(TCommand::AlwaysExpand, std::function<bool()>(open),
                     [this] { grid_->setAlwaysExpand(commands_.Action(TCommand::AlwaysExpand)->isChecked()); });
    commands_.Define(TCommand::Columns, std::function<bool()>(open), [this] {
        TFrmColumns dialog(*grid_, this);
        dialog.exec();
    });
    // Asking the clipboard costs a round trip to its owner: its text is looked at when it
    // changes, not at every idle moment.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto lookAtClipboard = [this, clipboard] {
        const QMimeData* mime = clipboard->mimeData(); // not `data`: QWidget's member (GCC -Wshadow)
        clipboardHasText_ = mime && mime->hasText() && !mime->text().isEmpty();
    };
    connect(clipboard, &QClipboard::dataChanged, this, lookAtClipboard);
    // Called once directly so the flag is right before the clipboard first changes.
    lookAtClipboard();
    commands_.Define(
        TCommand::PasteFromClipboard,
        [this, open] { return open() && taskView_->IsTaskViewActive() && clipboardHasText_; },
        [this] { PasteNewTasks(); });
    BindUndoCommands(commands_, facade_);
}

void TFrmMain::CreateTrayAndHelp()
{
    tray_ = new TTrayController(*this, commands_, options_, files_.Layout.Placement, this);
    // Lets the tray put the focus back on the task grid.
    tray_->ActivateTaskLevel = [this] { ActivateTaskLevel(); };
    DefineWindowStateCommands(commands_, *tray_, options_);
    DefineLookAndFeelCommands(commands_, options_);
    // One setup serves both the Help commands and the tips offered at first activation; the empty
    // opener means the desktop's.
    const THelpSetup help{QString::fromStdString(files_.HelpFolder),
                          QString::fromStdString(files_.TipsFile),
                          &options_,
                          &facade_.GetServices().Prompt,
                          {}};
    DefineHelpCommands(commands_, this, help);
    ShowTipsAtFirstActivation(*this, help);
}

void TFrmMain::ActivateTaskLevel()
{
    grid_->view()->setFocus();
}

void TFrmMain::PasteNewTasks()
{
    ITMCategory* category = CategoryForPaste();
    // Without a chosen category a message is shown and nothing is pasted.
    if (category == nullptr) {
        facade_.GetServices().Prompt.Information("In the beginning you necessary to choose category for insertion.");
        return;
    }
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // The whole clipboard text goes to the task manager with the category's identifier.
    facade_.GetTaskManager().CreateTasksFromText(category->GetIDString(), text.toStdString());
}

void TFrmMain::ShowGridContextMenu(const QPoint& position)
{
    // The position is in viewport coordinates, which both the mapping and indexAt expect.
    const QPoint global = grid_->view()->viewport()->mapToGlobal(position);
    const QModelIndex index = grid_->view()->indexAt(position);
    // A click on a group row opens its menu for the row's grouped column; anywhere else opens the
    // task menu.
    if (index.isValid() && grid_->proxy()->isGroupRow(index)) {
        ShowGroupRowMenu(grid_->proxy()->groupColumn(index), global);
        return;
    }
    gridMenu_->popup(global);
}

void TFrmMain::ShowGroupRowMenu(int column, const QPoint& global)
{
    // A group row's own operations: its grouping, and the groups' expansion.
    auto* menu = new QMenu(this);
    menu->setObjectName("GroupRowMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(commands_.Action(TCommand::ExpandAll));
    menu->addAction(commands_.Action(TCommand::CollapseAll));
    menu->addSeparator();
    QAction* ungroup = menu->addAction(tr("Remove from grouping"));
    connect(ungroup, &QAction::triggered, grid_, [this, column] { grid_->ungroup(column); });
    QAction* groupBox = menu->addAction(tr("Group By Box"));
    groupBox->setCheckable(true);
    groupBox->setChecked(grid_->isGroupByBoxVisible());
    connect(groupBox, &QAction::toggled, grid_, &DataGrid::setGroupByBoxVisible);
    menu->popup(global);
}

void TFrmMain::ApplyViewOptions()
{
    TTaskGridViewOptions view;
    view.RowHeight = options_.GetGridRowHeight();
    view.Cells.CrossOutDone = options_.GetCrossOutDone();
    view.Cells.NoteAsPlainText = options_.GetNoteAsPlainText();
    const std::int32_t round = options_.GetRoundEA();
    // Values outside the range dfDaysHoursMinutes to dfDaysHours become 0 before the narrowing
    // cast; a stored 99 gives 0.
    view.Cells.RoundEA = static_cast<std::uint8_t>(round >= dfDaysHoursMinutes && round <= dfDaysHours ? round : 0);
    ApplyTaskGridViewOptions(*grid_, *taskView_, view);
}

void TFrmMain::UpdateCaption()
{
    // A database the user may not write says so where it is seen first.
    setWindowTitle(facade_.IsReadOnly() ? QString(ProductName) + tr(" (read-only)") : QString(ProductName));
}

ITMCategory* TFrmMain::CategoryForPaste() const
{
    // The category chosen in the category panel; none while the panel has none.
    return facade_.IsOpen() ? categoryTree_->GetSelectedCategory() : nullptr;
}

void TFrmMain::OpenHyperlink(const QString& target)
{
    if (target.isEmpty())
        return;
    // The shell reports its own failures; nothing is shown here.
    if (QFileInfo::exists(target))
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    else
        QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

void TFrmMain::BeforeSave(TStream&)
{
    // The column layout is stored by the layouts' own participant (FindAndLayouts).
}

void TFrmMain::AfterLoad(TStream*, bool)
{
    // The read-only state can change with each load, so the caption is redone.
    UpdateCaption();
}

void TFrmMain::ShowStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

void TFrmMain::BringToFront()
{
    // Also out of the tray, or back from minimised.
    tray_->Restore();
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // A second close event skips the storing, so the state is saved once.
    if (!shutDown_) {
        shutDown_ = true;
        layout_.Save();
        StoreProperties();
        // The column layout is stored only while a database is open.
        if (facade_.IsOpen())
            findAndLayouts_->StoreLayout();
        // SaveAtShutdown is optional and is called only when set.
        if (SaveAtShutdown)
            SaveAtShutdown();
        options_.SaveSettings();
    }
    // The close is always accepted, and Closed is emitted for every close event.
    event->accept();
    emit Closed();
}

} // namespace orlo
