/*
 * Fills three task sub-menus. The category and status menus are cleared and rebuilt on every
 * aboutToShow from the kernel's current data, and the due-date menu holds one calendar. Each
 * chosen entry acts on the task view's selection at the moment it is triggered, not when the menu
 * was built. The handlers hold the facade and task view by reference, so both must outlive the
 * menus.
 */
#include "forms/mainwindow/TaskSubmenus.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QMenu>
#include <QWidgetAction>

#include "controllers/taskview/TMTaskViewController.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"

namespace orlo {

void AttachChangeCategoryMenu(QMenu& menu, ITMKernel& facade, TTMTaskViewController& taskView)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &facade, &taskView] {
        // Clearing first drops the previous opening's actions, and their triggered connections
        // with them.
        menu.clear();
        if (!facade.IsOpen())
            return;
        // Worked out once per opening and given to every item, so the items keep the state they
        // had when the menu opened.
        const bool enabled = taskView.IsTaskViewActive() && taskView.GetFocusedTask() != nullptr;
        ITMCategoryManager& categories = facade.GetCategoryManager();
        for (std::size_t i = 0; i < categories.GetCount(); ++i) {
            ITMCategory* category = categories.GetItem(i);
            // The root and categories below the first level are not offered.
            if (category == nullptr || category->GetLevel() != 1)
                continue;
            // Doubling '&' makes a name such as "R&D" show literally instead of turning "D" into a
            // shortcut key.
            QAction* item = menu.addAction(QString::fromStdString(category->GetName()).replace('&', "&&"));
            item->setEnabled(enabled);
            // The ID string is copied into the handler, so the handler does not depend on the
            // category pointer later on.
            const std::string id = category->GetIDString();
            QObject::connect(item, &QAction::triggered, &menu, [&facade, &taskView, id] {
                facade.GetTaskManager().MoveTasksToCategory(taskView.GetSelectedIDs(), id);
            });
        }
    });
}

void AttachChangeStatusMenu(QMenu& menu, ITMKernel& facade, TTMTaskViewController& taskView)
{
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &facade, &taskView] {
        menu.clear();
        const bool enabled = facade.IsOpen() && taskView.IsTaskViewActive() && !taskView.GetSelectedIDs().empty();
        // One item for each status value from tsCreated through tsOk, inclusive.
        for (std::uint8_t status = tsCreated; status <= tsOk; ++status) {
            QAction* item = menu.addAction(QString::fromStdString(StatusText(status)));
            item->setEnabled(enabled);
            QObject::connect(item, &QAction::triggered, &menu, [&facade, &taskView, status] {
                facade.GetTaskManager().SetStatusForTasks(status, taskView.GetSelectedIDs());
            });
        }
    });
}

void AttachDueDateMenu(QMenu& menu, TTMTaskViewController& taskView)
{
    // The calendar is parented to the menu and shown through a QWidgetAction, so it is the menu's
    // only entry and is destroyed with it.
    auto* calendar = new QCalendarWidget(&menu);
    calendar->setObjectName("DueDateCalendar");
    calendar->setAccessibleName(QObject::tr("Due Date"));
    auto* holder = new QWidgetAction(&menu);
    holder->setDefaultWidget(calendar);
    menu.addAction(holder);
    // Opens on yesterday's date, without choosing it.
    QObject::connect(&menu, &QMenu::aboutToShow, calendar, [calendar] {
        // The blocker stops the date reset from emitting the calendar's signals.
        const QSignalBlocker block(calendar);
        calendar->setSelectedDate(QDate::currentDate().addDays(-1));
    });
    // The menu closes first. The date is then set only if the task view allows it, passing the
    // year, month and day through EncodeDate.
    const auto choose = [&menu, &taskView](const QDate& date) {
        menu.close();
        if (taskView.CanSetDueDate())
            taskView.SetDueDateForSelected(EncodeDate(date.year(), date.month(), date.day()));
    };
    // A click or Enter on a day chooses it.
    QObject::connect(calendar, &QCalendarWidget::clicked, &menu, choose);
    // activated is the calendar's signal for Enter or a double-click on a day.
    QObject::connect(calendar, &QCalendarWidget::activated, &menu, choose);
}

} // namespace orlo
