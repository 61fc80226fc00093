#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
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

// Bytes read whole for a load: held in a vector, or lying elsewhere (a file mapped into
// memory, neither copied nor zero-filled first) and kept there by an owner. Moving them leaves
// the bytes where they are.
class TLoadedBytes {
public:
    TLoadedBytes() = default;
    explicit TLoadedBytes(std::vector<std::uint8_t> bytes)
        : bytes_(std::move(bytes)), data_(bytes_.data()), size_(bytes_.size())
    {}
    // `size` bytes at `data`, valid as long as `owner` lives.
    TLoadedBytes(std::shared_ptr<const void> owner, const std::uint8_t* data, std::size_t size)
        : owner_(std::move(owner)), data_(data), size_(size)
    {}
    TLoadedBytes(TLoadedBytes&& other) noexcept { *this = std::move(other); }
    TLoadedBytes& operator=(TLoadedBytes&& other) noexcept
    {
        bytes_ = std::move(other.bytes_);
        owner_ = std::move(other.owner_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    TLoadedBytes(const TLoadedBytes&) = delete;
    TLoadedBytes& operator=(const TLoadedBytes&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // True when the bytes lie elsewhere, not in a vector of their own.
    bool IsBorrowed() const { return owner_ != nullptr; }
    // The vector holding them; empty when they are borrowed.
    std::vector<std::uint8_t> TakeVector() { return std::exchange(bytes_, {}); }

private:
    std::vector<std::uint8_t> bytes_;
    std::shared_ptr<const void> owner_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// A stream over bytes held in memory; it grows as it is written.
class TMemoryStream final : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)), size_(bytes_.size()) {}
    // Reads loaded bytes where they lie; the first write copies them into a buffer of its own.
    explicit TMemoryStream(TLoadedBytes bytes);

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
        const std::uint8_t* at = (borrowed_ != nullptr ? borrowed_ : bytes_.data()) + position_;
        position_ += count;
        return at;
    }
    void Put(const void* buffer, std::size_t count)
    {
        if (borrowed_ != nullptr)
            CopyBorrowed();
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
    // Borrowed bytes copied into bytes_, before they are written or handed out.
    void CopyBorrowed() const;

    // Written bytes are the first size_; while writing, the vector runs ahead of them so that
    // a small write is one copy. Bytes() trims it.
    mutable std::vector<std::uint8_t> bytes_;
    // Loaded bytes read where they lie (see TLoadedBytes); then bytes_ is unused.
    mutable TLoadedBytes loaded_;
    mutable const std::uint8_t* borrowed_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};

} // namespace orlo
