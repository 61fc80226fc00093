/*
 * Implements the remaining-bytes helper shared by every TStream, and a memory stream whose byte
 * vector grows on write and can be handed off whole.
 */
#include "model/TMStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orlo {

std::uint64_t TStream::Remaining() const
{
    const std::uint64_t size = GetSize();
    const std::uint64_t position = GetPosition();
    // A position at or past the end gives 0 instead of an unsigned wrap-around.
    return position < size ? size - position : 0;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const std::size_t n = std::min(count, available);
    if (n > 0)
        std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    // Writing 5 bytes at position 8 of a 10-byte buffer first resizes it to 13. A write that stays
    // inside the data overwrites in place.
    if (position_ + count > bytes_.size())
        bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
}

void TMemoryStream::Seek(std::uint64_t position)
{
    if (position > bytes_.size())
        throw EStreamError("Seek beyond the end of the data");
    position_ = static_cast<std::size_t>(position);
}

std::vector<std::uint8_t> TMemoryStream::TakeBytes()
{
    position_ = 0;
    return std::exchange(bytes_, {});
}

} // namespace orlo
