#pragma once

#include "model/ITMFilter.h"

namespace orlo {

class TTMFilterStruct : public ITMFilterStruct {
public:
    void RegisterField(const std::string& identifier, const std::string& caption) override;
    const std::vector<TTMFilterField>& GetFields() const override { return fields_; }

private:
    std::vector<TTMFilterField> fields_;
};

// Filter conditions come with the filter model; until then the working filter holds none and
// only filters without conditions are read.
class TTMFilterManager : public ITMFilterManager {
public:
    using ITMFilterManager::ITMFilterManager;
    void Clear() override {}
    void ReadFrom(TTMArch& arch) override;
    void WriteTo(TTMArch& arch) override;

private:
    TTMBaseItem workingFilter_;
};

// The single filter of databases before filter presets; read and kept, never written.
class TTMFilter {
public:
    void Reset();
    void ReadLegacy(TTMArch& arch);

private:
    std::uint8_t mode_ = 0;
    double date_ = 0;
    std::uint8_t kind_ = 0;
    std::vector<std::string> values_;
};

} // namespace orlo
