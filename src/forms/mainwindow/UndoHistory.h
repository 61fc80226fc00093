#pragma once

#include <QListWidget>

namespace orlo {

class TTMFacade;
class TCommandSet;

// The window's undo and redo: the two commands, named after the edit they would undo or redo,
// and the "Undo History" panel, which lists the edits of this run and goes back (or forward) to
// the one clicked.
class TUndoHistoryPanel : public QListWidget {
    Q_OBJECT
public:
    TUndoHistoryPanel(TTMFacade& facade, QWidget* parent = nullptr);
    // Shows the history as it is now.
    void Refresh();

private:
    TTMFacade& facade_;
    bool filling_ = false;
};

void BindUndoCommands(TCommandSet& commands, TTMFacade& facade);

} // namespace orlo
