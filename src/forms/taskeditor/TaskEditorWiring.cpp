/*
 * Connects the task view's new and edit callbacks to a task edit controller, and gives that
 * controller a dialog-showing function and a note-save hook. The controller lives inside a QObject
 * child of the main window and is destroyed with it. The returned reference and the lambdas stored
 * in the task view stay valid only that long.
 */
#include "forms/taskeditor/TaskEditorWiring.h"

#include <QApplication>
#include <QDir>
#include <QObject>

#include <memory>

#include "controllers/taskedit/TMTaskEditController.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "controllers/taskedit/TaskDataObject.h"
#include "forms/recurrence/FrmRecurrenceRuleEdit.h"
#include "model/core/TMKernel.h"
#include "widgets/dialogs/FrmBase.h"

namespace orlo {
namespace {

// Keeps the edit controller alive as a child of the window.
class TTaskEditorHolder : public QObject {
public:
    TTaskEditorHolder(QObject* parent, ITMKernel& kernel, const std::string& defaultsFile)
        : QObject(parent), Controller(kernel, defaultsFile)
    {}
    TTMTaskEditController Controller;
};

} // namespace

TTMTaskEditController& InstallTaskEditor(TTaskEditorSetup setup)
{
    const QString folder = TFrmBase::SettingsFolder();
    // With no settings folder, the defaults file name is empty.
    const std::string defaultsFile =
        folder.isEmpty() ? std::string() : QDir(folder).filePath(QStringLiteral("Recurrence.dsk")).toStdString();
    auto* holder = new TTaskEditorHolder(&setup.Window, setup.Kernel, defaultsFile);
    TTMTaskEditController& controller = holder->Controller;
    TTMTaskViewController& taskView = setup.TaskView;
    QWidget* window = &setup.Window;
    ITMKernel* kernel = &setup.Kernel;
    TTMCategoryEditController* categoryEdit = setup.CategoryEdit;
    TFrmTask::TEditRecurrence editRecurrence = setup.EditRecurrence;
    // When no wizard is supplied, EditRecurrence is called with the kernel's clock and locale.
    if (!editRecurrence)
        editRecurrence = [kernel](ITMRecurrenceRuleList& rules, std::uint8_t& kind) {
            const TTMServices& services = kernel->GetServices();
            return EditRecurrence(rules, kind, services.Clock, services.Locale);
        };
    controller.ShowDialog = [window, kernel, categoryEdit, editRecurrence](TTaskDataObject& data,
                                                                           TTMTaskEditController::TDialogMode mode) {
        // The dialog is parented to the active window, such as another open dialog, and falls back
        // to the main window when none is active.
        QWidget* parent = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : window;
        const auto formMode =
            mode == TTMTaskEditController::TDialogMode::New ? TFrmBaseEdit::TMode::New : TFrmBaseEdit::TMode::Edit;
        return TFrmTask::Execute(parent, formMode, data, *kernel, categoryEdit, editRecurrence);
    };
    // Forwards to the task view's hook only when one is set at the time of the call.
    controller.OfferNoteSave = [&taskView] {
        if (taskView.OfferNoteSave)
            taskView.OfferNoteSave();
    };
    // These lambdas hold the controller by reference, which stays valid while the holder's parent
    // window exists.
    taskView.OnNewTask = [&controller] { controller.NewTask(); };
    taskView.OnEditTask = [&controller](ITMTask* task) { controller.EditTask(task); };
    return controller;
}

} // namespace orlo
