#pragma once

#include <cstdint>

// The numbers by which the task data source answers a task's values; each grid column is bound
// to one of them. 10 is unused; 19 and 20 name the resource columns of the column catalogue,
// for which the data source has no value; 0 is the catalogue's row-number entry.

namespace orlo::TaskColumn {

enum : std::int32_t {
    RowNumber = 0,
    Name = 1,
    Note = 2,
    Priority = 3,
    DueDateTime = 4,
    Done = 5,
    CategoryName = 6,
    ReminderSet = 7,
    ReminderTime = 8,
    CategoryId = 9,
    Complete = 11,
    TimeLeft = 12,
    Status = 13,
    Hyperlink = 14,
    DateCreated = 15,
    DateOpened = 16,
    DateCompleted = 17,
    DateModified = 18,
    Resources = 19,
    ResourceDepartments = 20,
    InfoFlags = 21,
    DueDate = 22,
    DaysLeft = 23,
    EstimatedTime = 24,
    ActualTime = 25,
};

} // namespace orlo::TaskColumn
