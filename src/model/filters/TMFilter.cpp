/*
 * Reads the one legacy filter record in stored order: a mode byte, a date, a kind byte, then a
 * counted list of strings.
 */
#include "model/filters/TMFilter.h"

#include "model/fileformat/TArch.h"

namespace orlo {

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
    // The 4 passed here is the least size of one stored string, its length.
    const std::int32_t count = arch.ReadCount(4);
    for (std::int32_t i = 0; i < count; ++i)
        values_.push_back(arch.ReadString());
}

} // namespace orlo
