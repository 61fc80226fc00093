#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HandBytes.h"

namespace orlo::test {

// The values of one task record of the current layout, with defaults worth reading back.
struct THandTask {
    std::string Id = "{A0000000-0000-4000-8000-000000000001}";
    std::string Name = "Task";
    std::vector<std::string> Note;
    std::uint8_t Priority = 2;
    bool HasDueDate = false;
    double DueDate = 0;
    bool Done = false;
    std::string Category;
    bool ReminderOn = false;
    double ReminderDate = 0;
    double ReminderTime = 0;
    std::string Sound;
    std::string EMail;
    bool ShowMessage = true;
    std::int32_t Complete = 0;
    std::uint8_t Status = 0;
    double Created = 44000.25, Opened = 44001.25, Completed = 44002.25, Modified = 44003.25;
    std::string Url;
    // Writes the rule list (v >= 12); by default a once rule starting at the due date.
    std::function<void(THandBytes&)> Rules;
    std::int32_t RecurrenceKind = 5, LastRecurrenceKind = 5;
    std::int32_t ReminderKind = 0, BeforeValue = 1, BeforeUnit = 0;
    double AlarmDueDate = 0, AlarmTime = 0;
    double DueDateValue = 0;
    std::vector<std::string> Rtf;
    double Estimated = 0, Actual = 0;
};

// A task record as a program of `version` writes it.
inline void WriteHandTask(THandBytes& b, int version, const THandTask& t)
{
    b.Str(t.Id).Str(t.Name).Lines(t.Note).Byte(t.Priority).Byte(t.HasDueDate).Double(t.DueDate).Byte(t.Done);
    b.Str(t.Category).Byte(t.ReminderOn).Double(t.ReminderDate).Double(t.ReminderTime).Str(t.Sound).Str(t.EMail);
    b.Byte(t.ShowMessage).Int(t.Complete).Byte(t.Status);
    b.Double(t.Created).Double(t.Opened).Double(t.Completed).Double(t.Modified).Str(t.Url);
    if (version >= 12) {
        if (t.Rules)
            t.Rules(b);
        else
            b.Int(1).Int(5).Double(t.DueDate).Int(0).Int(10).Double(0);
        b.Int(t.RecurrenceKind).Int(t.LastRecurrenceKind);
    }
    if (version >= 13)
        b.Int(t.ReminderKind).Int(t.BeforeValue).Int(t.BeforeUnit).Double(t.AlarmDueDate).Double(t.AlarmTime);
    if (version >= 14)
        b.Double(t.DueDateValue);
    if (version >= 17)
        b.Lines(t.Rtf);
    if (version >= 18)
        b.Double(t.Estimated).Double(t.Actual);
}

} // namespace orlo::test
