#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orlo {

// Reads any bytes as a stored note, writes the document and reads that back. Nothing may
// crash or hang; the written note must read back to the same plain text, and writing it again
// must give the same RTF. Returns what went wrong, or an empty string.
std::string RunRtfFuzzCase(const std::uint8_t* data, std::size_t size);

} // namespace orlo
