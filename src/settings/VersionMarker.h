#pragma once

#include <string>

namespace orlo {

// The layout version of the settings folder's window and toolbar files ("ver.dsk"). Saved
// layouts are restored only when the folder already has the current version.
constexpr int CurrentLayoutVersion = 31;

int ReadLayoutVersion(const std::string& fileName); // 0 when missing
bool WriteLayoutVersion(const std::string& fileName, int version);

} // namespace orlo
