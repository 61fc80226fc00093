#include "storage/FileIdentity.h"

#include <xxhash.h>

// On x86-64 the library picks the widest vector instructions the processor has (the same
// hash): the whole database is hashed on every load.
#if defined(__x86_64__) && __has_include(<xxh_x86dispatch.h>)
#include <xxh_x86dispatch.h>
#define ORLOTASK_XXH3_128 XXH3_128bits_dispatch
#else
#define ORLOTASK_XXH3_128 XXH3_128bits
#endif

namespace orlo {

TFileIdentity TFileIdentity::Of(const std::uint8_t* bytes, std::size_t size)
{
    TFileIdentity identity;
    identity.Size = size;
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, ORLOTASK_XXH3_128(bytes, size));
    for (std::size_t i = 0; i < identity.Checksum.size(); ++i)
        identity.Checksum[i] = canonical.digest[i];
    return identity;
}

std::uint64_t RecordChecksum(const std::uint8_t* bytes, std::size_t size, std::uint64_t seed)
{
    return XXH3_64bits_withSeed(bytes, size, seed);
}

} // namespace orlo
