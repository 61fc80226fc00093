#pragma once

#include <string>
#include <string_view>

// Texts are UTF-8 in memory and in the files we write. Files written on Windows carry texts in
// the Windows-1252 code page; a stored text that is not valid UTF-8 is read as such.

namespace orlo {

bool IsValidUtf8(std::string_view text);
// Every byte maps to one character, so no byte is lost (the five bytes Windows-1252 leaves
// undefined map to the control characters of the same number).
std::string Windows1252ToUtf8(std::string_view text);
// The text as stored: kept when it is valid UTF-8, else decoded from Windows-1252.
std::string DecodeStoredText(std::string_view bytes);
// The same for bytes already in a string of their own: valid UTF-8 is kept without a copy.
std::string DecodeStoredText(std::string&& bytes);

} // namespace orlo
