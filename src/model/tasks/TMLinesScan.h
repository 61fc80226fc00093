#pragma once

namespace orlo {

// What the last TTMLines::Split on this thread learned of its text besides the lines: whether
// every byte of it was ASCII. Known for a text in the stored form (every line ending in CR LF),
// whose bytes the split reads 64 at a time anyway, and for an empty one; false otherwise. A
// reader then needs no second pass to know that the note is valid UTF-8.
bool LastSplitWasAscii() noexcept;

} // namespace orlo
