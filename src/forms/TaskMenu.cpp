/*
 * Builds a main window's Tasks menu from the task view controller's commands. AddCommand creates
 * each action, gives it its shortcut and registers it with the controller under a command number.
 * The due-date command also opens a calendar dialog through AskDueDate and applies the chosen date
 * to the selected tasks.
 */
#include "forms/TaskMenu.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "controllers/TMTaskViewController.h"
#include "model/core/TMDateTime.h"

namespace orlo {

namespace {

QAction* AddCommand(QMenu& menu, TTMTaskViewController& controller, std::int32_t number, const QString& caption,
                    const QKeySequence& shortcut = {})
{
    auto* action = menu.addAction(caption);
    action->setShortcut(shortcut);
    // The grid's keys work wherever the focus is inside the window.
    action->setShortcutContext(Qt::WindowShortcut);
    // Registering the action with the controller under its command number is what ties the action
    // to that command.
    controller.SetAction(number, action);
    return action;
}

// Asks for a date with a calendar; 0 when cancelled.
TDateTime AskDueDate(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QObject::tr("Set Due Date for selected tasks"));
    // The calendar, the buttons and the layout are children of the stack-allocated dialog and are
    // destroyed with it.
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setSelectedDate(QDate::currentDate());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a date with a double-click or Enter accepts the dialog, just as OK does.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    // Cancel, Escape or closing the dialog all return 0.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    const QDate date = calendar->selectedDate();
    return EncodeDate(date.year(), date.month(), date.day());
}

} // namespace

QMenu* CreateTaskMenu(QMainWindow& window, TTMTaskViewController& controller)
{
    using C = TTMTaskViewController;
    // Actions appear in the order they are added. Separators split them into groups: creating and
    // deleting, clipboard, moving and priority, and sorting and due date.
    QMenu* menu = window.menuBar()->addMenu(QObject::tr("&Tasks"));
    menu->setObjectName("TasksMenu");
    AddCommand(*menu, controller, C::CmdNewTask, QObject::tr("Create Task"), QKeySequence(Qt::Key_Insert));
    AddCommand(*menu, controller, C::CmdEditTask, QObject::tr("Edit Task"));
    AddCommand(*menu, controller, C::CmdDeleteTasks, QObject::tr("Delete Task(s)"), QKeySequence(Qt::Key_Delete));
    AddCommand(*menu, controller, C::ActionDuplicateTask, QObject::tr("Duplicate Task"), QKeySequence(Qt::CTRL | Qt::Key_D));
    menu->addSeparator();
    // Copy and Paste use the platform's standard key sequences.
    AddCommand(*menu, controller, C::ActionCopyTasks, QObject::tr("Copy Tasks"), QKeySequence::Copy);
    AddCommand(*menu, controller, C::ActionPasteTasks, QObject::tr("Paste Tasks"), QKeySequence::Paste);
    menu->addSeparator();
    AddCommand(*menu, controller, C::CmdMoveUp, QObject::tr("Task Move Up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    AddCommand(*menu, controller, C::CmdMoveDown, QObject::tr("Task Move Down"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    AddCommand(*menu, controller, C::CmdPriorityUp, QObject::tr("Increase Priority"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    AddCommand(*menu, controller, C::CmdPriorityDown, QObject::tr("Decrease Priority"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    menu->addSeparator();
    AddCommand(*menu, controller, C::CmdClearSorting, QObject::tr("Clear Sorting"));
    QAction* dueDate = AddCommand(*menu, controller, C::CmdSetDueDate, QObject::tr("Set Due Date for selected tasks..."));
    // The window is the connection's context, so the handler is disconnected when the window goes;
    // the window and the controller are captured by reference.
    QObject::connect(dueDate, &QAction::triggered, &window, [&window, &controller] {
        // When the controller says the due date cannot be set now, nothing happens, not even the
        // dialog.
        if (!controller.CanSetDueDate())
            return;
        const TDateTime date = AskDueDate(&window);
        // A cancelled dialog returns 0, and 0 sets nothing.
        if (date > 0)
            controller.SetDueDateForSelected(date);
    });
    return menu;
}

} // namespace orlo
