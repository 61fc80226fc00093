/*
 * Builds the main window around the task grid and handles the window's part of startup and
 * shutdown. The constructor creates the grid, the task view controller, the grid binding and the
 * Tasks menu, and connects grid signals to controller actions. It then applies the view options,
 * loads the database, restores the column layout and refreshes the view, in that order. Closing
 * the window stores the layout and saves the database and the settings once.
 */
#include "forms/FrmMain.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStatusBar>
#include <QUrl>

#include "controllers/TMTaskViewController.h"
#include "controllers/TaskGridSetup.h"
#include "forms/TaskGridLayoutStore.h"
#include "forms/TaskMenu.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/core/TMProduct.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/TMTaskTypes.h"
#include "settings/TMApplicationPropManager.h"
#include "widgets/TaskGrid.h"

namespace orlo {

TFrmMain::TFrmMain(TTMFacade& facade, TTMApplicationPropManager& options, QWidget* parent)
    : QMainWindow(parent), facade_(facade), options_(options), grid_(new TaskGrid(this))
{
    setObjectName("FrmMain");
    setWindowTitle(ProductName);
    resize(1100, 700);
    grid_->setObjectName("gridTaskView");
    setCentralWidget(grid_);
    statusBar();

    // The window creates the task view controller: it lives exactly as long as the grid it
    // drives, and is detached from the facade before the facade goes.
    taskView_ = new TTMTaskViewController(this, facade_);
    BindTaskGrid(*grid_, *taskView_);
    // Pasted tasks go to the category that this window picks.
    taskView_->CurrentCategory = [this] { return CategoryForPaste(); };
    CreateTaskMenu(*this, *taskView_);

    connect(taskView_, &TTMTaskViewController::DoneEdited, this, &TFrmMain::SaveNow);
    connect(grid_, &TaskGrid::hyperlinkClicked, this, [this](int, const QString& target) { OpenHyperlink(target); });
    connect(grid_, &TaskGrid::rowActivated, taskView_, [this](int) { taskView_->EditTask(); });
    connect(grid_, &TaskGrid::emptyAreaDoubleClicked, taskView_, [this] {
        // A double-click on empty grid space creates a task only when no task is focused.
        if (!taskView_->GetFocusedTask())
            taskView_->NewTask();
    });

    // View options are applied before loading; the stored column layout lives in the loaded
    // database, so restoring it comes after the load.
    ApplyViewOptions();
    loaded_ = facade_.Load(true);
    RestoreTaskGridLayout(*grid_, facade_.GetColumnLayouts());
    taskView_->Refresh();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::ApplyViewOptions()
{
    TTaskGridViewOptions view;
    view.RowHeight = options_.GetGridRowHeight();
    view.Cells.CrossOutDone = options_.GetCrossOutDone();
    view.Cells.NoteAsPlainText = options_.GetNoteAsPlainText();
    const std::int32_t round = options_.GetRoundEA();
    // Values outside the range from dfDaysHoursMinutes to dfDaysHours fall back to format 0.
    view.Cells.RoundEA = static_cast<std::uint8_t>(round >= dfDaysHoursMinutes && round <= dfDaysHours ? round : 0);
    ApplyTaskGridViewOptions(*grid_, *taskView_, view);
}

ITMCategory* TFrmMain::CategoryForPaste() const
{
    // Until the category tree panel exists: the focused task's category, else the first one.
    if (const ITMTask* task = taskView_->GetFocusedTask(); task && task->GetCategory())
        return task->GetCategory();
    // When no database is open there is no category.
    return facade_.IsOpen() ? facade_.GetCategoryManager().GetRoot()->GetChild(0) : nullptr;
}

void TFrmMain::OpenHyperlink(const QString& target)
{
    // An empty target opens nothing. An existing local path opens as a file; anything else is read
    // as user-typed URL input, so a bare host name becomes an http address.
    if (target.isEmpty())
        return;
    // The shell reports its own failures; nothing is shown here.
    if (QFileInfo::exists(target))
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    else
        QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

void TFrmMain::SaveNow()
{
    // Without a SaveDatabase handler nothing is saved.
    if (SaveDatabase)
        SaveDatabase();
}

void TFrmMain::ShowStatus(const QString& text)
{
    statusBar()->showMessage(text);
}

void TFrmMain::BringToFront()
{
    // A minimized window is restored first; raise and activateWindow then bring it to the top with
    // the focus.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    if (!shutDown_) {
        // The flag keeps a repeated close event from storing and saving twice; the event is
        // accepted either way.
        shutDown_ = true;
        if (facade_.IsOpen())
            StoreTaskGridLayout(*grid_, facade_.GetColumnLayouts());
        SaveNow();
        options_.SaveSettings();
    }
    event->accept();
}

} // namespace orlo
