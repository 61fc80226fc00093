#pragma once

#include <cstddef>
#include <cstdint>

#include "model/core/TMServices.h"

namespace orlo {

class TTMFacade;

// The moment a generated database is made at; the facade that generates must run on a clock
// fixed at it, so that the same seed gives the same bytes.
TDateTime GeneratorNow();

// Fills an empty model with a realistic synthetic database: about 20 categories (a few
// nested), `taskCount` tasks with notes of varied length (a third), due dates (40 %), every
// recurrence kind (10 %, some ending after repeats or on a date), reminders of both kinds
// (20 %), 5 resources with assignments, 3 filter presets and 2 column layouts. Every identity
// comes from the seed.
void GenerateDatabase(TTMFacade& facade, std::size_t taskCount, std::uint64_t seed);

} // namespace orlo
