#pragma once

namespace orlo {

// The manual of orlotask-cli (CliManual.txt, compiled in): printed by --help and installed,
// turned into troff, as the manual page.
extern const char* const CliManual;

} // namespace orlo
