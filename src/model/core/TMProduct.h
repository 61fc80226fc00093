#pragma once

#include <cstdint>

namespace orlo {

// The edition of this program, written into every database header; a file of a higher
// edition is refused.
constexpr std::uint8_t ProgramEdition = 0;
constexpr const char* ProductName = "Orlotask";
// The database format version this program writes; every version from 1 up to it is read.
constexpr std::int32_t DatabaseVersion = 22;
// The first version with today's layout (edition byte, password, sections); versions before it
// have the old layout of versions 1 to 6.
constexpr std::int32_t FirstCurrentLayoutVersion = 7;

} // namespace orlo
