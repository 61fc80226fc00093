#pragma once

#include <string>
#include <vector>

#include "model/TMBaseItem.h"

namespace orlo {

class TTMArch;

// A task field that filters can test.
struct TTMFilterField {
    std::string Identifier;   // "FDueDate", ...
    std::string Caption;
};

// The list of filterable task fields.
class ITMFilterStruct : public TTMBaseItem {
public:
    virtual void RegisterField(const std::string& identifier, const std::string& caption) = 0;
    virtual const std::vector<TTMFilterField>& GetFields() const = 0;
};

// The working filter and the named presets.
class ITMFilterManager : public ITMBaseManager {
public:
    using ITMBaseManager::ITMBaseManager;
    // Removes every preset and resets the working filter.
    virtual void Clear() = 0;
    // The filter presets section of the database file.
    virtual void ReadFrom(TTMArch& arch) = 0;
    virtual void WriteTo(TTMArch& arch) = 0;
};

} // namespace orlo
