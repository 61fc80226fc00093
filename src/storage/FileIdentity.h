#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orlo {

// What recognises one exact content of the database file: its size and a 128-bit checksum
// (XXH3-128) of its bytes. The modification time is left out on purpose: a `touch` or a copy
// that keeps the bytes must not orphan a journal, and the checksum tells any change of content.
struct TFileIdentity {
    std::uint64_t Size = 0;
    std::array<std::uint8_t, 16> Checksum{};

    static TFileIdentity Of(const std::uint8_t* bytes, std::size_t size);
    static TFileIdentity Of(const std::vector<std::uint8_t>& bytes) { return Of(bytes.data(), bytes.size()); }
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// XXH3-64 of a piece of bytes: the checksum of a journal record.
std::uint64_t RecordChecksum(const std::uint8_t* bytes, std::size_t size, std::uint64_t seed = 0);

} // namespace orlo
