#include "model/fileformat/TMTaskRecord.h"

#include <string>

#include "model/categories/ITMCategory.h"
#include "model/core/TMIdentityText.h"
#include "model/fileformat/TArch.h"
#include "model/recurrence/ITMRecurrenceRule.h"
#include "model/tasks/TMTask.h"

namespace orlo {
namespace {

// The first version of each group of fields.
constexpr std::int32_t RecurrenceFrom = 12;
constexpr std::int32_t ReminderKindFrom = 13;
constexpr std::int32_t DueDateValueFrom = 14;
constexpr std::int32_t RichNoteFrom = 17;
constexpr std::int32_t TimesFrom = 18;

constexpr std::size_t StringMin = 4;
constexpr std::size_t DoubleSize = 8;
constexpr std::size_t IntSize = 4;

} // namespace

std::size_t MinTaskRecordSize(std::int32_t version)
{
    // identity, name, note, priority, has due date, due date, done, category, reminder on,
    // reminder date and time, sound, e-mail, show message, complete, status, four
    // checkpoints, link.
    std::size_t size = 3 * StringMin + 1 + 1 + DoubleSize + 1 + StringMin + 1 + 2 * DoubleSize + 2 * StringMin + 1 +
                       IntSize + 1 + 4 * DoubleSize + StringMin;
    if (version >= RecurrenceFrom)
        size += IntSize + 2 * IntSize; // empty rule list, kind, last kind
    if (version >= ReminderKindFrom)
        size += 3 * IntSize + 2 * DoubleSize;
    if (version >= DueDateValueFrom)
        size += DoubleSize;
    if (version >= RichNoteFrom)
        size += StringMin;
    if (version >= TimesFrom)
        size += 2 * DoubleSize;
    return size;
}

void ReadTaskRecord(TTMArch& arch, TTMTask& task, const TTMTaskRecordTarget& target)
{
    const std::int32_t version = arch.FileVersion;
    const bool pasting = target.PasteCategory != nullptr;
    const TTMTask::TRecordScope reading(task);
    // Texts the setters copy are read into one buffer that keeps its room from record to
    // record: identities and most names would otherwise cost an allocation each, twice.
    thread_local std::string text;

    // Identity texts unchecked: a text that is not one gives a fresh identity and finds no
    // category whether its bytes are decoded or not.
    arch.ReadIdentityText(text);
    if (!pasting)
        task.SetIDString(text);
    arch.ReadString(text);
    task.SetName(text);
    // Taken over, not copied: the record scope leaves the stamp alone, as SetNote would.
    task.GetNote() = arch.ReadNoteLines();
    task.SetPriority(arch.ReadByte());
    task.SetHasDueDate(arch.ReadBool());
    const TDateTime due = arch.ReadDouble();
    // SetDueDate would also move the one-time rule, which the rule list read below replaces
    // whole: the task's default rules need not even be built.
    if (version >= RecurrenceFrom)
        task.StoreDueDateValue(due);
    else
        task.SetDueDate(due);
    const bool done = arch.ReadBool();
    task.SetDone(done);
    arch.ReadIdentityText(text);
    task.SetCategory(pasting ? target.PasteCategory : target.Categories.FindByID(text));
    task.SetReminderEnabled(arch.ReadBool());
    task.SetReminderDate(arch.ReadDouble());
    task.SetReminderTime(arch.ReadDouble());
    arch.ReadString(text);
    task.SetReminderSoundFile(text);
    arch.ReadString(text);
    task.SetReminderEMail(text);
    task.SetReminderShowMessage(arch.ReadBool());
    task.SetComplete(arch.ReadInt());
    task.SetStatus(arch.ReadByte());
    const TDateTime created = arch.ReadDouble();
    const TDateTime opened = arch.ReadDouble();
    const TDateTime completed = arch.ReadDouble();
    const TDateTime modified = arch.ReadDouble();
    arch.ReadString(text);
    task.SetURL(text);
    if (version >= RecurrenceFrom) {
        task.GetRecurrenceRules().ReadFromStream(arch);
        // Stored as int32, meant as the byte they always were.
        task.SetRecurrenceKind(static_cast<std::uint8_t>(arch.ReadInt()));
        task.SetLastRecurrenceKind(static_cast<std::uint8_t>(arch.ReadInt()));
    }
    if (version >= ReminderKindFrom) {
        task.SetReminderKind(static_cast<std::uint8_t>(arch.ReadInt()));
        task.SetReminderBeforeValue(arch.ReadInt());
        task.SetReminderBeforeUnit(static_cast<std::uint8_t>(arch.ReadInt()));
        task.StoreAlarmDueDate(arch.ReadDouble());
        task.SetAlarmTime(arch.ReadDouble());
    } else if (task.GetReminderEnabled()) {
        // Files from before the pending alarm was stored: without it an "at" reminder that is
        // on would never fire.
        task.UpdateReminderTime();
    }
    if (version >= DueDateValueFrom)
        task.StoreDueDateValue(arch.ReadDouble());
    if (version >= RichNoteFrom)
        task.GetNoteRTF() = arch.ReadNoteLines();
    if (version >= TimesFrom) {
        task.SetEstimatedTime(arch.ReadDouble());
        task.SetActualTime(arch.ReadDouble());
    }

    // After the record: the plain note stands in for a missing rich-text one; a recurring
    // task stored as done starts again from now; the checkpoints are those stored.
    if (task.GetNoteRTF().empty() && !task.GetNote().empty())
        task.SetNoteRTF(task.GetNote());
    if (task.GetRecurrenceKind() != 5 && done) {
        task.SetDone(false);
        if (ITMRecurrenceRule* rule = task.GetRuleInForce())
            rule->SetStart(target.Now);
    }
    task.SetDateCreated(created);
    task.SetDateOpened(opened);
    task.SetDateCompleted(completed);
    task.SetDateModified(modified);
}

void WriteTaskRecord(TTMArch& arch, TTMTask& task)
{
    arch.WriteString(TIdentityText(task.GetID()).View());
    arch.WriteString(task.GetName());
    arch.WriteNoteLines(task.GetNote());
    arch.WriteByte(task.GetPriority());
    arch.WriteBool(task.GetHasDueDate());
    arch.WriteDouble(task.GetDueDate());
    arch.WriteBool(task.GetDone());
    if (const ITMCategory* category = task.GetCategory())
        arch.WriteString(TIdentityText(category->GetID()).View());
    else
        arch.WriteString({});
    arch.WriteBool(task.GetReminderEnabled());
    arch.WriteDouble(task.GetReminderDate());
    arch.WriteDouble(task.GetReminderTime());
    arch.WriteString(task.GetReminderSoundFile());
    arch.WriteString(task.GetReminderEMail());
    arch.WriteBool(task.GetReminderShowMessage());
    arch.WriteInt(task.GetComplete());
    arch.WriteByte(task.GetStatus());
    arch.WriteDouble(task.GetDateCreated());
    arch.WriteDouble(task.GetDateOpened());
    arch.WriteDouble(task.GetDateCompleted());
    arch.WriteDouble(task.GetDateModified());
    arch.WriteString(task.GetURL());
    task.GetRecurrenceRules().WriteToStream(arch);
    arch.WriteInt(task.GetRecurrenceKind());
    arch.WriteInt(task.GetLastRecurrenceKind());
    arch.WriteInt(task.GetReminderKind());
    arch.WriteInt(task.GetReminderBeforeValue());
    arch.WriteInt(task.GetReminderBeforeUnit());
    arch.WriteDouble(task.GetAlarmDueDate());
    arch.WriteDouble(task.GetAlarmTime());
    arch.WriteDouble(task.GetDueDateValue());
    arch.WriteNoteLines(task.GetNoteRTF());
    arch.WriteDouble(task.GetEstimatedTime());
    arch.WriteDouble(task.GetActualTime());
}

} // namespace orlo
