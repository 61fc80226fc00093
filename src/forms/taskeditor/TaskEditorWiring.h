#pragma once

#include <functional>

#include "forms/taskeditor/FrmTask.h"

class QWidget;

namespace orlo {

class ITMKernel;
class TTMCategoryEditController;
class TTMTaskEditController;
class TTMTaskViewController;

// What the task editor needs of the main window.
struct TTaskEditorSetup {
    QWidget& Window;
    ITMKernel& Kernel;
    TTMTaskViewController& TaskView;
    TTMCategoryEditController* CategoryEdit;
    // The recurrence wizard; none means the program's own (EditRecurrence).
    TFrmTask::TEditRecurrence EditRecurrence;
};

// Makes "Create Task" and "Edit Task" of the task view open the task dialog; the edit
// controller lives as long as the window. Its recurrence defaults file is "Recurrence.dsk" of
// the settings folder.
TTMTaskEditController& InstallTaskEditor(TTaskEditorSetup setup);

} // namespace orlo
