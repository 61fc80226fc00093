/*
 * Reads and writes bytes held in memory. Loaded bytes that lie elsewhere are read where they lie
 * through borrowed_, and loaded_ keeps their owner alive. CopyBorrowed moves them into the owned
 * vector before a write or before Bytes and TakeBytes hand them out.
 */
#include "model/fileformat/TMStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orlo {

std::uint64_t TStream::Remaining() const
{
    const std::uint64_t size = GetSize();
    const std::uint64_t position = GetPosition();
    // A position past the end gives 0 instead of wrapping: size 10, position 12 leaves 0.
    return position < size ? size - position : 0;
}

TMemoryStream::TMemoryStream(TLoadedBytes bytes) : size_(bytes.size())
{
    if (bytes.IsBorrowed()) {
        loaded_ = std::move(bytes);
        borrowed_ = loaded_.data();
    } else {
        bytes_ = bytes.TakeVector();
    }
}

void TMemoryStream::CopyBorrowed() const
{
    if (borrowed_ == nullptr)
        return;
    // After the copy, clearing loaded_ releases the owner, and reads switch to bytes_.
    bytes_.assign(borrowed_, borrowed_ + size_);
    borrowed_ = nullptr;
    loaded_ = TLoadedBytes();
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count)
{
    const std::size_t available = position_ < size_ ? size_ - position_ : 0;
    const std::size_t n = std::min(count, available);
    if (n > 0)
        std::memcpy(buffer, (borrowed_ != nullptr ? borrowed_ : bytes_.data()) + position_, n);
    position_ += n;
    return n;
}

void TMemoryStream::Grow(std::size_t size)
{
    // For example, with 300 bytes held and 310 needed, max(310, 600, 256) resizes to 600.
    bytes_.resize(std::max({size, 2 * bytes_.size(), std::size_t{256}}));
}

void TMemoryStream::Seek(std::uint64_t position)
{
    // Seeking to exactly size_ is allowed: it is the end position.
    if (position > size_)
        throw EStreamError("Seek beyond the end of the data");
    position_ = static_cast<std::size_t>(position);
}

const std::vector<std::uint8_t>& TMemoryStream::Bytes() const
{
    CopyBorrowed();
    // Shrinking keeps the capacity: writing on costs no new allocation.
    bytes_.resize(size_);
    return bytes_;
}

std::vector<std::uint8_t> TMemoryStream::TakeBytes()
{
    CopyBorrowed();
    bytes_.resize(size_);
    position_ = 0;
    size_ = 0;
    return std::exchange(bytes_, {});
}

} // namespace orlo
