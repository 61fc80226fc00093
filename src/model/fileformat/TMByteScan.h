#pragma once

// Bit masks of the bytes of a text that matter to reading it: line breaks and bytes outside
// ASCII, 64 bytes at a time. Notes and names are read by the hundred thousand when a database
// loads; asking each byte on its own costs many times the reading of the file.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORLO_BYTESCAN_AVX2 1
#endif

namespace orlo::bytescan {

constexpr std::size_t BlockSize = 64;

// Bit i set when byte i of the block is what the mask names.
struct TMasks {
    std::uint64_t Cr = 0;
    std::uint64_t Lf = 0;
    std::uint64_t High = 0; // a byte of 0x80 or more
};

#if defined(__SSE2__)
inline TMasks Scan(const char* at)
{
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    TMasks masks;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
        const auto shift = static_cast<unsigned>(16 * part);
        masks.Cr |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr))))
                    << shift;
        masks.Lf |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf))))
                    << shift;
        masks.High |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(bytes))) << shift;
    }
    return masks;
}

// Whether the 64 bytes at `at` are all ASCII.
inline bool AllAscii(const char* at)
{
    const auto load = [at](int part) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part)); };
    const __m128i any = _mm_or_si128(_mm_or_si128(load(0), load(1)), _mm_or_si128(load(2), load(3)));
    return _mm_movemask_epi8(any) == 0;
}
#else
// Eight bytes at a time where the processor has no vector instructions we know.
inline std::uint64_t HighBits(std::uint64_t word, char byte)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Lows = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t x = word ^ (Ones * static_cast<unsigned char>(byte));
    return ~(((x & Lows) + Lows) | x | Lows);
}

// The high bit of each byte gathered into the low eight bits.
inline std::uint64_t Gather(std::uint64_t highBits)
{
    return ((highBits >> 7) * 0x0102040810204080u) >> 56;
}

inline TMasks Scan(const char* at)
{
    TMasks masks;
    for (unsigned part = 0; part < 8; ++part) {
        std::uint64_t word = 0;
        std::memcpy(&word, at + 8 * part, sizeof word);
        masks.Cr |= Gather(HighBits(word, '\r')) << (8 * part);
        masks.Lf |= Gather(HighBits(word, '\n')) << (8 * part);
        masks.High |= Gather(word & 0x8080808080808080u) << (8 * part);
    }
    return masks;
}

inline bool AllAscii(const char* at)
{
    std::uint64_t any = 0;
    for (unsigned part = 0; part < 8; ++part) {
        std::uint64_t word = 0;
        std::memcpy(&word, at + 8 * part, sizeof word);
        any |= word;
    }
    return (any & 0x8080808080808080u) == 0;
}
#endif

#if defined(ORLO_BYTESCAN_AVX2)
// The high bits of two 32-byte halves as one 64-bit mask.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t Bits(__m256i lowHalf, __m256i highHalf)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(lowHalf))) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(highHalf))) << 32;
}

// The same masks with two 32-byte compares each instead of four: only for processors that
// HasAvx2, and only inlined into a function compiled for them.
[[gnu::target("avx2"), gnu::always_inline]] inline TMasks ScanAvx2(const char* at)
{
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    TMasks masks;
    masks.Cr = Bits(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(high, cr));
    masks.Lf = Bits(_mm256_cmpeq_epi8(low, lf), _mm256_cmpeq_epi8(high, lf));
    masks.High = Bits(low, high);
    return masks;
}

// Whether the processor running us has the instructions of ScanAvx2 (asked once).
inline bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

// The masks of the `count` (< 64) bytes left at the end of a text; the bytes past it count as
// zero, which is neither a break nor outside ASCII.
inline TMasks ScanTail(const char* at, std::size_t count)
{
    char block[BlockSize] = {};
    if (count > 0)
        std::memcpy(block, at, count);
    return Scan(block);
}

} // namespace orlo::bytescan
