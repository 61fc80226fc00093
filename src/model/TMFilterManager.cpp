/*
 * Registers filter field identifiers, and reads and writes the filter manager's section of the
 * database file. The section holds the manager's identity and name, then the working filter's
 * identity and name, then two counts that must be zero; WriteTo writes the same with zeros.
 * TTMFilter reads the single filter of older files.
 */
#include "model/TMFilterManager.h"

#include "model/TArch.h"
#include "model/TMContract.h"

namespace orlo {

void TTMFilterStruct::RegisterField(const std::string& identifier, const std::string& caption)
{
    // The comparison is case-sensitive, so "FDone" and "FDONE" count as different fields.
    for (const TTMFilterField& field : fields_)
        TMRequire(field.Identifier != identifier, "TMFilterManager", "field registered twice");
    fields_.push_back({identifier, caption});
}

void TTMFilterManager::ReadFrom(TTMArch& arch)
{
    // Clear runs before anything is read, so the working filter is replaced rather than merged.
    Clear();
    SetIDString(arch.ReadString());
    SetName(arch.ReadString());
    workingFilter_.SetIDString(arch.ReadString());
    workingFilter_.SetName(arch.ReadString());
    // A non-zero count throws and ends the whole database load.
    if (arch.ReadCount(1) != 0)
        throw EStreamError("Filter conditions are not supported by this build");
    if (arch.ReadCount(1) != 0)
        throw EStreamError("Filter presets are not supported by this build");
}

void TTMFilterManager::WriteTo(TTMArch& arch)
{
    arch.WriteString(GetIDString());
    arch.WriteString(GetName());
    arch.WriteString(workingFilter_.GetIDString());
    arch.WriteString(workingFilter_.GetName());
    arch.WriteInt(0);   // conditions of the working filter
    arch.WriteInt(0);   // presets
}

void TTMFilter::Reset()
{
    mode_ = 0;
    date_ = 0;
    kind_ = 0;
    values_.clear();
}

void TTMFilter::ReadLegacy(TTMArch& arch)
{
    Reset();
    mode_ = arch.ReadByte();
    date_ = arch.ReadDouble();
    kind_ = arch.ReadByte();
    // Each value is at least its 4-byte length prefix.
    const std::int32_t count = arch.ReadCount(4);
    for (std::int32_t i = 0; i < count; ++i)
        values_.push_back(arch.ReadString());
}

} // namespace orlo
