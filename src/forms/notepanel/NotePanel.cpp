/*
 * Wires the note dock's text box to a new task note controller and gives that controller the
 * program's note commands and the Note toolbar's boxes. Each command that is handed over is
 * redefined with empty update and run functions, which leaves its state to the controller. The
 * task view also gets two callbacks, guarded by a QPointer, that ask the controller about editor
 * focus and about saving.
 */
#include "forms/notepanel/NotePanel.h"

#include <QAction>
#include <QPointer>
#include <QTextEdit>
#include <QWidgetAction>

#include "controllers/framework/CommandSet.h"
#include "controllers/notes/RichEditController.h"
#include "controllers/notes/TMTaskNoteController.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "forms/mainwindow/MainBars.h"
#include "forms/mainwindow/MainWindowTable.h"
#include "model/core/TMKernel.h"
#include "widgets/editors/ColorComboBox.h"

namespace orlo {
namespace {

// The formatting commands of the command list, in the order of TRichEditCommand.
constexpr TCommand FormatCommands[] = {
    TCommand::Bold,       TCommand::Italic,  TCommand::Underline,  TCommand::AlignLeft,    TCommand::AlignCenter,
    TCommand::AlignRight, TCommand::Bullets, TCommand::FontSizeUp, TCommand::FontSizeDown,
};
// Keeps the table the same length as the enum, because AttachNotePanel casts each table index to a
// TRichEditCommand.
static_assert(std::size(FormatCommands) == static_cast<std::size_t>(TRichEditCommand::Count));

// Looks up the toolbar entry's action. The result is null when the entry is not a widget action or
// its widget is not a TBox, so the controller gets null instead of a wrong cast.
template <typename TBox>
TBox* ToolbarBox(TMainBars& bars, TMainWidget widget)
{
    auto* action = qobject_cast<QWidgetAction*>(bars.Action(widget));
    return action ? qobject_cast<TBox*>(action->defaultWidget()) : nullptr;
}

// The command list leaves the command's state to the controller that took it over.
void HandOver(TCommandSet& commands, TCommand command)
{
    // An empty update function and an empty std::function in place of the run handler.
    commands.Define(
        command, [](QAction&) {}, std::function<void()>());
}

} // namespace

QTextEdit* CreateNoteBox(QWidget* parent)
{
    auto* box = new QTextEdit(parent);
    box->setObjectName("eNote");
    box->setAccessibleName(QObject::tr("Note"));
    // With this off, Tab types a tab character instead of moving the focus.
    box->setTabChangesFocus(false);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

TTMTaskNoteController& AttachNotePanel(QTextEdit& box, const TNotePanelSetup& setup)
{
    // A sibling of the box where it has a parent: it outlives the box's own destruction.
    QObject* owner = box.parent() ? box.parent() : &box;
    auto* note = new TTMTaskNoteController(owner);
    note->setObjectName("NoteController");
    note->SetTaskManager(&setup.Facade.GetTaskManager());
    note->SetNoteEditor(&box);
    note->SetTaskView(&setup.TaskView);
    // Each command is emptied before its action goes to the controller, so the action answers only
    // to the controller.
    HandOver(setup.Commands, TCommand::PostDataToTask);
    note->SetApplyAction(setup.Commands.Action(TCommand::PostDataToTask));

    TRichEditController& format = note->GetRichEditController();
    for (std::size_t i = 0; i < std::size(FormatCommands); ++i) {
        HandOver(setup.Commands, FormatCommands[i]);
        // Table index i stands for TRichEditCommand i, which is why the table must follow the
        // enum's order.
        format.SetAction(static_cast<TRichEditCommand>(i), setup.Commands.Action(FormatCommands[i]));
    }
    format.SetFontNameCombo(ToolbarBox<QComboBox>(setup.Bars, TMainWidget::NoteFontBox));
    format.SetColorCombo(ToolbarBox<TColorComboBox>(setup.Bars, TMainWidget::NoteColorBox));
    format.SetFontSizeCombo(ToolbarBox<QComboBox>(setup.Bars, TMainWidget::NoteSizeBox));
    format.SetCharSetCombo(ToolbarBox<QComboBox>(setup.Bars, TMainWidget::NoteCharsetBox));
    // Called once every action and box is set, so the first update sees all of them.
    format.UpdateActions();

    // The QPointer becomes null once the controller is destroyed. After that the focus callback
    // answers false and the save callback does nothing, instead of touching a freed object.
    const QPointer<TTMTaskNoteController> guarded(note);
    setup.TaskView.NoteEditorHasFocus = [guarded] { return guarded && guarded->NoteEditorHasFocus(); };
    setup.TaskView.OfferNoteSave = [guarded] {
        if (guarded)
            guarded->OfferSaveNote();
    };
    return *note;
}

} // namespace orlo
