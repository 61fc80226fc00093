/*
 * Reads and writes the layout version under section Version, key Value; a missing value reads as
 * 0, and a write saves at once.
 */
#include "settings/VersionMarker.h"

#include "settings/CfgSet.h"

namespace orlo {

int ReadLayoutVersion(const std::string& fileName)
{
    std::int32_t value = 0;
    TSettings(fileName).Read("Version", "Value", value, 0);
    return value;
}

bool WriteLayoutVersion(const std::string& fileName, int version)
{
    TSettings file(fileName);
    file.Write("Version", "Value", static_cast<std::int32_t>(version));
    return file.Save();
}

} // namespace orlo
