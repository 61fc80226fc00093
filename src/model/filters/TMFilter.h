#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/TMServices.h"

namespace orlo {

class TTMArch;

// The single filter of databases written before filter presets: read and kept, never
// written and never evaluated.
class TTMFilter {
public:
    void Reset();
    void ReadLegacy(TTMArch& arch);

    std::uint8_t GetMode() const { return mode_; }
    TDateTime GetDate() const { return date_; }
    std::uint8_t GetKind() const { return kind_; }
    const std::vector<std::string>& GetValues() const { return values_; }

private:
    std::uint8_t mode_ = 0;
    TDateTime date_ = 0;
    std::uint8_t kind_ = 0;
    std::vector<std::string> values_;
};

} // namespace orlo
