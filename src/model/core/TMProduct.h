#pragma once

#include <cstdint>

namespace orlo {

// The edition of this program, written into every database header; a file of a higher
// edition is refused.
constexpr std::uint8_t ProgramEdition = 0;
constexpr const char* ProductName = "Orlotask";
// The database format version this program writes; every version from 1 up to it is read.
constexpr std::int32_t DatabaseVersion = 22;

} // namespace orlo
