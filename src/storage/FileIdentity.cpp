#include "storage/FileIdentity.h"

#include <xxhash.h>

namespace orlo {

TFileIdentity TFileIdentity::Of(const std::uint8_t* bytes, std::size_t size)
{
    TFileIdentity identity;
    identity.Size = size;
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits(bytes, size));
    for (std::size_t i = 0; i < identity.Checksum.size(); ++i)
        identity.Checksum[i] = canonical.digest[i];
    return identity;
}

std::uint64_t RecordChecksum(const std::uint8_t* bytes, std::size_t size, std::uint64_t seed)
{
    return XXH3_64bits_withSeed(bytes, size, seed);
}

} // namespace orlo
