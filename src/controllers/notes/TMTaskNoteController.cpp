#include "controllers/notes/TMTaskNoteController.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

#include "controllers/framework/ActionPropertiesHelper.h"
#include "controllers/notes/RichEditController.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "model/core/TMServices.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "richtext/NotePlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace orlo {
namespace {

constexpr std::int32_t ApplySlot = 1;

QString JoinLines(const TTMLines& lines)
{
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += QString::fromStdString(lines[i]);
    }
    return text;
}

TTMLines SplitLines(const QString& text)
{
    TTMLines lines;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.push_back(line.toString().toStdString());
    }
    if (text.isEmpty())
        lines.clear();
    return lines;
}

TTMLines ToLines(const QStringList& list)
{
    TTMLines lines;
    lines.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& line : list)
        lines.push_back(line.toStdString());
    return lines;
}

} // namespace

TTMTaskNoteController::TTMTaskNoteController(QObject* owner)
    : QObject(owner), richEdit_(new TRichEditController(this)), actions_(new TActionPropertiesHelper(this))
{
    actions_->RegisterAction(
        ApplySlot, [this](QAction* action) { action->setEnabled(CanApply()); }, [this](QAction*) { ApplyNote(); });
    // A change of format through the toolbar is the user's edit, wherever the focus went.
    connect(richEdit_, &TRichEditController::Formatted, this, [this] {
        if (GetNoteEditor() && task_)
            modified_ = true;
    });
}

TTMTaskNoteController::~TTMTaskNoteController()
{
    if (taskView_)
        taskView_->RemoveFocusListener(this);
    SetTaskManager(nullptr);
}

QTextEdit* TTMTaskNoteController::GetNoteEditor() const
{
    return richEdit_->GetRichEdit();
}

void TTMTaskNoteController::SetNoteEditor(QTextEdit* box)
{
    disconnect(editChanged_);
    richEdit_->SetRichEdit(box);
    if (!box)
        return;
    {
        const QSignalBlocker quiet(box);
        box->clear();
    }
    box->setEnabled(false);
    editChanged_ = connect(box, &QTextEdit::textChanged, this, &TTMTaskNoteController::MarkModified);
    SetModified(false);
}

void TTMTaskNoteController::SetTaskManager(ITMTaskManager* manager)
{
    if (manager == taskManager_)
        return;
    if (taskManager_) {
        taskManager_->RemoveListener(this);
        taskManager_->GetKernel().RemoveParticipant(this);
    }
    taskManager_ = manager;
    if (manager) {
        manager->AddListener(this);
        // A database loaded again shows no note until a task is focused.
        manager->GetKernel().AddParticipant(this);
    }
}

void TTMTaskNoteController::SetTaskView(TTMTaskViewController* view)
{
    if (view == taskView_)
        return;
    if (taskView_)
        taskView_->RemoveFocusListener(this);
    taskView_ = view;
    if (view)
        view->AddFocusListener(this);
}

void TTMTaskNoteController::SetApplyAction(QAction* action)
{
    actions_->SetAction(ApplySlot, action);
    if (action)
        action->setEnabled(CanApply());
}

bool TTMTaskNoteController::CanApply() const
{
    return GetNoteEditor() && task_ && modified_ && !IsReadOnly();
}

bool TTMTaskNoteController::IsReadOnly() const
{
    return taskManager_ && taskManager_->GetKernel().IsReadOnly();
}

bool TTMTaskNoteController::NoteEditorHasFocus() const
{
    const QTextEdit* box = GetNoteEditor();
    return box && box->hasFocus();
}

void TTMTaskNoteController::SetModified(bool value)
{
    QTextEdit* box = GetNoteEditor();
    if (!box)
        return;
    // What the program puts into the box is no modification; only the user's typing is, and
    // the user types only into a box that has the focus.
    modified_ = value && box->hasFocus();
}

void TTMTaskNoteController::MarkModified()
{
    SetModified(true);
}

