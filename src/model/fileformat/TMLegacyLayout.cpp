/*
 * Loads a database stored in the old program's layout into the category and task managers. The
 * version already set on the archive decides which optional fields are present. Categories are
 * read first, each under the root, and are indexed by their stored number. Tasks are read after
 * them and look up their category by that number. The field order here must match the stored bytes
 * exactly.
 */
#include "model/fileformat/TMLegacyLayout.h"

#include <unordered_map>

#include "model/categories/ITMCategory.h"
#include "model/fileformat/TArch.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "model/tasks/TMTaskTypes.h"

namespace orlo {
namespace {

// These are the first file versions that carry, in turn, the password fields, the percent
// complete, the reminder e-mail and the show-message flag.
constexpr std::int32_t PasswordFrom = 4;
constexpr std::int32_t CompleteFrom = 3;
constexpr std::int32_t EMailFrom = 5;
constexpr std::int32_t ShowMessageFrom = 6;

// Old number, name, image index.
constexpr std::size_t MinCategorySize = 4 + 4 + 4;
// Unused, name, note, priority, has due date, due date, done, category, reminder on,
// reminder date and time, sound file.
constexpr std::size_t MinTaskSize = 4 + 4 + 4 + 1 + 1 + 8 + 1 + 4 + 1 + 8 + 8 + 4;

// The old program knew three priorities.
std::uint8_t LegacyPriority(std::uint8_t stored)
{
    // The high bit is dropped, so 129 is read as 1, which is normal priority; any stored value
    // above 2 also becomes normal.
    switch (stored % 128) {
    case 0:
        return prLow;
    case 1:
        return prNormal;
    case 2:
        return prHigh;
    default:
        return prNormal;
    }
}

void ReadLegacyTask(TTMArch& arch, ITMTask& task, const std::unordered_map<std::int32_t, ITMCategory*>& byNumber)
{
    const std::int32_t version = arch.FileVersion;
    arch.ReadInt(); // unused
    task.SetName(arch.ReadString());
    task.SetNote(arch.ReadNoteLines());
    task.SetPriority(LegacyPriority(arch.ReadByte()));
    task.SetHasDueDate(arch.ReadBool());
    task.SetDueDate(arch.ReadDouble());
    task.SetDone(arch.ReadBool());
    // A number with no category read for it leaves the task without a category.
    const auto category = byNumber.find(arch.ReadInt());
    task.SetCategory(category != byNumber.end() ? category->second : nullptr);
    task.SetReminderEnabled(arch.ReadBool());
    task.SetReminderDate(arch.ReadDouble());
    task.SetReminderTime(arch.ReadDouble());
    task.SetReminderSoundFile(arch.ReadString());
    if (version >= CompleteFrom) {
        const std::int32_t complete = arch.ReadInt();
        task.SetComplete(complete);
        // A value strictly between 0 and 100, such as 40, marks the task as open.
        if (complete > 0 && complete < 100)
            task.SetStatus(tsOpen);
    }
    if (version >= EMailFrom)
        task.SetReminderEMail(arch.ReadString());
    if (version >= ShowMessageFrom)
        task.SetReminderShowMessage(arch.ReadBool());
    // The old layout kept no pending alarm: an "at" reminder that is on fires from its date.
    task.UpdateReminderTime();
    // The old layout kept a single note, so it also becomes the RTF note.
    if (!task.GetNote().empty())
        task.SetNoteRTF(task.GetNote());
}

} // namespace

void ReadLegacyDatabase(TTMArch& arch, ITMCategoryManager& categories, ITMTaskManager& tasks,
                        std::uint8_t& passwordProtected, std::string& password)
{
    const std::int32_t version = arch.FileVersion;
    // For files before version 4, passwordProtected and password keep whatever the caller passed
    // in.
    if (version >= PasswordFrom) {
        passwordProtected = arch.ReadByte();
        password = arch.ReadString();
    }
    arch.ReadInt(); // unused

    std::unordered_map<std::int32_t, ITMCategory*> byNumber;
    // The count is checked against 12 bytes per category before any category is read.
    const std::int32_t categoryCount = arch.ReadCount(MinCategorySize);
    for (std::int32_t i = 0; i < categoryCount; ++i) {
        const std::int32_t number = arch.ReadInt();
        const std::string name = arch.ReadString();
        const std::int32_t image = arch.ReadInt();
        // A repeated number would leave tasks pointing at either of the two categories, so the
        // load fails instead.
        if (byNumber.count(number) != 0)
            throw EStreamError("Category number " + std::to_string(number) + " occurs twice");
        byNumber[number] = categories.AddCategory(categories.GetRoot(), name, image);
    }

    // Each task needs at least 52 bytes, which bounds the count before any task is created.
    const std::int32_t taskCount = arch.ReadCount(MinTaskSize);
    for (std::int32_t i = 0; i < taskCount; ++i)
        ReadLegacyTask(arch, *tasks.NewTask(), byNumber);
}

} // namespace orlo
