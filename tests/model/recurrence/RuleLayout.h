/*
 * Builds the expected stored bytes by hand: 4-byte ints and 8-byte doubles with the low byte
 * first, one byte per flag, and the common rule head. Each method appends to bytes and returns the
 * layout, so calls chain.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace orlo::test {

// A recurrence rule's stored layout spelled out byte by byte, independent of the writer.
struct TLayout {
    std::vector<std::uint8_t> bytes;
    TLayout& Int(std::int32_t v)
    {
        // Casting to unsigned keeps the two's complement bits, so -1 gives FF FF FF FF and 6 gives
        // 06 00 00 00.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    TLayout& Double(double v)
    {
        std::uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    TLayout& Flags(std::initializer_list<int> flags)
    {
        for (int f : flags)
            bytes.push_back(static_cast<std::uint8_t>(f));
        return *this;
    }
    TLayout& Common(double start, std::int32_t endKind, std::int32_t repeats, double endDate)
    {
        return Double(start).Int(endKind).Int(repeats).Double(endDate);
    }
};

} // namespace orlo::test