void TTMTaskNoteController::LoadNote()
{
    QTextEdit* box = GetNoteEditor();
    if (!box)
        return;
    bool readable = true;
    {
        // Filling the box is no edit: its change signals stay quiet meanwhile.
        const QSignalBlocker quiet(box);
        if (task_) {
            const QTextCursor before = box->textCursor();
            const int anchor = before.anchor();
            const int position = before.position();
            // Read into a document of its own and hand that to the box: a document shown in
            // a box is laid out again at every insertion, which makes a long note take
            // seconds instead of a moment. The box deletes its previous document.
            auto* document = new QTextDocument(box);
            document->setDefaultFont(box->document()->defaultFont());
            const TTMLines& rich = task_->GetNoteRTF();
            if (!rich.empty())
                readable = ReadRtf(JoinLines(rich), *document).ok;
            // A note stored only as plain text (older files, other tools) shows as such, so
            // that applying it cannot empty the plain note; so does one that cannot be read.
            if (rich.empty() || !readable)
                document->setPlainText(JoinLines(task_->GetNote()));
            document->clearUndoRedoStacks();
            document->setModified(false);
            box->setDocument(document);
            const int end = document->characterCount() - 1;
            QTextCursor after(document);
            after.setPosition(std::clamp(anchor, 0, end));
            after.setPosition(std::clamp(position, 0, end), QTextCursor::KeepAnchor);
            box->setTextCursor(after);
        } else {
            box->clear();
        }
    }
    // A rich note this program cannot read is shown as its plain text and left alone, so that
    // writing it back cannot lose what the plain text does not carry.
    box->setReadOnly(IsReadOnly() || !readable);
    box->setToolTip(
        readable ? QString()
                 : tr("This note cannot be read as rich text; it is shown as plain text and cannot be edited here."));
    SetModified(false);
    box->setEnabled(task_ != nullptr);
    TRichEditController& format = *richEdit_;
    format.SyncFontName();
    format.SyncColor();
    format.SyncFontSize();
    format.SyncCharset();
    format.UpdateActions();
}

void TTMTaskNoteController::FocusedTaskChanged(ITMTask* task)
{
    if (task == task_)
        return;
    {
        // The grid is in the middle of moving its focus: a note written back now is announced
        // once the grid is done (see OfferSaveNote).
        const QScopedValueRollback<bool> moving(focusMoving_, true);
        OfferSaveNote();
    }
    task_ = task;
    if (GetNoteEditor()) {
        LoadNote();
        if (task_ && taskView_ && taskView_->GetFocusedTask() != task_)
            taskView_->SetFocusedTask(task_);
    }
    SetModified(false);
}

void TTMTaskNoteController::OfferSaveNote()
{
    // While the database is read again every task goes: writing the note would be lost too.
    const bool loading = taskManager_ && taskManager_->GetKernel().IsBusy();
    if (task_ && GetNoteEditor() && modified_ && taskManager_ && !loading) {
        // Cleared first: the question may let events in that ask again.
        modified_ = false;
        if (taskManager_->GetKernel().GetServices().Prompt.Question(
                "'Note' have been modified. Do you want to save changing?")) {
            if (focusMoving_) {
                // The views rebuild at the end of an edit; the grid that is moving its focus
                // must not be rebuilt under it, so the note, taken from the editor now, is
                // written right after.
                std::optional<TNoteText> text = ReadEditor();
                const std::string id = task_->GetIDString();
                QMetaObject::invokeMethod(
                    this,
                    [this, id, text] {
                        // The grid follows a changed task; the user had moved on, and stays.
                        ITMTask* shown = task_;
                        ITMTask* task = taskManager_ ? taskManager_->FindByID(id) : nullptr;
                        if (task && text)
                            WriteNote(task, *text);
                        if (AfterApply)
                            AfterApply();
                        if (shown && taskView_ && taskView_->GetFocusedTask() != shown)
                            taskView_->SetFocusedTask(shown);
                    },
                    Qt::QueuedConnection);
            } else {
                ApplyNote();
            }
        }
    }
    SetModified(false);
}

std::optional<TTMTaskNoteController::TNoteText> TTMTaskNoteController::ReadEditor()
{
    QTextEdit* box = GetNoteEditor();
    if (!task_ || !box || IsReadOnly())
        return std::nullopt;
    const QTextDocument& document = *box->document();
    modified_ = false; // before anything is announced, so that no bracket asks again
    return TNoteText{ToLines(NotePlainLines(document)), SplitLines(WriteRtf(document))};
}

void TTMTaskNoteController::WriteNote(ITMTask* task, const TNoteText& text)
{
    // One edit of the window's history: the editor's own typing history stays in the editor.
    TTMEditScope edit(task->GetTaskManager()->GetKernel(), "Edit the note of '" + task->GetName() + "'");
    task->SetNote(text.Plain);
    task->SetNoteRTF(text.Rtf);
    task->GetTaskManager()->NotifyChanged(task);
}

void TTMTaskNoteController::ApplyNote()
{
    if (std::optional<TNoteText> text = ReadEditor()) {
        WriteNote(task_, *text);
        if (AfterApply)
            AfterApply();
    }
}

void TTMTaskNoteController::AfterLoad(TStream*, bool)
{
    FocusedTaskChanged(nullptr);
}

void TTMTaskNoteController::TaskDeleting(ITMTask* task, int)
{
    if (task == task_)
        FocusedTaskChanged(nullptr);
}

void TTMTaskNoteController::TaskChanged(ITMTask* task)
{
    if (task == task_)
        LoadNote();
}

void TTMTaskNoteController::TasksCleared()
{
    SetModified(false);
    FocusedTaskChanged(nullptr);
}

} // namespace orlo
