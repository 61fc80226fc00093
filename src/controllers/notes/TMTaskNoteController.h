#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

#include "controllers/taskview/ITaskFocusListener.h"
#include "model/core/TMKernel.h"
#include "model/tasks/TMLines.h"
#include "model/tasks/ITaskEventListener.h"

class QAction;
class QTextEdit;

namespace orlo {

class ITMTask;
class ITMTaskManager;
class TActionPropertiesHelper;
class TRichEditController;
class TTMTaskViewController;

// The note box of the main window: shows the rich note of the task the task grid focuses,
// lets the user edit it in place, writes it back on "Apply" or after asking when the focus
// moves away, and notices when the task changes or goes. Only edits made while the box has
// the input focus count as modifications, so loading a note never asks to save it.
class TTMTaskNoteController : public QObject,
                              public IDatabaseParticipant,
                              public ITaskEventListener,
                              public ITaskFocusListener {
    Q_OBJECT
public:
    explicit TTMTaskNoteController(QObject* owner = nullptr);
    ~TTMTaskNoteController() override;

    // Formats the note box; its rich-text box is the note box.
    TRichEditController& GetRichEditController() const { return *richEdit_; }

    void SetNoteEditor(QTextEdit* box);
    QTextEdit* GetNoteEditor() const;
    // Listens to the manager's task events and takes part in its facade's loads (and uses the
    // facade's update bracket and prompt).
    void SetTaskManager(ITMTaskManager* manager);
    // Follows the view's focused task (as its focus listener) and moves the view's focus.
    void SetTaskView(TTMTaskViewController* view);
    // "Apply": writes the note back; enabled while a modified note of a task is shown.
    void SetApplyAction(QAction* action);

    // Run after a note was written back (the window saves the database then).
    std::function<void()> AfterApply;

    ITMTask* GetTask() const { return task_; }
    bool IsModified() const { return modified_; }
    // Whether the note box has the input focus (copy and paste then belong to it).
    bool NoteEditorHasFocus() const;

    // Asks whether to write back a modified note; drops the modification otherwise.
    void OfferSaveNote();
    void ApplyNote();
    void LoadNote();
    void SetModified(bool value);
    void MarkModified();
    bool CanApply() const;

    // ITaskFocusListener.
    void FocusedTaskChanged(ITMTask* task) override;

    // IDatabaseParticipant.
    void BeforeSave(TStream&) override {}
    void AfterSave(TStream&) override {}
    void AfterLoad(TStream* stream, bool currentVersion) override;
    void BeginUpdate() override {}
    void EndUpdate() override {}

    // ITaskEventListener.
    void TaskAdded(ITMTask*, int) override {}
    void TaskDeleted(int) override {}
    void TaskDeleting(ITMTask* task, int index) override;
    void TaskChanged(ITMTask* task) override;
    void TasksMoved(int, int) override {}
    void TasksCleared() override;

private:
    bool IsReadOnly() const;
    // The box's notes, plain and rich; nothing when there is nothing to write.
    struct TNoteText {
        TTMLines Plain;
        TTMLines Rtf;
    };
    std::optional<TNoteText> ReadEditor();
    // Puts the notes into the task as one edit, announced to the views.
    void WriteNote(ITMTask* task, const TNoteText& text);

    TRichEditController* richEdit_; // child object
    TActionPropertiesHelper* actions_; // child object
    ITMTask* task_ = nullptr;
    bool modified_ = false;
    bool focusMoving_ = false;
    ITMTaskManager* taskManager_ = nullptr;
    QPointer<TTMTaskViewController> taskView_;
    QMetaObject::Connection editChanged_;
};

} // namespace orlo
