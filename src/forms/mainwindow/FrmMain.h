#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

#include "forms/mainwindow/MainWindowLayout.h"
#include "model/core/TMKernel.h"

class QDockWidget;
class QMenu;

namespace orlo {

class TTMFacade;
class TTMApplicationPropManager;
class TTMTaskViewController;
class TTMCategoryTreeController;
class TTMCategoryEditController;
class TCommandSet;
class TMainBars;
class TDockPanelController;
class TTrayController;
class TCategoryPanel;
class TNavigationBar;
class TFindAndLayouts;
class TPrinting;
class DataGrid;
class ITMCategory;

// The files and folders the main window keeps its own state in.
struct TMainWindowFiles {
    TMainWindowLayoutFiles Layout;
    std::string HelpFolder;
    std::string TipsFile;
};

// The main window: the task grid in the middle; the menus, toolbars, navigation bar, context
// menus and tray bound to the command list; the dock panels "Navigation Bar", "Note",
// "Categories Bar", "Filters Bar" and "Search result". Constructing it binds the controllers to
// its views, loads the database (with upgrade) and restores the stored layout; closing it
// stores the layouts, saves the database and the settings.
class TFrmMain : public QMainWindow, public IDatabaseParticipant {
    Q_OBJECT
public:
    TFrmMain(TTMFacade& facade, TTMApplicationPropManager& options, TCommandSet& commands, TMainWindowFiles files,
             QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Saves the database as the window closes, with the retry and the choices a failed save
    // needs then. Edits need no call: each is saved as it completes (the facade's journal).
    std::function<bool()> SaveAtShutdown;
    // Whether the last load succeeded.
    bool IsLoaded() const { return loaded_; }
    void ShowStatus(const QString& text);
    void BringToFront();
    // Row height, note display, strike-out of done tasks and duration format, from the options.
    void ApplyViewOptions();
    void UpdateCaption();

    DataGrid& Grid() const { return *grid_; }
    TTMTaskViewController& TaskView() const { return *taskView_; }
    TCommandSet& Commands() const { return commands_; }
    TMainBars& Bars() const { return *bars_; }
    TTMCategoryTreeController& CategoryTree() const { return *categoryTree_; }
    TTrayController& Tray() const { return *tray_; }
    // Brings the task list forward (the tray's "New Task", the first global hot key).
    void ActivateTaskLevel();
    QDockWidget* Panel(const QString& objectName) const;

    // IDatabaseParticipant: after a load the caption is set again.
    void BeforeSave(TStream&) override;
    void AfterSave(TStream&) override {}
    void AfterLoad(TStream*, bool) override;
    void BeginUpdate() override {}
    void EndUpdate() override {}

signals:
    // The window has shut down (layouts stored, database and settings saved).
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateTaskView();
    void CreateCategoryControllers();
    void CreateMenusAndToolbars();
    void CreatePanels();
    QDockWidget* AddPanel(const QString& name, const QString& caption, QWidget* content, Qt::DockWidgetArea area,
                          bool shown);
    void DefineWindowCommands();
    void CreateTrayAndHelp();
    void RestoreProperties();
    void StoreProperties() const;
    void ShowGridContextMenu(const QPoint& position);
    void ShowGroupRowMenu(int column, const QPoint& global);
    void PasteNewTasks();
    ITMCategory* CategoryForPaste() const;
    void OpenHyperlink(const QString& target);

    TTMFacade& facade_;
    TTMApplicationPropManager& options_;
    TCommandSet& commands_;
    TMainWindowFiles files_;
    TMainWindowLayout layout_;
    DataGrid* grid_;
    TTMTaskViewController* taskView_ = nullptr;
    TTMCategoryTreeController* categoryTree_ = nullptr;
    TTMCategoryEditController* categoryEdit_ = nullptr;
    TMainBars* bars_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    TDockPanelController* panels_ = nullptr;
    TTrayController* tray_ = nullptr;
    TCategoryPanel* categoryPanel_ = nullptr;
    TNavigationBar* navigation_ = nullptr; // a child of the "Panels" menu
    TFindAndLayouts* findAndLayouts_ = nullptr;
    TPrinting* printing_ = nullptr;
    bool clipboardHasText_ = false;
    bool loaded_ = false;
    bool shutDown_ = false;
};

} // namespace orlo
