#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace orlo {

// A read or write that cannot be done: past the end of the data, a length that does not fit,
// a device error. It ends the whole read or write in progress.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A seekable byte stream.
class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to `count` bytes; returns how many were read (fewer only at the end).
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes all `count` bytes or throws EStreamError.
    virtual void Write(const void* buffer, std::size_t count) = 0;
    virtual std::uint64_t GetPosition() const = 0;
    virtual void Seek(std::uint64_t position) = 0;
    virtual std::uint64_t GetSize() const = 0;

    std::uint64_t Remaining() const;
};

// A stream over bytes held in memory; it grows as it is written.
class TMemoryStream final : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)), size_(bytes_.size()) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override { Put(buffer, count); }
    std::uint64_t GetPosition() const override { return position_; }
    void Seek(std::uint64_t position) override;
    std::uint64_t GetSize() const override { return size_; }

    // Room for `size` bytes in all, made at once: a writer that knows about how much it will
    // write (a database's last size) then never copies what it wrote while the buffer grows.
    void Reserve(std::size_t size)
    {
        if (size > bytes_.size())
            bytes_.resize(size);
    }

    // The bytes written; the reference is exact until the next write.
    const std::vector<std::uint8_t>& Bytes() const;
    std::vector<std::uint8_t> TakeBytes();

    // The fast paths of a reader or writer of many small values, without a virtual call.
    // The next `count` bytes, consumed; none (and the position moved to the end, as Read
    // leaves it) when fewer are left.
    const std::uint8_t* Consume(std::size_t count)
    {
        if (count > size_ - position_) {
            position_ = size_;
            return nullptr;
        }
        const std::uint8_t* at = bytes_.data() + position_;
        position_ += count;
        return at;
    }
    void Put(const void* buffer, std::size_t count)
    {
        if (count > bytes_.size() - position_)
            Grow(position_ + count);
        if (count > 0)
            std::memcpy(bytes_.data() + position_, buffer, count);
        position_ += count;
        if (position_ > size_)
            size_ = position_;
    }

private:
    // Room for at least `size` bytes, doubling: a writer of many small values reallocates
    // only now and then.
    void Grow(std::size_t size);

    // Written bytes are the first size_; while writing, the vector runs ahead of them so that
    // a small write is one copy. Bytes() trims it.
    mutable std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};

} // namespace orlo
