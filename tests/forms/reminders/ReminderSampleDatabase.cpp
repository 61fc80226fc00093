// Writes a database with one task whose "At" reminder came due two minutes ago, with an e-mail
// address, a note and a sound file that does not exist: the reminders' end-to-end run starts
// the program on it.
// Usage: reminders_sample_database OUT NAME EMAIL

#include <cstdio>
#include <memory>

#include "cli/CliDatabase.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMSystemServices.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"
#include "storage/DatabaseFile.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT NAME EMAIL\n", argv[0]);
        return 64;
    }
    constexpr double TwoMinutes = 2.0 / 1440.0;
    const orlo::TDateTime now = orlo::TTMSystemClock().Now();
    orlo::TCliModel model;
    orlo::TTMFacade& facade = model.Facade();
    // A new database: it comes with the category "My Tasks".
    facade.SetStream(std::make_unique<orlo::TDatabaseFile>(argv[1], orlo::TDatabaseFile::TAccess::ReadWrite));
    orlo::ITMTask* task = facade.GetTaskManager().NewTask();
    task->SetName(argv[2]);
    task->SetCategory(facade.GetCategoryManager().GetRoot()->GetChild(0));
    task->SetHasDueDate(true);
    task->SetDueDate(now + 1);
    task->SetNote({"Bring the insurance card."});
    task->SetReminderKind(orlo::rmAt);
    task->SetReminderDate(now - TwoMinutes);
    task->SetReminderTime(now - TwoMinutes);
    task->SetReminderEMail(argv[3]);
    task->SetReminderShowMessage(true);
    task->SetReminderSoundFile("/nonexistent/reminder.wav"); // fails without a word
    task->SetReminderEnabled(true);
    task->SetAlarmTime(now - TwoMinutes);
    facade.Save();
    return 0;
}
