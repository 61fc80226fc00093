#pragma once

namespace orlo {

// A loaded database is a few hundred thousand small heap blocks and one buffer as large as the
// file; in ordinary 4 KiB pages the page faults and TLB misses of filling them cost more than
// reading the file (three quarters of a 100,000-task load, measured). The C library backs its
// heap with huge pages only when told so in GLIBC_TUNABLES before the process starts, so the
// process starts itself once more with that setting, first thing in main, and then removes it
// again so that programs it starts later keep their own default. Does nothing when the variable
// is set already (by the user, or by this same call before the restart), or when the restart
// fails (the process goes on as it is).
void RestartWithHugePageHeap(char** argv);

} // namespace orlo
