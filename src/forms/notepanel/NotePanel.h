#pragma once

#include <functional>

class QTextEdit;
class QWidget;

namespace orlo {

class ITMKernel;
class TCommandSet;
class TMainBars;
class TTMTaskNoteController;
class TTMTaskViewController;

// What the note panel of the main window is wired to.
struct TNotePanelSetup {
    ITMKernel& Facade;
    TTMTaskViewController& TaskView;
    TCommandSet& Commands;
    TMainBars& Bars;
};

// The note box "eNote" of the "Note" dock panel: tab characters are typed into it, a vertical
// scroll bar is always there.
QTextEdit* CreateNoteBox(QWidget* parent);

// Creates the note controller (a child of the box's parent) and wires it: the note box, the task view
// whose focus it follows, "Apply", the nine formatting commands and the font, character-set,
// colour and size boxes of the "Note" toolbar; the task view's copy and paste step aside while
// the box has the focus, and the task view asks it to offer saving before the model changes.
TTMTaskNoteController& AttachNotePanel(QTextEdit& box, const TNotePanelSetup& setup);

} // namespace orlo
