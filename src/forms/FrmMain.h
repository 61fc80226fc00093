#pragma once

#include <QMainWindow>

#include <functional>

namespace orlo {

class TTMFacade;
class TTMApplicationPropManager;
class TTMTaskViewController;
class TaskGrid;
class ITMCategory;

// The main window: the task grid and the status bar, the "Tasks" menu, the task view
// controller bound to the grid. Constructing it binds the views to the model, loads the
// database (with upgrade) and restores the grid's column layout; closing it stores the
// layout, saves the database and the settings. Menus, toolbars, panels and the tray of later
// issues are added around the grid host.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    TFrmMain(TTMFacade& facade, TTMApplicationPropManager& options, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // Saves the database; set by the data module so that failures are reported in one place.
    std::function<bool()> SaveDatabase;
    // Whether the last load succeeded.
    bool IsLoaded() const { return loaded_; }
    void ShowStatus(const QString& text);
    void BringToFront();
    // Row height, note display, strike-out of done tasks and duration format, from the options.
    void ApplyViewOptions();

    TaskGrid& Grid() const { return *grid_; }
    TTMTaskViewController& TaskView() const { return *taskView_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OpenHyperlink(const QString& target);
    ITMCategory* CategoryForPaste() const;
    void SaveNow();

    TTMFacade& facade_;
    TTMApplicationPropManager& options_;
    TaskGrid* grid_;
    TTMTaskViewController* taskView_;
    bool loaded_ = false;
    bool shutDown_ = false;
};

} // namespace orlo
