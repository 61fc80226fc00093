#pragma once

#include <QObject>

#include "model/core/TMKernel.h"

class QDockWidget;
class QListWidget;
class QWidget;

namespace orlo {

class TCommandSet;
class TLayoutBoxAction;
class TMainBars;
class TTMColumnLayoutController;
class TTMFacade;
class TTMSearchResultController;
class TTMTaskViewController;
class DataGrid;

// The main window's finding of tasks and its named column layouts: makes the search and layout
// controllers, binds "Find Task(s)", "Save Current Column Layout...", "Delete Column Layout" and
// the "Layouts" box, drives the "Search result" list, and keeps the grid's arrangement in the
// current layout: applied after every load, marked modified when the user rearranges the grid,
// stored silently before every save.
class TFindAndLayouts : public QObject, public IDatabaseParticipant {
    Q_OBJECT
public:
    struct TParts {
        QWidget* Window;
        TTMFacade* Facade;
        TCommandSet* Commands;
        TMainBars* Bars;
        DataGrid* Grid;
        TTMTaskViewController* TaskView;
        QListWidget* Results;
        QDockWidget* ResultPanel;
    };

    explicit TFindAndLayouts(const TParts& parts);
    ~TFindAndLayouts() override;

    TTMSearchResultController& Search() const { return *search_; }
    TTMColumnLayoutController& Layouts() const { return *layouts_; }
    // Null while the bars show no layout box of this kind.
    TLayoutBoxAction* LayoutBox() const { return box_; }

    // The window's switch to the task view: a changed arrangement is offered for saving, then
    // the box is filled for the task view and its current layout applied.
    void SwitchToTaskView();
    // Stores a changed arrangement into the current layout without a question (before the
    // last save at exit).
    void StoreLayout();

    // IDatabaseParticipant.
    void BeforeSave(TStream&) override { StoreLayout(); }
    void AfterSave(TStream&) override {}
    void AfterLoad(TStream*, bool) override { SwitchToTaskView(); }
    void BeginUpdate() override {}
    void EndUpdate() override {}

private:
    void BindCommands();

    TParts parts_;
    TTMSearchResultController* search_;
    TTMColumnLayoutController* layouts_;
    TLayoutBoxAction* box_;
};

} // namespace orlo
