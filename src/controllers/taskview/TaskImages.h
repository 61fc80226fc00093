#pragma once

#include <QIcon>

#include <cstdint>

// The small images of the task grid: one per priority, per status, per category image index
// and per combination of the four info flags. Drawn once on first use and kept for the run.

namespace orlo::TaskImages {

QIcon Priority(std::uint8_t priority);
QIcon Status(std::uint8_t status);
QIcon Category(std::int32_t imageIndex);
// Null for a task without any flag, so that the cell stays empty.
QIcon InfoFlags(std::uint8_t flags);
// What the info image shows, in words ("Note, Reminder"): the tooltip of the Info column.
QString InfoFlagsText(std::uint8_t flags);

} // namespace orlo::TaskImages
