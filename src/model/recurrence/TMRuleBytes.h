#pragma once

#include <cstdint>
#include <cstring>

namespace orlo {

// A rule's stored bytes, read where they lie once the reader knows that they are all there:
// the values of the file format's primitives (little-endian int32, IEEE double, a byte per
// member of a set) taken without a check or a call per value. Every rule kind stores a fixed
// number of bytes, so a list of rules is checked once for its length and then decoded here.
class TTMRuleBytes {
public:
    explicit TTMRuleBytes(const std::uint8_t* at) : at_(at) {}

    std::int32_t Int() { return Take<std::int32_t>(); }
    double Double() { return Take<double>(); }
    // `Count` bytes of a set, up to 16, each non-zero byte a member: byte n (from 0) is bit n.
    template <int Count>
    std::uint32_t Members()
    {
        static_assert(Count > 0 && Count <= 16);
        std::uint32_t bits = 0;
        if constexpr (Count > 8) {
            bits = NonZeroBytes<8>(at_) | NonZeroBytes<Count - 8>(at_ + 8) << 8;
        } else {
            bits = NonZeroBytes<Count>(at_);
        }
        at_ += Count;
        return bits;
    }
    const std::uint8_t* Position() const { return at_; }

private:
    template <class T>
    T Take()
    {
        T value;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    // Bit n set where byte n of the `Count` (up to 8) is not zero.
    template <int Count>
    static std::uint32_t NonZeroBytes(const std::uint8_t* at)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, at, Count);
        constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
        // The top bit of each byte: set where any of its bits is (no carry crosses a byte).
        const std::uint64_t top = (((word & low7) + low7) | word) & ~low7;
        // Gathers the eight top bits into the highest byte, byte n's at bit 56 + n.
        return static_cast<std::uint32_t>(((top >> 7) * 0x0102040810204080ull) >> 56);
    }

    const std::uint8_t* at_;
};

} // namespace orlo
